// TGroupBox: a framed group with a caption around other controls of the same parent.
#pragma once

#include <string>

#include <windows.h>

class TGroupBox {
public:
    TGroupBox(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font);

    HWND Handle() const { return handle_; }

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
