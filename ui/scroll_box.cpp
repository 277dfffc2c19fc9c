// TScrollBox: a "TScrollBox" child window over TChildScroll, with the wheel, focus notices and reflected notifications.
#include "ui/scroll_box.h"

#include "ui/control_window.h"

namespace {

// Whether a command tells that its control took the focus (a button tells it only with BS_NOTIFY).
bool TookFocus(HWND control, WORD code)
{
    // Stays empty if the class name can't be read, so the command counts as no focus notice.
    char name[16] = {};
    ::GetClassNameA(control, name, sizeof(name));
    // The class must be known before the code is compared, since code numbers overlap between
    // classes: 6 is BN_SETFOCUS from a button but CBN_EDITUPDATE from a combo box.
    if (::lstrcmpiA(name, "Edit") == 0) return code == EN_SETFOCUS;
    if (::lstrcmpiA(name, "ComboBox") == 0) return code == CBN_SETFOCUS;
    if (::lstrcmpiA(name, "Button") == 0) return code == BN_SETFOCUS;
    return false;
}

} // namespace

TScrollBox::TScrollBox(HWND parent, int id, const RECT& bounds, int wheelLines) : wheelLines_(wheelLines)
{
    // WS_EX_CONTROLPARENT lets a dialog's Tab navigation step into the box's controls.
    CreateChildWindow("TScrollBox", parent, id, bounds,
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL,
                      WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE);
    UpdateScrollBars();
}

TScrollBox::~TScrollBox() { DestroyOwnWindow(); }

void TScrollBox::SetBounds(const RECT& bounds)
{
    ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

void TScrollBox::UpdateScrollBars() { scroll_.Update(Handle()); }

void TScrollBox::ScrollLines(int lines) { scroll_.ScrollBy(Handle(), SB_VERT, lines * kScrollLinePixels); }

void TScrollBox::ScrollIntoView(HWND control)
{
    RECT bounds{};
    RECT client{};
    ::GetWindowRect(control, &bounds);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    ::GetClientRect(Handle(), &client);
    // Bounds are now in client coordinates, so scrolling by `top` puts the control's top at 0.
    // Otherwise only the overhang is scrolled: in a client 200 high, a bottom at 215 scrolls by
    // 15.
    if (bounds.top < 0 || bounds.bottom - bounds.top > client.bottom)
        scroll_.ScrollBy(Handle(), SB_VERT, bounds.top);
    else if (bounds.bottom > client.bottom)
        scroll_.ScrollBy(Handle(), SB_VERT, bounds.bottom - client.bottom);
}

void TScrollBox::Wheel(int delta)
{
    wheelRest_ += delta;
    // Division truncates toward zero, so the rest keeps its sign: three deltas of 50 give 0, 0,
    // then 1 notch with 30 left over.
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    // The wheel turned away from the user (a positive delta) shows what lies above.
    ScrollLines(-notches * wheelLines_);
}

LRESULT TScrollBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT reflected = 0;
    // Reflection goes first: a command the control takes itself reaches neither the focus
    // scrolling nor OnCommand.
    if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
    if (scroll_.ScrollMessage(Handle(), message, wParam, lParam)) return 0;
    switch (message) {
    case WM_COMMAND: {
        const auto control = reinterpret_cast<HWND>(lParam);
        // Menu and accelerator commands carry no control; they skip the scrolling but still reach
        // OnCommand, with null.
        if (control && TookFocus(control, HIWORD(wParam))) ScrollIntoView(control);
        if (OnCommand) OnCommand(LOWORD(wParam), HIWORD(wParam), control);
        return 0;
    }
    case WM_SIZE: {
        const LRESULT result = TWindow::HandleMessage(message, wParam, lParam);
        UpdateScrollBars();
        return result;
    }
    // Returning here keeps DefWindowProc from passing the wheel on to the parent.
    case WM_MOUSEWHEEL: Wheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    default: break;
    }
    return TWindow::HandleMessage(message, wParam, lParam);
}
