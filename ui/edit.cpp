// TEdit: an "EDIT" child control driven through its messages.
#include "ui/edit.h"

#include <algorithm>

#include "ui/window.h"

// Creates a bordered edit control and works on it through its window handle. The text lives in the
// control, so each read copies it out afresh and nothing here has to be kept in step.
TEdit::TEdit(HWND parent, int id, const RECT& bounds, HFONT font, DWORD extraStyle)
    : handle_(CreateChildControl(parent, "EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | extraStyle, bounds, id,
                                 font))
{
}

std::string TEdit::Text() const
{
    std::string text(TextLength(), '\0');
    // The closing NUL lands on the string's own terminator, and the resize drops bytes that were
    // reserved but not copied.
    text.resize(CopyText(text.data(), text.size()));
    return text;
}

void TEdit::SetText(const std::string& text) { ::SetWindowTextA(handle_, text.c_str()); }

size_t TEdit::TextLength() const { return static_cast<size_t>(std::max(::GetWindowTextLengthA(handle_), 0)); }

size_t TEdit::CopyText(char* buffer, size_t capacity) const
{
    // The count passed to Windows includes the NUL, hence capacity plus one.
    const int copied = ::GetWindowTextA(handle_, buffer, static_cast<int>(capacity + 1));
    return static_cast<size_t>(std::max(copied, 0));
}

// The unsigned cast keeps a mask character above 127 from being sign-extended into a huge value.
void TEdit::SetPasswordChar(char mask) { ::SendMessageA(handle_, EM_SETPASSWORDCHAR, static_cast<unsigned char>(mask), 0); }

void TEdit::SelectAll() { ::SendMessageA(handle_, EM_SETSEL, 0, -1); }

void TEdit::Focus() { ::SetFocus(handle_); }

void TEdit::WipeText()
{
    const size_t length = TextLength();
    if (length > 0) SetText(std::string(length, ' '));
    SetText("");
    ::SendMessageA(handle_, EM_EMPTYUNDOBUFFER, 0, 0);
}
