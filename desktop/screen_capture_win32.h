// Copying the screen: the whole screen as pixels, a rectangle with layered windows, the colour of one point, the screen's size, a bitmap's pixels, and a capture handed to the clipboard.
#pragma once

#include <cstdint>
#include <optional>

#include <windows.h>

#include "ui/bitmap_file.h"
#include "ui/handles.h"

namespace screen_capture {

struct TScreenSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The primary screen's width and height from the system metrics.
TScreenSize ScreenSize();

// The colour value (R + G * 256 + B * 65536) of a point of the screen; -1 outside it.
int64_t ScreenPixel(int32_t x, int32_t y);

// The whole screen (the desktop window's rectangle) in 32-bit pixels, its top-left at (0, 0) of the
// picture; none when the copy failed.
std::optional<TBitmapImage> CopyWholeScreen();

// A rectangle of the screen, layered windows included: the bitmap (compatible with the display) and
// its pixels.
struct TCapture {
    TBitmapHandle Bitmap;
    TBitmapImage Image;
};

// The rectangle with its top-left at (x, y); none for an empty rectangle or when the copy failed.
std::optional<TCapture> CaptureRectangle(int32_t x, int32_t y, int32_t width, int32_t height);

// The pixels of a bitmap (one the display can read: compatible with it, or a DIB section), top row
// first; none for no bitmap, one of more than kMaxPicturePixels, or when the system would not give them.
std::optional<TBitmapImage> BitmapPixels(HBITMAP bitmap);

// Empties the clipboard, opened for `owner`, and hands it the bitmap, which it owns from then on; when
// that fails the bitmap is freed with `bitmap`. False when the clipboard could not be opened or refused it.
bool PutBitmapOnClipboard(HWND owner, TBitmapHandle bitmap);

} // namespace screen_capture
