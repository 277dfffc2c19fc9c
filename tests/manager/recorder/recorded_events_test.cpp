#include <gtest/gtest.h>

#include "manager/recorder/recorded_events.h"
