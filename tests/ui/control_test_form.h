// Test support for the common controls: a form that hands its notifications to the control under test, real mouse and key input, and message pumping until a condition holds.
#pragma once

#include <chrono>
#include <functional>

#include <windows.h>

#include "ui/application.h"
#include "ui/form.h"

// A visible top-level form whose WM_NOTIFY goes to OnNotify, as the main window hands it to its controls.
class TControlTestForm : public TForm {
public:
    explicit TControlTestForm(TApplication& application);

    std::function<bool(const NMHDR& header, LRESULT& result)> OnNotify;

    // Brings the form to the front; false when the display gives it no foreground (real input then
    // reaches another window).
    bool BringToFront();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Runs the thread's messages until `condition` holds (true) or `timeout` has passed (false).
bool PumpUntil(TApplication& application, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
// Runs the thread's messages for `time`.
void PumpFor(TApplication& application, std::chrono::milliseconds time);

// Real input, as the user's mouse and keyboard give it.
void MoveMouseTo(POINT screen);
void PressMouse(DWORD downFlag);  // MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTUP, ...
// The button event with its point in it, so that it lands there even when a move the display makes of
// its own (a window appearing under the cursor) comes between.
void PressMouseAt(POINT screen, DWORD flag);
void ClickAt(POINT screen, DWORD downFlag = MOUSEEVENTF_LEFTDOWN, DWORD upFlag = MOUSEEVENTF_LEFTUP);
void PressKey(WORD virtualKey);

// The centre of a client rectangle of `window`, in screen coordinates.
POINT ScreenCentreOf(HWND window, const RECT& client);
