// TCheckButton: a check box of a designed dialog: its caption, its state, and a notice of the user's clicks.
#pragma once

#include <functional>

#include "ui/control_window.h"

class TCheckButton : public TControlWindow {
public:
    TCheckButton(HWND parent, int id, const RECT& bounds);
    ~TCheckButton() override { DestroyControl(); }

    bool Checked() const;
    // Tells no one.
    void SetChecked(bool checked);

    // Called when the user clicks the box.
    std::function<void()> OnClick;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
