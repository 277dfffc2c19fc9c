// TLineEdit: an "EDIT" child control of the single-line style with its change notice.
#include "ui/line_edit.h"

// Wraps a single-line edit control and turns its EN_CHANGE notices into OnChange, except while
// SetValue holds setting_ up around its own write.
TLineEdit::TLineEdit(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, bounds, id)
{
}

void TLineEdit::SetValue(const std::string& text)
{
    setting_ = true;
    SetText(text);
    setting_ = false;
}

void TLineEdit::SetPasswordChar(char mask)
{
    // Without the unsigned cast a mask above 0x7F, where char is signed, would be sign-extended
    // into a huge WPARAM.
    Send(EM_SETPASSWORDCHAR, static_cast<unsigned char>(mask), 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

char TLineEdit::PasswordChar() const { return static_cast<char>(Send(EM_GETPASSWORDCHAR)); }

bool TLineEdit::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!setting_ && OnChange) OnChange();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
