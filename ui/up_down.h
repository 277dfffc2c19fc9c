// TUpDown: an up-down control bound to a buddy edit that shows its position: range, position, a notice before each step and one after it.
#pragma once

#include <functional>

#include "ui/control_window.h"

class TUpDown : public TControlWindow {
public:
    // At the right edge of `buddy` (which gives up that width), as high as it; the buddy shows the position as a plain number (no thousands
    // separator); the arrow keys in the buddy step it too.
    TUpDown(HWND parent, int id, HWND buddy);
    ~TUpDown() override { DestroyControl(); }

    void SetRange(int minimum, int maximum);
    int Minimum() const;
    int Maximum() const;
    // The position; a buddy text that is no number in the range reads as the nearest bound.
    int Position() const;
    // Puts the position (and its number into the buddy) without a notice.
    void SetPosition(int position);
    // Moves the control back to the right edge of its buddy after the buddy moved (the buddy keeps its
    // width).
    void FollowBuddy();

    // Called before a step the user asked for (a click on an arrow, an arrow key in the buddy).
    std::function<void()> OnChanging;
    // Called once that step has put its position into the buddy.
    std::function<void()> OnClick;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
