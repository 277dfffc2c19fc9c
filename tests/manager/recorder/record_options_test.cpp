#include <gtest/gtest.h>

#include "manager/recorder/record_options.h"
