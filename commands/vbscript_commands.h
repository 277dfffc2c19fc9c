// The VBScript commands VBRun (a procedure of the run's script code) and VBEval (an expression into a variable).
#pragma once

#include <string>

struct TRunContext;

// Runs a procedure: the argument is its name, optionally followed by a comma and its arguments.
void VBRun(TRunContext& ctx, const std::string& argument);
// Evaluates an expression: the argument is the expression, a comma and the name of the result variable.
void VBEval(TRunContext& ctx, const std::string& argument);
