// Writing a compiled program: the runtime's own image, the chosen icon and the script it carries.
#pragma once

#include <string>

#include "runtime/runtime_rules.h"

// Writes the program the request asks for; the reason it could not be written, empty when it was. An
// existing output is replaced only once the new program is whole.
std::string WriteCompiledProgram(const TCompileRequest& request);
