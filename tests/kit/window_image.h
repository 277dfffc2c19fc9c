// Capturing what the screen shows in a window's rectangle (or the whole screen), and saving it as a bitmap file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

// Pixels copied from the screen: 24-bit blue-green-red, rows top-down, each row `Stride` bytes (a
// multiple of four).
struct TCapturedImage {
    int Width = 0;
    int Height = 0;
    size_t Stride = 0;
    std::vector<uint8_t> Pixels;

    // The colour at (x, y), as a COLORREF; the point must lie inside the image.
    COLORREF PixelAt(int x, int y) const;
};

// What the screen shows in `area` (screen coordinates); none when it is empty or the copy fails.
std::optional<TCapturedImage> CaptureScreenArea(const RECT& area);
// The screen area of `window`, frame included.
std::optional<TCapturedImage> CaptureWindow(HWND window);
// Every monitor's area together.
std::optional<TCapturedImage> CaptureScreen();

// Copies the screen area of `window` (frame included) into a 24-bit BMP file at `path`; false when the
// copy or the file fails.
bool SaveWindowImage(HWND window, const std::string& path);
