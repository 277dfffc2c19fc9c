// TRunBoxes: the open boxes of runs, registered while they show, and their close on a stop request.
#include "desktop/run_boxes.h"

#include <algorithm>

TRunBoxes::TShowing::TShowing(TRunBoxes& boxes, HWND window) : boxes_(boxes), window_(window)
{
    boxes_.open_.push_back(window_);
}

TRunBoxes::TShowing::~TShowing()
{
    const auto found = std::find(boxes_.open_.rbegin(), boxes_.open_.rend(), window_);
    if (found != boxes_.open_.rend()) boxes_.open_.erase(std::next(found).base());
}

void TRunBoxes::CloseAll() const
{
    // A close may end a box whose scope then goes: walk a copy. A box already destroyed takes no message.
    const std::vector<HWND> open = open_;
    for (HWND window : open)
        if (::IsWindow(window)) ::SendMessageA(window, WM_CLOSE, 0, 0);
}
