// Moving a running thread of this process off the call it is in and onto a fresh one, at a moment it runs the code of a given module.
#pragma once

#include <windows.h>

// What a redirected thread runs: it must never return (it ends with ExitThread), since below it lies
// the call it was taken from, which is never resumed.
using TRedirectedEntry = void (*)(void* argument);

// Takes `thread` (of this process) off the call it is in at the next instruction it runs in
// `module`'s code (at once when it is there now) and moves it onto a call of `entry(argument)` on its
// own stack, below the call it was in. A thread caught in the module's own code holds no lock of
// another module (heap, loader), so what `entry` does is safe; the module must bear being called
// again from the thread, as an engine that calls back into its host does. While the trap is set, the
// module's code cannot be run without springing it: only `thread` may run it then. One trap at a
// time in the process, set and cleared by one thread.
class TModuleTrap {
public:
    TModuleTrap(HANDLE thread, HMODULE module, TRedirectedEntry entry, void* argument);
    // Clears the trap when it has not sprung: the module's code is as it was.
    ~TModuleTrap();
    TModuleTrap(const TModuleTrap&) = delete;
    TModuleTrap& operator=(const TModuleTrap&) = delete;

    // Signalled once the thread was moved; none when the trap could not be set.
    HANDLE Sprung() const;
    // Takes the thread when it runs the module's code at this moment (the trap's second way in, for
    // a module whose code another thread entered and so opened); true once it has sprung.
    bool LookNow() const;
};
