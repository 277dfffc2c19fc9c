// Saving what a window shows on the screen as a bitmap file, for looking at a dialog a test drives.
#pragma once

#include <string>

#include <windows.h>

// Copies the screen area of `window` (frame included) into a 24-bit BMP file at `path`; false when the
// copy or the file fails.
bool SaveWindowImage(HWND window, const std::string& path);
