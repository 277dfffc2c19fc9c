// TUpDown: an "msctls_updown32" child control with its buddy, UDN_DELTAPOS as the changing notice and a message to itself for the click after the step.
#include "ui/up_down.h"

namespace {

// Posted to the control by its step notice: the step is done once the control reads it.
constexpr UINT kStepDone = WM_APP + 1;

} // namespace

TUpDown::TUpDown(HWND parent, int id, HWND buddy)
    : TControlWindow(parent, UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
                     {0, 0, 0, 0}, id)
{
    Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    SetVisible(true);
}

void TUpDown::SetRange(int minimum, int maximum) { Send(UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum); }

int TUpDown::Minimum() const
{
    int minimum = 0;
    int maximum = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
    return minimum;
}

int TUpDown::Maximum() const
{
    int minimum = 0;
    int maximum = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
    return maximum;
}

int TUpDown::Position() const { return static_cast<int>(Send(UDM_GETPOS32)); }

void TUpDown::SetPosition(int position) { Send(UDM_SETPOS32, 0, position); }

void TUpDown::FollowBuddy()
{
    const auto buddy = reinterpret_cast<HWND>(Send(UDM_GETBUDDY));
    RECT bounds{};
    if (!buddy || !::GetWindowRect(buddy, &bounds)) return;
    ::MapWindowPoints(nullptr, ::GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
    RECT own{};
    ::GetWindowRect(Handle(), &own);
    ::MoveWindow(Handle(), bounds.right, bounds.top, own.right - own.left, bounds.bottom - bounds.top, TRUE);
}

bool TUpDown::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(UDN_DELTAPOS)) {
        if (OnChanging) OnChanging();
        PostToSelf(kStepDone);
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

LRESULT TUpDown::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kStepDone) {
        if (OnClick) OnClick();
        return 0;
    }
    return TControlWindow::ControlMessage(message, wParam, lParam);
}
