// The VBScript commands; the script engine is not driven yet, so both do nothing.
#include "commands/vbscript_commands.h"

void VBRun(TRunContext&, const std::string&) {}

void VBEval(TRunContext&, const std::string&) {}
