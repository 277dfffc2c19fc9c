// PNG screenshots of a window or of the whole screen, and PNG files read back, through the Windows Imaging Component; the folder the tests keep their pictures in.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "tests/kit/window_image.h"

// The folder the tests keep their pictures in, made when missing, with its separator at the end: the
// build's screens folder (KOLVEX_SCREENS_DIR), else the temporary folder.
std::string ScreensFolder();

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
