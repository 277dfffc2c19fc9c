// TEdit: a single-line edit control: its text, a password character, selection and focus, and wiping a typed secret out of it.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

class TEdit {
public:
    // A bordered, horizontally scrolling edit; `extraStyle` adds styles such as ES_PASSWORD.
    TEdit(HWND parent, int id, const RECT& bounds, HFONT font, DWORD extraStyle = 0);

    HWND Handle() const { return handle_; }

    std::string Text() const;
    void SetText(const std::string& text);
    size_t TextLength() const;
    // Copies the text into `buffer`, which has room for `capacity` bytes and a closing NUL; returns the
    // number of bytes copied.
    size_t CopyText(char* buffer, size_t capacity) const;

    // Shows every character as `mask`.
    void SetPasswordChar(char mask);
    void SelectAll();
    void Focus();

    // Overwrites the text in the control's buffer, then empties it and the undo buffer, so that a typed
    // secret does not stay in the control.
    void WipeText();

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
