// TTrackBar: a horizontal track bar with ticks below it: its range, its position and how often a tick is drawn.
#pragma once

#include "ui/control_window.h"

class TTrackBar : public TControlWindow {
public:
    // Hidden until shown, as the other controls of a dialog; the range starts as 0 to 100.
    TTrackBar(HWND parent, int id, const RECT& bounds);
    ~TTrackBar() override { DestroyControl(); }

    // Either bound may be negative; the position is held within them.
    void SetRange(int minimum, int maximum);
    int Minimum() const;
    int Maximum() const;
    int Position() const;
    void SetPosition(int position);
    // A tick every `frequency` positions from the minimum on, and one at each end.
    void SetTickFrequency(int frequency);
};
