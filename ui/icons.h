// Icons made at run time and icons read from files (executables, libraries and icon files).
#pragma once

#include <string>

#include <windows.h>

#include "ui/handles.h"

// A square icon of `size` pixels: `fill` inside a one-pixel `frame`, with a `mark` square in its centre.
TIconHandle CreateSquareIcon(int size, COLORREF fill, COLORREF frame, COLORREF mark);

// The icon at `index` in `file`; empty when the file has none there (or is no file with icons).
TIconHandle ExtractIconFromFile(const std::string& file, int index);

// An owned copy of `icon` (empty for a null icon).
TIconHandle CopyIconHandle(HICON icon);
