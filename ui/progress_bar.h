// TProgressBar: a progress bar over the range 0 to 100 that steps by 1.
#pragma once

#include "ui/control_window.h"

class TProgressBar : public TControlWindow {
public:
    TProgressBar(HWND parent, int id, const RECT& bounds);
    ~TProgressBar() override { DestroyControl(); }

    int Position() const;
    // Held to the range.
    void SetPosition(int position);
};
