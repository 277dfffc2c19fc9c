// AwaitHelpWindow: the help window looked for on a timer and Enter posted to it alone.
#include "manager/dialogs/help_window_wait.h"

#include "ui/timer.h"

namespace {

// A key press and release as the keyboard would post them (repeat count 1; the release's flags set).
void PostEnter(HWND window)
{
    const UINT scanCode = ::MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | static_cast<LPARAM>(scanCode) << 16;
    const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);
    ::PostMessageA(window, WM_KEYDOWN, VK_RETURN, down);
    ::PostMessageA(window, WM_KEYUP, VK_RETURN, up);
}

} // namespace

void AwaitHelpWindow(TTimer& timer)
{
    const DWORD start = ::GetTickCount();
    timer.OnTimer = [&timer, start] {
        const HWND help = ::FindWindowA(kHelpWindowClass, kHelpWindowTitle);
        if (help) PostEnter(help);
        if (help || ::GetTickCount() - start >= kHelpWindowWaitMs) timer.SetEnabled(false);
    };
    timer.SetInterval(kHelpWindowPollMs);
    timer.SetEnabled(true);
}
