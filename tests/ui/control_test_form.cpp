// Test support for the common controls: the notifying form, pumping with a time limit, SendInput of mouse and keys.
#include "tests/ui/control_test_form.h"


// The form shows itself as it is built. Waiting rests on PumpUntil, which BringToFront and PumpFor
// call, and the mouse helpers end in SendMouse, which fills one INPUT. SendInput only puts events
// in the system's input stream, so a caller has to pump messages before it looks for their effect.
// A WM_NOTIFY goes to OnNotify first and reaches TForm when OnNotify is unset or returns false.
TControlTestForm::TControlTestForm(TApplication& application)
    : TForm(application, {"KolvexControlTest", "Controls", TBorderStyle::Sizeable, 40, 40, 640, 480})
{
    Show();
}

bool TControlTestForm::BringToFront()
{
    ::SetForegroundWindow(Handle());
    // The system may refuse the foreground or grant it late, so the answer is polled until the
    // default time limit instead of being taken from the call above.
    return PumpUntil(Application(), [this] { return ::GetForegroundWindow() == Handle(); });
}

LRESULT TControlTestForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && OnNotify) {
        LRESULT result = 0;
        if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

bool PumpUntil(TApplication& application, const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Messages run before the condition is asked, and the condition before the clock, so even
        // a zero timeout gives one pump and one check. The wait below ends after 10 ms at the
        // latest, which catches a condition that changes without a message.
        application.ProcessMessages();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(TApplication& application, std::chrono::milliseconds time)
{
    PumpUntil(application, [] { return false; }, time);
}

namespace {

void SendMouse(DWORD flags, POINT screen = {})
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    // The 1 added makes up for rounding down on the way back: on a screen 1920 wide, x 100 gives
    // 3413, which maps back to 99.99, while 3414 maps to 100.02 and so to pixel 100.
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // 0 to 65535 across the primary screen.
        input.mi.dx = ::MulDiv(screen.x, 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = ::MulDiv(screen.y, 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
    }
    ::SendInput(1, &input, sizeof(input));
}

} // namespace

void MoveMouseTo(POINT screen) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }

void PressMouse(DWORD downFlag) { SendMouse(downFlag); }

void PressMouseAt(POINT screen, DWORD flag) { SendMouse(flag | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }

void ClickAt(POINT screen, DWORD downFlag, DWORD upFlag)
{
    MoveMouseTo(screen);
    PressMouse(downFlag);
    PressMouse(upFlag);
}

void PressKey(WORD virtualKey)
{
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
    }
    // The first entry keeps no flag and is the press. Both go in one SendInput call, so no other
    // input comes between press and release.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

POINT ScreenCentreOf(HWND window, const RECT& client)
{
    POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ::ClientToScreen(window, &centre);
    return centre;
}
