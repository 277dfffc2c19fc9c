// TTrackBar: a TRACKBAR_CLASS child control of the horizontal style with automatic ticks below the track.
#include "ui/track_bar.h"

TTrackBar::TTrackBar(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, TRACKBAR_CLASSA, WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, bounds, id)
{
}

// The bounds go one at a time: TBM_SETRANGE packs both into 16 bits each.
void TTrackBar::SetRange(int minimum, int maximum)
{
    Send(TBM_SETRANGEMIN, FALSE, minimum);
    Send(TBM_SETRANGEMAX, TRUE, maximum);
}

int TTrackBar::Minimum() const { return static_cast<int>(Send(TBM_GETRANGEMIN)); }

int TTrackBar::Maximum() const { return static_cast<int>(Send(TBM_GETRANGEMAX)); }

int TTrackBar::Position() const { return static_cast<int>(Send(TBM_GETPOS)); }

void TTrackBar::SetPosition(int position) { Send(TBM_SETPOS, TRUE, position); }

void TTrackBar::SetTickFrequency(int frequency) { Send(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
