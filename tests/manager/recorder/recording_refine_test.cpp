#include <gtest/gtest.h>

#include "manager/recorder/recording_refine.h"
