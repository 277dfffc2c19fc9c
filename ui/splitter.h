// TSplitter: the thin upright bar between a form's left panel and the rest, dragged with the mouse to change the left panel's width within a minimum for each side.
#pragma once

#include <functional>

#include <windows.h>

#include "ui/window.h"

struct TSplitterParams {
    HWND Parent = nullptr;
    int Position = 200;   // the left panel's width: the bar's left edge in the parent's client area
    int Thickness = 4;
    int MinLeft = 50;     // the narrowest the left panel gets
    int MinRight = 50;    // the narrowest the part right of the bar gets
};

class TSplitter : public TWindow {
public:
    // Creates the bar as a child of the parent, as tall as the parent's client area until Layout says
    // otherwise. Throws std::system_error when the system refuses.
    explicit TSplitter(const TSplitterParams& params);

    // The left panel's width.
    int Position() const { return position_; }
    // Moves the bar to `x`, kept within the minimums for the parent's width now; OnMoved is not told.
    void SetPosition(int x);
    int Thickness() const { return thickness_; }

    // Places the bar from `top` down `height` pixels and keeps its position within the minimums for the
    // parent's width now: call it when the parent is resized, then lay out by Position().
    void Layout(int top, int height);

    // Told the left panel's new width while the user drags the bar.
    std::function<void(int newLeftWidth)> OnMoved;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int Clamped(int x) const;
    void Place();
    void Drag(LPARAM at);

    int position_;
    int thickness_;
    int minLeft_;
    int minRight_;
    int top_ = 0;
    int height_ = 0;
    int grip_ = 0;  // where in the bar the drag took hold
    bool dragging_ = false;
};
