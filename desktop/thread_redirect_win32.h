// Moving a running thread of this process off the call it is in and onto a fresh one, at a moment it runs the code of a given module.
#pragma once

#include <windows.h>

// What a redirected thread runs: it must never return (it ends with ExitThread), since below it lies
// the call it was taken from, which is never resumed.
using TRedirectedEntry = void (*)(void* argument);

// One look at `thread` (of this process): when it runs the code of `module` at this moment, it is
// moved onto a call of `entry(argument)` on its own stack, below the call it was in, and true is
// returned. Otherwise it runs on as it was and the answer is false: look again later. A thread
// caught in the module's own code holds no lock of another module (heap, loader), so what `entry`
// does is safe; the module must tolerate being called again from the thread (as an engine that
// calls back into its host does).
bool RedirectThreadInModule(HANDLE thread, HMODULE module, TRedirectedEntry entry, void* argument);
