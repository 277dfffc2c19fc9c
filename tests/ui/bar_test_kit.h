// For the tests of bars: a form that hands its WM_COMMAND ids on (as the main window hands them to its bars), messages run until a condition holds, mouse input at screen points.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "ui/application.h"
#include "ui/form.h"

class TCommandForm : public TForm {
public:
    TCommandForm(TApplication& application, const std::string& className)
        : TForm(application, {className, "Bars", TBorderStyle::Sizeable, 50, 50, 640, 480})
    {
    }

    std::function<bool(WORD id)> OnCommand;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && OnCommand && OnCommand(LOWORD(wParam))) return 0;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

// Runs the thread's messages until `done` holds or `milliseconds` have passed; returns whether it held.
inline bool RunMessagesUntil(const std::function<bool()>& done, DWORD milliseconds = 3000)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        if (done()) return true;
        if (::GetTickCount64() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Runs the messages already queued and those that come within `milliseconds`.
inline void RunMessagesFor(DWORD milliseconds)
{
    RunMessagesUntil([] { return false; }, milliseconds);
}

inline void SendMouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// The left button pressed at `from`, the mouse moved to `to` and the button released there; the
// messages of each step run before the next.
inline void DragMouse(POINT from, POINT to)
{
    ::SetCursorPos(from.x, from.y);
    RunMessagesFor(50);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    RunMessagesFor(50);
    ::SetCursorPos((from.x + to.x) / 2, (from.y + to.y) / 2);
    SendMouse(MOUSEEVENTF_MOVE);
    RunMessagesFor(50);
    ::SetCursorPos(to.x, to.y);
    SendMouse(MOUSEEVENTF_MOVE);
    RunMessagesFor(50);
    SendMouse(MOUSEEVENTF_LEFTUP);
    RunMessagesFor(100);
}

inline void ClickMouse(POINT at) { DragMouse(at, at); }

// The centre of `area`, given in the client coordinates of `window`, as a point of the screen.
inline POINT ScreenCentre(HWND window, RECT area)
{
    POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ::ClientToScreen(window, &centre);
    return centre;
}
