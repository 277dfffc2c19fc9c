// TImage: the picture painted on the parent's face, the hand cursor and the click of a press and release inside.
#include "ui/image.h"

// Shows a picture in its own child window and turns a press followed by a release into OnClick.
// SetPicture stores the picture and invalidates the window, and the next WM_PAINT draws it. The
// clickable flag governs both the hand cursor and the event.
TImage::TImage(HWND parent, int id, const RECT& bounds)
{
    CreateChildWindow("TImage", parent, id, bounds, WS_CHILD);
}

TImage::~TImage() { DestroyOwnWindow(); }

void TImage::SetPicture(TPictureData picture)
{
    picture_ = std::move(picture);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::SetBounds(const RECT& bounds)
{
    ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

void TImage::SetVisible(bool visible) { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

// Reads the window's own style bit, so the answer stays true while a parent is hidden.
bool TImage::Visible() const { return (::GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void TImage::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(Handle(), &paint);
    if (!dc) return;
    DrawPicture(dc, picture_, 0, 0);
    ::EndPaint(Handle(), &paint);
}

LRESULT TImage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_SETCURSOR:
        if (!clickable_) break;
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        return TRUE;
    case WM_LBUTTONDOWN: pressed_ = true; return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        // Cleared before OnClick runs, so a release without a new press does nothing.
        pressed_ = false;
        if (wasPressed && clickable_ && OnClick) OnClick();
        return 0;
    }
    default: break;
    }
    return TWindow::HandleMessage(message, wParam, lParam);
}
