// The capture overlay: a still picture of the whole screen laid over it, on which the user drags the area to capture or clicks the window to capture.
#pragma once

#include <optional>

#include <windows.h>

#include "manager/capture/capture_rules.h"

class TApplication;

inline constexpr char kCaptureOverlayClass[] = "TCaptureOverlay";

// The still picture the overlay shows: the bitmap of the whole screen and its size.
struct TScreenStill {
    HBITMAP Bitmap = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Shows the overlay in front of every window and runs messages until the user has pressed the left
// button, dragged and let it go: the area marked, cut to the screen. A click without a drag marks
// nothing and leaves the overlay open. None when Escape, the right button, the loss of the mouse or
// the activation of another window ended it.
std::optional<TCaptureArea> PickScreenArea(TApplication& application, const TScreenStill& still);

// The same for a click: the screen point where the left button came up.
std::optional<POINT> PickScreenPoint(TApplication& application, const TScreenStill& still);
