// Saving a macro over an in-memory table and fake services.
#include "manager/properties/macro_save.h"

#include <gtest/gtest.h>

namespace {
} // namespace
