// TChildScroll: the extent of the visible child controls, the bars set from it, and the controls moved by ScrollWindowEx.
#include "ui/child_scroll.h"

#include <algorithm>

namespace {

// How far the visible controls reach, in the coordinates they had before any scrolling.
RECT ControlsExtent(HWND window, POINT scrolled)
{
    // Starting from zero means that controls lying wholly left of or above the origin add nothing
    // to the range.
    RECT extent{0, 0, 0, 0};
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The control's own style bit is read because IsWindowVisible would also answer no for the
        // controls of a hidden parent.
        if (!(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT bounds{};
        ::GetWindowRect(child, &bounds);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
        // Adding the offset undoes the scrolling: a right edge now at 260 after scrolling by 40
        // counts as 300, so the extent stays the same wherever the bars stand.
        extent.right = std::max(extent.right, bounds.right + scrolled.x);
        extent.bottom = std::max(extent.bottom, bounds.bottom + scrolled.y);
    }
    return extent;
}

// The last position of a bar: its range less its page.
int LastPosition(const SCROLLINFO& info) { return std::max(0, info.nMax - static_cast<int>(info.nPage) + 1); }

} // namespace

void TChildScroll::Update(HWND window)
{
    const RECT extent = ControlsExtent(window, scrolled_);
    RECT client{};
    ::GetClientRect(window, &client);
    const auto update = [&](int bar, LONG reach, LONG page) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // nMax is inclusive: a reach of 500 with a page of 300 gives nMax 499, and LastPosition
        // yields 499 - 300 + 1 = 200, just enough to show the end. An empty range of 0 to 0 hides
        // the bar.
        info.nMax = reach > page ? reach - 1 : 0;
        info.nPage = reach > page ? static_cast<UINT>(page) : 0;
        ::SetScrollInfo(window, bar, &info, TRUE);
        const LONG position = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
        // When the window grows, the last position can fall below the current offset; ScrollTo
        // then brings the controls back, to 0 if they all fit.
        ScrollTo(window, bar, std::min<int>(position, reach > page ? LastPosition(info) : 0));
    };
    update(SB_HORZ, extent.right, client.right);
    update(SB_VERT, extent.bottom, client.bottom);
}

void TChildScroll::Request(HWND window, int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(window, bar, &info)) return;
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP: position -= kScrollLinePixels; break;
    case SB_LINEDOWN: position += kScrollLinePixels; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos has the full 32 bits, while the message itself carries 16 bits of the thumb's
    // place.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    default: return;
    }
    ScrollTo(window, bar, std::clamp(position, 0, LastPosition(info)));
}

bool TChildScroll::ScrollMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message != WM_HSCROLL && message != WM_VSCROLL) || lParam != 0) return false;
    Request(window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
    return true;
}

void TChildScroll::ScrollBy(HWND window, int bar, int pixels)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(window, bar, &info)) return;
    const LONG position = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
    ScrollTo(window, bar, std::clamp(static_cast<int>(position) + pixels, 0, LastPosition(info)));
}

void TChildScroll::ScrollTo(HWND window, int bar, int position)
{
    LONG& scrolled = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
    // Going from 0 to 40 gives -40, which moves the controls left or up; scrolling back gives a
    // positive delta.
    const int delta = static_cast<int>(scrolled) - position;
    if (delta == 0) return;
    scrolled = position;
    ::SetScrollPos(window, bar, position, TRUE);
    ::ScrollWindowEx(window, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}
