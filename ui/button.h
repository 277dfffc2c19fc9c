// TButton, TCheckBox and TOptionButton: a push button (the default one if asked), a check box of two or three states, and an option button of a group whose choice its form keeps.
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


class TOptionButton {
public:
    // A radio button that a click does not check by itself: its form checks the one chosen and clears
    // the others of its group, so the groups do not hang on the order of the controls.
    TOptionButton(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font);

    HWND Handle() const { return handle_; }
    bool Checked() const;
    void SetChecked(bool checked);

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
