// Binds the routines of every command family in the dispatcher.
#pragma once

class CommandDispatcher;

// The pure families (strings, numbers, dates, encodings, text files).
void BindPureCommandFamilies(CommandDispatcher& dispatcher);

#ifdef _WIN32
// Every family, pure and Windows (the host form calls it once).
void BindAllCommandFamilies(CommandDispatcher& dispatcher);
#endif
