// TPicture: an icon shown at its own size.
#pragma once

#include <windows.h>

class TPicture {
public:
    // Shows `icon`, which the caller keeps alive for as long as the control.
    TPicture(HWND parent, int id, POINT origin, HICON icon);

    HWND Handle() const { return handle_; }

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
