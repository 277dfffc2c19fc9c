// PNG screenshots of a window or of the whole screen, and PNG files read back, through the Windows Imaging Component.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "tests/kit/window_image.h"

// Writes what the screen shows in `window`'s rectangle (frame included) as a PNG file at `path`; false
// when the capture, the encoder or the file fails.
bool SaveWindowPng(HWND window, const std::string& path);
// Writes the whole screen as a PNG file at `path`.
bool SaveScreenPng(const std::string& path);

// Encodes `image` as a PNG file at `path`.
bool SavePng(const TCapturedImage& image, const std::string& path);
// The first frame of the image file at `path` (PNG, or any other format the system decodes) as 24-bit
// pixels; none when it cannot be read.
std::optional<TCapturedImage> LoadImageFile(const std::string& path);
