// TCursorMonitor: the 100 ms timer that reads the mouse position (relative to the outermost window under it, with the pixel colour when asked), the panels that show it, the options menu, and the tip window TfrmCursorMonitor beside the cursor.
#include "manager/script_pane/cursor_monitor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "desktop/screen_capture_win32.h"
#include "ui/fonts.h"
#include "ui/control_window.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/mark_scope.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace {

// Samples the mouse on a timer and writes one text to up to two panels and, while following, to a
// small tip window beside the cursor. Tick does the whole job: it reads the cursor, builds the
// text from the current option flags, then hands it out. The menu and the setters only change
// flags in TState, so a new option shows at the next tick. The tip window is made by the first
// tick that needs it and released when following ends.
constexpr UINT kTickMs = 100;
// The tip window's top-left, from the cursor.
constexpr int kTipOffset = 10;
// Room around the label inside the tip window.
constexpr int kTipMargin = 2;

// These values index pmPosOptions, so they must keep the order in which the constructor adds the
// items.
enum TOptionItem : size_t { kRelativeItem, kFollowItem, kPixelItem };

// The cursor's point relative to the top-left corner of the outermost window under it (the point as
// it is when no window is there).
POINT RelativeToWindowUnder(POINT cursor)
{
    // WindowFromPoint may give a child control, so GA_ROOT climbs to its top-level window. With
    // that window's corner at (100, 50), a cursor at (130, 70) gives (30, 20).
    const HWND under = ::WindowFromPoint(cursor);
    const HWND outermost = under ? ::GetAncestor(under, GA_ROOT) : nullptr;
    RECT bounds{};
    if (!outermost || !::GetWindowRect(outermost, &bounds)) return cursor;
    return {cursor.x - bounds.left, cursor.y - bounds.top};
}

// The tip window's top-left for its size: beside the cursor, moved back inside the screen's right and
// bottom edges.
POINT TipPlace(POINT cursor, SIZE size)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    POINT place{cursor.x + kTipOffset, cursor.y + kTipOffset};
    // On a screen 1920 wide, a tip 60 wide for a cursor at x = 1900 would start at 1910 and end at
    // 1970, so it is moved to 1860.
    if (place.x + size.cx > screenWidth) place.x = screenWidth - size.cx;
    if (place.y + size.cy > screenHeight) place.y = screenHeight - size.cy;
    return place;
}

} // namespace

// The tip window: borderless, in the info-tip colour, one label, topmost and never active.
class TfrmCursorMonitor final : public TForm {
public:
    explicit TfrmCursorMonitor(TApplication& application)
        : TForm(application, {.ClassName = "TfrmCursorMonitor", .Caption = "", .BorderStyle = TBorderStyle::None,
                              .Left = 0, .Top = 0, .Width = 60, .Height = 18}),
          font_(CreateMessageFont()),
          Label1_(CreateChildControl(Handle(), "STATIC", "", SS_LEFT | SS_NOPREFIX,
                                     ControlRect(kTipMargin, kTipMargin, 56, 14), 1, font_.Get()))
    {
        // WS_EX_NOACTIVATE keeps the focus where the user is working, and WS_EX_TOOLWINDOW keeps
        // the tip off the taskbar.
        ApplyWindowStyles(Handle(), WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    }

    // Shows `text` with the window sized to it, beside `cursor`.
    void ShowAt(const std::string& text, POINT cursor)
    {
        ::SetWindowTextA(Label1_, text.c_str());
        // Measured in the label's own font; another font would leave the text cut off or the
        // window too wide.
        const int width = MaxTextWidth({text}, font_.Get());
        const int height = TextHeight();
        ::MoveWindow(Label1_, kTipMargin, kTipMargin, width, height, TRUE);
        // The margin counts on both sides: a text of 50 x 13 gives a window of 54 x 17.
        const SIZE size{width + 2 * kTipMargin, height + 2 * kTipMargin};
        const POINT place = TipPlace(cursor, size);
        ::SetWindowPos(Handle(), HWND_TOPMOST, place.x, place.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // The label asks its parent for its colours; the brush returned fills the ground behind
        // the text. It is a system brush and must not be deleted.
        case WM_CTLCOLORSTATIC:
            ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_INFOTEXT));
            ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_INFOBK));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_INFOBK));
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(Handle(), &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_INFOBK));
            // Nonzero tells Windows the background is already painted.
            return 1;
        }
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        default: break;
        }
        return TForm::HandleMessage(message, wParam, lParam);
    }

private:
    int TextHeight() const
    {
        const TWindowDC screen;
        // The old font goes back into the DC before the DC is released, so font_ is not left
        // selected in it.
        const HGDIOBJ old = ::SelectObject(screen.Get(), font_.Get());
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(screen.Get(), &metrics);
        ::SelectObject(screen.Get(), old);
        return metrics.tmHeight;
    }

    // Declared before Label1_, whose initialiser uses it: members are built in declaration order.
    TFontHandle font_;
    HWND Label1_;  // destroyed with the window
};

struct TCursorMonitor::TState {
    TState(TApplication& application, HWND panel) : Application(application), Panel(panel) {}

    TApplication& Application;
    HWND Panel;
    HWND SecondPanel = nullptr;
    TTimer tmrCursorPos;
    TPopupMenu pmPosOptions;
    // Set while a tick runs, so that a tick arriving inside it is dropped.
    bool Busy = false;
    bool Relative = false;
    bool Follow = false;
    bool PixelColour = false;
    // Null until a tick runs with Follow on.
    std::unique_ptr<TfrmCursorMonitor> Tip;
};

// The callbacks capture `this`, so the object must stay at one address. The timer starts disabled;
// SetRunning starts it.
TCursorMonitor::TCursorMonitor(TApplication& application, HWND panel)
    : state_(std::make_unique<TState>(application, panel))
{
    state_->tmrCursorPos.SetEnabled(false);
    state_->tmrCursorPos.SetInterval(kTickMs);
    state_->tmrCursorPos.OnTimer = [this] { Tick(); };
    state_->pmPosOptions.Add({.Caption = "Relative", .OnClick = [this] { SetRelative(!Relative()); }});
    state_->pmPosOptions.Add({.Caption = "Follow Cursor", .OnClick = [this] { ToggleFollow(); }});
    state_->pmPosOptions.Add({.Caption = "Pixel Color", .OnClick = [this] { SetPixelColour(!PixelColour()); }});
}

// Defined here because unique_ptr needs the complete TState to delete it.
TCursorMonitor::~TCursorMonitor() = default;

void TCursorMonitor::SetRunning(bool running) { state_->tmrCursorPos.SetEnabled(running); }

bool TCursorMonitor::Running() const { return state_->tmrCursorPos.Enabled(); }

void TCursorMonitor::SetSecondPanel(HWND panel) { state_->SecondPanel = panel; }

void TCursorMonitor::PopOptions(POINT screen)
{
    // The check marks are copied from the flags at each opening, so changes made through the
    // setters or Reset show too.
    state_->pmPosOptions.Item(kRelativeItem).Checked = state_->Relative;
    state_->pmPosOptions.Item(kFollowItem).Checked = state_->Follow;
    state_->pmPosOptions.Item(kPixelItem).Checked = state_->PixelColour;
    state_->pmPosOptions.Popup(::GetAncestor(state_->Panel, GA_ROOT), screen);
}

void TCursorMonitor::ToggleFollow()
{
    state_->Follow = !state_->Follow;
    if (!state_->Follow) state_->Tip.reset();
    // Told last, so the handler already sees the new state from Following.
    if (OnFollowChanged) OnFollowChanged(state_->Follow);
}

bool TCursorMonitor::Following() const { return state_->Follow; }

void TCursorMonitor::SetRelative(bool on) { state_->Relative = on; }

bool TCursorMonitor::Relative() const { return state_->Relative; }

void TCursorMonitor::SetPixelColour(bool on) { state_->PixelColour = on; }

bool TCursorMonitor::PixelColour() const { return state_->PixelColour; }

// Leaves PixelColour and both panels as they are. OnFollowChanged is called only when following
// was on, so a repeated Reset tells nothing more.
void TCursorMonitor::Reset()
{
    SetRunning(false);
    state_->Relative = false;
    const bool wasFollowing = state_->Follow;
    state_->Follow = false;
    state_->Tip.reset();
    if (wasFollowing && OnFollowChanged) OnFollowChanged(false);
}

void TCursorMonitor::Tick()
{
    TState& state = *state_;
    if (state.Busy) return;
    const TMarkScope busy(state.Busy);
    POINT cursor{};
    // When the position can't be read, the panels and the tip keep their last text.
    if (!::GetCursorPos(&cursor)) return;
    const POINT shown = state.Relative ? RelativeToWindowUnder(cursor) : cursor;
    std::string text = std::to_string(shown.x) + "," + std::to_string(shown.y);
    // The colour is read at the screen point even when the shown position is relative; its number
    // is appended in decimal, as in "30,20,255".
    if (state.PixelColour) text += "," + std::to_string(screen_capture::ScreenPixel(cursor.x, cursor.y));
    if (state.Panel) ::SetWindowTextA(state.Panel, text.c_str());
    if (state.SecondPanel) ::SetWindowTextA(state.SecondPanel, text.c_str());
    if (!state.Follow) return;
    if (!state.Tip) state.Tip = std::make_unique<TfrmCursorMonitor>(state.Application);
    // Placed by the screen cursor, not by `shown`, which may be relative to a window.
    state.Tip->ShowAt(text, cursor);
}
