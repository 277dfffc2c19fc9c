// The rules of component names: what a valid name is and when two names are the same (no Windows header).
#pragma once

#include <string_view>

// A letter (A-Z, a-z) or "_" first, then letters, digits and "_"; not empty.
bool IsValidComponentName(std::string_view name);
// Names compare in any letter case.
bool SameComponentName(std::string_view first, std::string_view second);
