// TCheckButton: a "BUTTON" child control of the automatic check box style.
#include "ui/check_button.h"

// Wraps an automatic check box whose mark the control itself flips on a click; the parent's
// WM_COMMAND comes back through Reflected, which calls OnClick.
TCheckButton::TCheckButton(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, "BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, bounds, id)
{
}

bool TCheckButton::Checked() const { return Send(BM_GETCHECK) == BST_CHECKED; }

void TCheckButton::SetChecked(bool checked) { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

bool TCheckButton::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (OnClick) OnClick();
        // False leaves the click to the parent as well, after OnClick has run.
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
