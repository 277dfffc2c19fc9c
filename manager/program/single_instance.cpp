// The instance mutex over CreateMutexA with initial ownership, and the activation message registered and posted to every top-level window.
#include "manager/program/single_instance.h"

TInstanceMutex::TInstanceMutex(const std::string& name)
{
    // A new mutex need not clear the error of an earlier call.
    ::SetLastError(ERROR_SUCCESS);
    mutex_.Reset(::CreateMutexA(nullptr, TRUE, name.c_str()));
    alreadyExisted_ = ::GetLastError() == ERROR_ALREADY_EXISTS;
}

TInstanceMutex::~TInstanceMutex()
{
    // Initial ownership is granted only to the creator of the mutex.
    if (mutex_ && !alreadyExisted_) ::ReleaseMutex(mutex_.Get());
}

UINT RegisterActivationMessage(const std::string& name) { return ::RegisterWindowMessageA(name.c_str()); }

void BroadcastActivation(UINT message)
{
    if (message == 0) return;
    ::PostMessageA(HWND_BROADCAST, message, 0, 0);
}
