// TChildScroll: a window's own scroll bars over its child controls: the bars follow how far the visible controls reach, and scrolling moves the controls.
#pragma once

#include <windows.h>

// The pixels one line of a scroll bar's arrows moves the controls.
inline constexpr int kScrollLinePixels = 8;

class TChildScroll {
public:
    // Shows the bars of `window` when its visible controls reach past its client area and none when they
    // fit; a position past the new range is taken back, the controls with it.
    void Update(HWND window);
    // One request of a bar (SB_HORZ or SB_VERT): a line, a page, or the thumb's place.
    void Request(HWND window, int bar, WORD request);
    // Takes WM_HSCROLL and WM_VSCROLL of the window's own bars (not those of scroll bar controls): true
    // when the message was one of them.
    bool ScrollMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Moves the controls by `pixels` along the bar (positive: towards the end), inside the bar's range.
    void ScrollBy(HWND window, int bar, int pixels);
    // How far the controls are scrolled now.
    POINT Offset() const { return scrolled_; }

private:
    void ScrollTo(HWND window, int bar, int position);

    POINT scrolled_{0, 0};
};
