// Attaching the calling thread's input to another thread's for one scope, and the foreground window's thread.
#pragma once

#include <windows.h>

// The calling thread's input attached to another thread's for one scope (nothing for the same thread).
class TAttachedThreadInput {
public:
    explicit TAttachedThreadInput(DWORD otherThread)
        : ownThread_(::GetCurrentThreadId()), otherThread_(otherThread),
          attached_(otherThread != 0 && otherThread != ownThread_ &&
                    ::AttachThreadInput(ownThread_, otherThread_, TRUE) != FALSE)
    {
    }
    ~TAttachedThreadInput()
    {
        if (attached_) ::AttachThreadInput(ownThread_, otherThread_, FALSE);
    }
    TAttachedThreadInput(const TAttachedThreadInput&) = delete;
    TAttachedThreadInput& operator=(const TAttachedThreadInput&) = delete;

private:
    DWORD ownThread_;
    DWORD otherThread_;
    bool attached_;
};

inline DWORD ForegroundThread() { return ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr); }
