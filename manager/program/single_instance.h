// The single running instance: the named mutex that marks it, and the window message by which a second start asks it to come forward.
#pragma once

#include <string>

#include <windows.h>

#include "ui/handles.h"

// The named mutex that marks a running instance; created with initial ownership, released and closed
// by its owner.
class TInstanceMutex {
public:
    explicit TInstanceMutex(const std::string& name);
    ~TInstanceMutex();
    TInstanceMutex(const TInstanceMutex&) = delete;
    TInstanceMutex& operator=(const TInstanceMutex&) = delete;

    // The system reported ERROR_ALREADY_EXISTS: another instance (or another owner here) has it.
    bool AlreadyExisted() const { return alreadyExisted_; }
    // A handle was obtained.
    bool Valid() const { return static_cast<bool>(mutex_); }

private:
    TKernelHandle mutex_;
    bool alreadyExisted_ = false;
};

// The registered window message of that name (0 when the system refuses).
UINT RegisterActivationMessage(const std::string& name);
// Posts `message` (both parameters 0) to every top-level window.
void BroadcastActivation(UINT message);
