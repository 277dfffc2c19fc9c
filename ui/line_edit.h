// TLineEdit: a single-line edit of a designed dialog: its text, a password character, and a change notice for what the user types.
#pragma once

#include <functional>

#include "ui/control_window.h"

class TLineEdit : public TControlWindow {
public:
    TLineEdit(HWND parent, int id, const RECT& bounds);
    ~TLineEdit() override { DestroyControl(); }

    // Sets the text without telling OnChange.
    void SetValue(const std::string& text);
    // Every character shown as `mask`; '\0' shows them as typed.
    void SetPasswordChar(char mask);
    char PasswordChar() const;

    // Called when the user changes the text.
    std::function<void()> OnChange;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool setting_ = false;
};
