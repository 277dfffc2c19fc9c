// Running the script a compiled program carries, with the interpreter and every command family.
#pragma once

#include <string>

#include "runtime/runtime_rules.h"

// Runs the carried script under the program's own command line followed by the carried options, and
// returns when it has ended (or was stopped with Shift+Esc, unless "/NOSTOPKEY" is given). `name` is
// the run's macro name. The enciphered script is put in a temporary file of its own beside the program
// for the run and removed afterwards; its plain text never reaches the disk.
int RunCarriedScript(const TCarriedScript& carried, const std::string& name);
