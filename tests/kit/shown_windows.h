// Windows as a user sees them: whether one is shown, and the top-level window of a class once it shows.
#pragma once

#include <windows.h>

#include "tests/kit/wait_for.h"

inline bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

// The visible, enabled top-level window of that class, once it shows; none when it never does.
inline HWND WaitForShownWindow(const char* className)
{
    HWND window = nullptr;
    WaitFor([&] {
        window = ::FindWindowA(className, nullptr);
        return Shown(window) && ::IsWindowEnabled(window);
    });
    return Shown(window) ? window : nullptr;
}
