// The script runner: loads a script, prepares the run, walks its lines and cleans up.
#pragma once

#include <string>

#include "interpreter/run_context.h"

// Runs the script of `arguments` to its end with a fresh variable table; returns the result text.
std::string ExecuteMacro(InterpreterHost& host, TRunArguments& arguments);
