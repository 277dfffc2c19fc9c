// The owner chain hidden for a capture and shown again, and the pause that runs messages on a deadline.
#include "manager/capture/capture_session.h"

#include "ui/application.h"

// Hides the visible windows from the given one up its owner chain and records them, so that the
// destructor brings back just those; the pause lets messages run meanwhile.
THiddenOwnerChain::THiddenOwnerChain(HWND window)
{
    for (HWND each = window; each; each = ::GetWindow(each, GW_OWNER)) {
        if (!::IsWindowVisible(each)) continue;
        hidden_.push_back(each);
        ::ShowWindow(each, SW_HIDE);
    }
}

THiddenOwnerChain::~THiddenOwnerChain()
{
    // A window may have been destroyed since, hence IsWindow. SW_SHOWNA shows without activating,
    // leaving activation to the single call below.
    for (auto each = hidden_.rbegin(); each != hidden_.rend(); ++each)
        if (::IsWindow(*each)) ::ShowWindow(*each, SW_SHOWNA);
    if (!hidden_.empty() && ::IsWindow(hidden_.front())) ::SetForegroundWindow(hidden_.front());
}

bool PauseRunningMessages(TApplication& application, uint32_t milliseconds, const std::function<bool()>& stop)
{
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    for (;;) {
        application.ProcessMessages();
        if (application.Terminated() || (stop && stop())) return false;
        const ULONGLONG now = ::GetTickCount64();
        // Tested before the subtraction below, which is unsigned and would wrap past the deadline.
        if (now >= deadline) return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}
