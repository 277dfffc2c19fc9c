// TButton and TCheckBox: a push button (the default one if asked) and a check box of two or three states.
#pragma once

#include <string>

#include <windows.h>

#include "ui/check_state.h"

class TButton {
public:
    TButton(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font, bool isDefault = false);

    HWND Handle() const { return handle_; }
    bool Enabled() const { return ::IsWindowEnabled(handle_) != FALSE; }
    void SetEnabled(bool enabled) { ::EnableWindow(handle_, enabled ? TRUE : FALSE); }

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};


class TCheckBox {
public:
    // A check box that a click moves through unchecked, checked and (when `threeState`) grayed.
    TCheckBox(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font, bool threeState);

    HWND Handle() const { return handle_; }
    TCheckState State() const;
    void SetState(TCheckState state);

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
