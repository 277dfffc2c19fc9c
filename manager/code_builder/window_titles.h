// The titles of the visible top-level windows that the code builder's window-title inputs offer, read so that no hung program can hold the builder up.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

// How long a window of another program may take to tell its text when it keeps no title.
inline constexpr UINT kWindowTextAnswerMs = 250;

// A top-level window's title without waiting on a hung thread: the title the system keeps for it (read
// without a message); for a window of another process that keeps none, its answer to WM_GETTEXT
// within kWindowTextAnswerMs (none from a hung one). Windows of this thread answer WM_GETTEXT at once.
std::string TitleWithoutWaiting(HWND window);

// The titles of the visible top-level windows that have one, in the system's order.
std::vector<std::string> VisibleWindowTitles();
