// TScrollBox: a child window whose controls scroll under its own scroll bars: the bars follow the controls, a wheel notch moves a set number of lines, a control that takes the focus is scrolled into view, and the controls' notifications go back to them or to the box's owner.
#pragma once

#include <functional>

#include <windows.h>

#include "ui/child_scroll.h"
#include "ui/window.h"

class TScrollBox : public TWindow {
public:
    // A sunken box at `bounds` of `parent`; a wheel notch scrolls `wheelLines` lines of kScrollLinePixels.
    TScrollBox(HWND parent, int id, const RECT& bounds, int wheelLines);
    ~TScrollBox() override;

    void SetBounds(const RECT& bounds);
    // After controls were added, moved, shown or hidden.
    void UpdateScrollBars();
    // Moves the controls by whole lines (positive: down the content).
    void ScrollLines(int lines);
    // Scrolls just enough that the control (a child of the box) is seen whole, or its top when it is
    // taller than the box.
    void ScrollIntoView(HWND control);
    // How far the content is scrolled now.
    POINT Offset() const { return scroll_.Offset(); }

    // A command of a control that the control itself did not take (a button's click, a text changed).
    std::function<void(int id, int code, HWND control)> OnCommand;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Wheel(int delta);

    TChildScroll scroll_;
    int wheelLines_;
    int wheelRest_ = 0;  // a part of a notch that finer wheels send, kept for the next
};
