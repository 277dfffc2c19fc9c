// Where the manager's dialogs appear: centred on their owner, or on the main window's monitor when that would leave the monitor.
#pragma once

// A rectangle in screen coordinates; Right and Bottom lie just outside it.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TScreenRect&) const = default;
};

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TScreenPoint&) const = default;
};

// The top-left corner of a dialog of `width` by `height`: centred on `owner`; centred on `monitor`
// (the monitor that shows the main window) instead when, so placed, it would not lie wholly inside it.
TScreenPoint DialogPosition(const TScreenRect& owner, const TScreenRect& monitor, int width, int height);
