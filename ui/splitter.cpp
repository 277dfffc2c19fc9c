// TSplitter: its window class and resize cursor, the bar kept within the minimums, and the drag under mouse capture.
#include "ui/splitter.h"

#include <algorithm>

#include <windowsx.h>

namespace {

constexpr const char* kSplitterClass = "KolvexSplitter";

int ClientWidth(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return client.right - client.left;
}

int ClientHeight(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return client.bottom - client.top;
}

} // namespace

TSplitter::TSplitter(const TSplitterParams& params)
    : position_(params.Position), thickness_(params.Thickness), minLeft_(params.MinLeft), minRight_(params.MinRight),
      height_(ClientHeight(params.Parent))
{
    TWindowCreateParams window;
    window.ClassName = kSplitterClass;
    window.Style = WS_CHILD | WS_VISIBLE;
    window.X = 0;
    window.Y = 0;
    window.Width = thickness_;
    window.Height = height_;
    window.Parent = params.Parent;
    CreateWindowFromParams(window);
    position_ = Clamped(position_);
    Place();
}

int TSplitter::Clamped(int x) const
{
    const int widest = ClientWidth(::GetParent(Handle())) - minRight_ - thickness_;
    // A parent too narrow for both minimums keeps the left one.
    return std::max(minLeft_, std::min(x, widest));
}

void TSplitter::Place()
{
    ::SetWindowPos(Handle(), nullptr, position_, top_, thickness_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSplitter::SetPosition(int x)
{
    position_ = Clamped(x);
    Place();
}

void TSplitter::Layout(int top, int height)
{
    top_ = top;
    height_ = height;
    SetPosition(position_);
}

void TSplitter::Drag(LPARAM at)
{
    // The point in the bar, as far from its left edge as from the parent's left edge less the position.
    const int x = Clamped(position_ + GET_X_LPARAM(at) - grip_);
    if (x == position_) return;
    position_ = x;
    Place();
    if (OnMoved) OnMoved(position_);
}

LRESULT TSplitter::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)));
        return TRUE;
    case WM_LBUTTONDOWN:
        grip_ = GET_X_LPARAM(lParam);
        dragging_ = true;
        ::SetCapture(Handle());
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) Drag(lParam);
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) Drag(lParam);
        dragging_ = false;
        ::ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    default:
        return TWindow::HandleMessage(message, wParam, lParam);
    }
}
