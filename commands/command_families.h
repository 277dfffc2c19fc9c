// Binds every command of the language in the dispatcher: the interpreter's own and those of every command family.
#pragma once

class CommandDispatcher;

// The families that need no Windows header everywhere; on Windows every family.
void BindCommandFamilies(CommandDispatcher& dispatcher);
// The interpreter's own commands and the families that need no Windows header, on every platform alone.
void BindPureCommandFamilies(CommandDispatcher& dispatcher);
