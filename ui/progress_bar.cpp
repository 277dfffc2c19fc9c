// TProgressBar: a common progress control with the range 0 to 100 and the step 1.
#include "ui/progress_bar.h"

#include <algorithm>

namespace {

constexpr int kMinimum = 0;
constexpr int kMaximum = 100;

} // namespace

TProgressBar::TProgressBar(HWND parent, int id, const RECT& bounds) : TControlWindow(parent, PROGRESS_CLASSA, 0, 0, bounds, id)
{
    Send(PBM_SETRANGE32, kMinimum, kMaximum);
    Send(PBM_SETSTEP, 1);
}

int TProgressBar::Position() const { return static_cast<int>(Send(PBM_GETPOS)); }

void TProgressBar::SetPosition(int position) { Send(PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, kMinimum, kMaximum))); }
