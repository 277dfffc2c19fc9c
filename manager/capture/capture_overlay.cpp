// The capture overlay: a topmost window the size of the screen painting the still picture, the marked area's frame following the mouse, and the ways a pick ends.
#include "manager/capture/capture_overlay.h"

#include <windowsx.h>

#include "ui/application.h"
#include "ui/handles.h"
#include "ui/window.h"

namespace {

constexpr COLORREF kFrameColour = RGB(255, 0, 0);
// Used both for painting the frame and for the strips InvalidateFrame marks; if the two differed,
// bits of old frames would stay on the screen.
constexpr int kFrameThickness = 2;

enum class TPick { Area, Point };

class TCaptureOverlay final : public TWindow {
public:
    // A popup without a border at 0, 0 in the still's size makes client, screen and picture
    // coordinates the same, so mouse positions can be used on the still directly.
    TCaptureOverlay(const TScreenStill& still, TPick pick) : still_(still), pick_(pick), frameBrush_(::CreateSolidBrush(kFrameColour))
    {
        TWindowCreateParams params;
        params.ClassName = kCaptureOverlayClass;
        params.Style = WS_POPUP;
        params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        params.X = 0;
        params.Y = 0;
        params.Width = still.Width;
        params.Height = still.Height;
        // With no background brush, and WM_ERASEBKGND answered below, nothing is cleared before
        // Paint, which avoids flicker.
        params.Background = nullptr;
        CreateWindowFromParams(params);
    }

    // Shows the overlay in front, with the keyboard, and runs messages until the pick has ended.
    void Run(TApplication& application)
    {
        ::ShowWindow(Handle(), SW_SHOW);
        ::SetForegroundWindow(Handle());
        ::SetFocus(Handle());
        while (!done_ && !application.Terminated() && Handle()) application.HandleMessage();
        // The loop can end in the middle of a drag when the application terminates, and a point
        // pick finishes without releasing the mouse itself.
        if (::GetCapture() == Handle()) ::ReleaseCapture();
    }

    // The results are set only by Release; every other ending leaves them empty, which the callers
    // read as cancelled.
    std::optional<TCaptureArea> Area;
    std::optional<POINT> Point;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message) {
        case WM_PAINT: RunGuarded("capture overlay paint", [this] { Paint(); }); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_SETCURSOR: ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS))); return TRUE;
        case WM_LBUTTONDOWN: Press(at); return 0;
        case WM_MOUSEMOVE: Move(at); return 0;
        case WM_LBUTTONUP: Release(at); return 0;
        case WM_RBUTTONDOWN: Finish(); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) Finish();
            return 0;
        case WM_CAPTURECHANGED:
            // The mouse taken away in the middle of a drag ends the pick.
            if (dragging_ && reinterpret_cast<HWND>(lParam) != Handle()) Finish();
            return 0;
        case WM_ACTIVATE:
            // Losing activation ends the pick only once the overlay has been active, so an early
            // deactivation message does not cancel it before it starts.
            if (LOWORD(wParam) != WA_INACTIVE) active_ = true;
            else if (active_) Finish();
            break;
        default: break;
        }
        return TWindow::HandleMessage(message, wParam, lParam);
    }

private:
    void Press(POINT at)
    {
        // Set for a point pick too, so that a button release counts only after a press on the
        // overlay.
        dragging_ = true;
        anchor_ = current_ = at;
        ::SetCapture(Handle());
    }

    void Move(POINT at)
    {
        if (!dragging_ || pick_ != TPick::Area) return;
        // The first call marks the frame at its old place for repainting, the second at its new
        // one. Without the first, the old frame would stay visible.
        InvalidateFrame();
        current_ = at;
        InvalidateFrame();
    }

    void Release(POINT at)
    {
        if (!dragging_) return;
        if (pick_ == TPick::Point) {
            POINT screen = at;
            ::ClientToScreen(Handle(), &screen);
            Point = screen;
            Finish();
            return;
        }
        // Takes in the release position, which may not have come as a mouse move.
        Move(at);
        const TCaptureArea area = MarkedArea();
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the flag
        // still set, that would end the pick even for an empty area.
        dragging_ = false;
        ::ReleaseCapture();
        // A click without a drag marks nothing, and the overlay stays open for another try.
        if (area.Empty()) return;
        Area = area;
        Finish();
    }

    void Finish()
    {
        // Hiding the window can bring further messages that call Finish again; the flags are set
        // first, and a second call changes nothing.
        dragging_ = false;
        done_ = true;
        ::ShowWindow(Handle(), SW_HIDE);
    }

    TCaptureArea MarkedArea() const
    {
        return AreaBetween(anchor_.x, anchor_.y, current_.x, current_.y, still_.Width, still_.Height);
    }

    RECT FrameRect() const
    {
        const TCaptureArea area = MarkedArea();
        // Right and bottom lie just outside the area: Left 100 and Width 50 give 150, and the last
        // column painted is 149.
        return {area.Left, area.Top, area.Left + area.Width, area.Top + area.Height};
    }

    // Only the frame's edges are painted again, not the still picture inside it.
    void InvalidateFrame() const
    {
        if (!dragging_) return;
        const RECT frame = FrameRect();
        // For a frame from 100, 100 to 300, 200 the top strip is rows 100 and 101 and the bottom
        // strip rows 198 and 199.
        const RECT edges[] = {
            {frame.left, frame.top, frame.right, frame.top + kFrameThickness},
            {frame.left, frame.bottom - kFrameThickness, frame.right, frame.bottom},
            {frame.left, frame.top, frame.left + kFrameThickness, frame.bottom},
            {frame.right - kFrameThickness, frame.top, frame.right, frame.bottom},
        };
        for (const RECT& edge : edges) ::InvalidateRect(Handle(), &edge, FALSE);
    }

    void Paint()
    {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(Handle(), &paint);
        if (!dc) return;
        {
            TMemoryDC memory(::CreateCompatibleDC(dc));
            if (memory) {
                // Declared after the memory DC and so destroyed before it: the still is deselected
                // before its DC goes.
                const TSelectedObject selected(memory.Get(), still_.Bitmap);
                const RECT& part = paint.rcPaint;
                ::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, memory.Get(),
                         part.left, part.top, SRCCOPY);
            }
        }
        if (dragging_ && pick_ == TPick::Area) {
            RECT frame = FrameRect();
            // FrameRect draws a border one pixel wide, so the thickness comes from drawing it
            // again one pixel further in.
            for (int line = 0; line < kFrameThickness; ++line) {
                ::FrameRect(dc, &frame, frameBrush_.Get());
                ::InflateRect(&frame, -1, -1);
            }
        }
        ::EndPaint(Handle(), &paint);
    }

    // Holds the bitmap's handle; the still that Take made outlives the overlay.
    TScreenStill still_;
    TPick pick_;
    TBrushHandle frameBrush_;
    bool dragging_ = false;
    bool done_ = false;
    bool active_ = false;
    POINT anchor_{};
    POINT current_{};
};

} // namespace

std::optional<TCaptureArea> PickScreenArea(TApplication& application, const TScreenStill& still)
{
    TCaptureOverlay overlay(still, TPick::Area);
    overlay.Run(application);
    return overlay.Area;
}

std::optional<POINT> PickScreenPoint(TApplication& application, const TScreenStill& still)
{
    TCaptureOverlay overlay(still, TPick::Point);
    overlay.Run(application);
    return overlay.Point;
}
