// TControlWindow: reflection of a parent's notifications to the sending child, the control's own font and colour, and its bounds and visibility.
#include "ui/control_window.h"

#include "ui/window.h"

namespace {

// The WM_CTLCOLOR messages have consecutive numbers, so one range test covers them.
bool IsColourMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The child that sent a notification; null for a menu or accelerator command.
HWND SenderOf(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    default: break;
    }
    return IsColourMessage(message) ? reinterpret_cast<HWND>(lParam) : nullptr;
}

bool IsReflectable(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM || IsColourMessage(message);
}

} // namespace

bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!IsReflectable(message)) return false;
    HWND sender = SenderOf(message, wParam, lParam);
    // An owner-drawn menu puts its menu handle in hwndItem, which IsWindow rejects, so such a
    // message stays with the parent.
    if (!sender || !::IsWindow(sender)) return false;
    // The send is synchronous, so the structure that lParam points to for WM_NOTIFY and
    // WM_DRAWITEM is still valid while the control reads it. The base offset keeps the reflected
    // message apart from the same message sent to the control by its own children.
    result = ::SendMessageA(sender, kReflectedMessageBase + message, wParam, lParam);
    // Controls that do not know the reflected message answer 0, as does one that leaves it to the parent.
    return result != 0;
}

void TControlLook::SetFont(HWND window, const TControlFont& font, bool children)
{
    TFontHandle made = CreateControlFont(font);
    // On failure the earlier font and colour stay in use together.
    if (!made) return;
    font_ = std::move(made);
    choice_ = font;
    ApplyFont(window, children);
}

void TControlLook::ApplyFont(HWND window, bool children) const
{
    if (!font_ || !window) return;
    // WM_SETFONT passes the handle without giving it away: font_ has to stay alive as long as a
    // window draws with it.
    const auto font = reinterpret_cast<WPARAM>(font_.Get());
    ::SendMessageA(window, WM_SETFONT, font, TRUE);
    if (!children) return;
    // Only direct children are reached; deeper windows keep their font.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageA(child, WM_SETFONT, font, TRUE);
}

LRESULT TControlLook::ColourAnswer(HDC dc, bool transparent) const
{
    ::SetTextColor(dc, choice_ ? choice_->Colour : ::GetSysColor(COLOR_BTNTEXT));
    if (transparent) {
        ::SetBkMode(dc, TRANSPARENT);
        // The null brush paints nothing, so whatever lies behind the text stays visible.
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    }
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    // System colour brushes belong to the system, so the caller has nothing to free.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TControlLook::WindowColourAnswer(HDC dc) const
{
    ::SetTextColor(dc, choice_ ? choice_->Colour : ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
}

TControlWindow::TControlWindow(HWND parent, const char* className, DWORD style, DWORD exStyle, const RECT& bounds,
                               int id)
    : TCommonControl(parent, className, style, exStyle, bounds, id)
{
    // Hidden until shown: a dialog's control appears once its line was read whole.
    ::ShowWindow(Handle(), SW_HIDE);
}

std::string TControlWindow::Text() const { return WindowText(Handle()); }

void TControlWindow::SetText(const std::string& text) { ::SetWindowTextA(Handle(), text.c_str()); }

void TControlWindow::SetBounds(const RECT& bounds)
{
    ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

RECT TControlWindow::Bounds() const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void TControlWindow::SetVisible(bool visible) { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

// The style bit tells the control's own state, so it reads as visible even while its parent is
// hidden.
bool TControlWindow::Visible() const { return (::GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

bool TControlWindow::Reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    // A read-only or disabled edit control sends WM_CTLCOLORSTATIC instead and so gets the
    // button-face colours below.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
        result = look_.WindowColourAnswer(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        result = look_.ColourAnswer(reinterpret_cast<HDC>(wParam), false);
        return true;
    }
    return false;
}

LRESULT TControlWindow::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CTLCOLORSTATIC is the highest message that ReflectToControl passes on, so it closes the
    // range.
    if (message >= kReflectedMessageBase && message <= kReflectedMessageBase + WM_CTLCOLORSTATIC) {
        LRESULT result = 0;
        // Zero tells ReflectToControl that the parent should handle the message, so an override
        // that claims one must also set a nonzero result.
        return Reflected(message - kReflectedMessageBase, wParam, lParam, result) ? result : 0;
    }
    return DefaultMessage(message, wParam, lParam);
}
