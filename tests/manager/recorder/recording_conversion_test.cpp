#include <gtest/gtest.h>

#include "manager/recorder/recording_conversion.h"
