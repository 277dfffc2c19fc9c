// TTrayIcon: Shell_NotifyIconA add, modify and delete through a hidden window that receives the icon's messages.
#include "ui/tray_icon.h"

#include <algorithm>
#include <cstring>

#include "ui/window.h"

namespace {

// A hidden popup window receives the icon's mouse messages from the shell and hands them to its
// owner, which passes them to OnMouseMessage. Icon, hint and visibility live in the TTrayIcon, and
// shell calls fill a fresh NOTIFYICONDATAA from them. A change made while the icon is hidden
// therefore takes effect at the next SetVisible(true), and the icon can be added again whole after
// the taskbar is recreated.
constexpr UINT kIconId = 1;
constexpr UINT kCallbackMessage = WM_APP + 1;

template <size_t N>
void CopyTruncated(char (&target)[N], const std::string& text)
{
    // One byte is kept for the terminator: with N = 64, a text of 100 bytes is cut to 63 and the
    // zero goes to index 63.
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace

class TTrayIcon::TTrayWindow : public TWindow {
public:
    explicit TTrayWindow(TTrayIcon& owner) : owner_(owner), taskbarCreated_(::RegisterWindowMessageA("TaskbarCreated"))
    {
        TWindowCreateParams params;
        params.ClassName = "KolvexTrayIcon";
        params.Style = WS_POPUP;
        params.X = params.Y = params.Width = params.Height = 0;
        CreateWindowFromParams(params);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kCallbackMessage) {
            owner_.MouseMessage(static_cast<UINT>(lParam));
            return 0;
        }
        // A failed registration gives 0, which is also WM_NULL; without the first test such a
        // message would count as a taskbar restart.
        if (taskbarCreated_ != 0 && message == taskbarCreated_) {
            owner_.ShellRestarted();
            return 0;
        }
        return TWindow::HandleMessage(message, wParam, lParam);
    }

private:
    TTrayIcon& owner_;
    UINT taskbarCreated_;
};

TTrayIcon::TTrayIcon() : window_(std::make_unique<TTrayWindow>(*this)) {}

// The icon is removed while window_ still exists, since the shell knows it by that window's handle
// and kIconId.
TTrayIcon::~TTrayIcon() { SetVisible(false); }

NOTIFYICONDATAA TTrayIcon::IconData(UINT flags) const
{
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_->Handle();
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_.Get();
    CopyTruncated(data.szTip, hint_);
    return data;
}

bool TTrayIcon::Notify(DWORD action, UINT flags)
{
    NOTIFYICONDATAA data = IconData(flags);
    return ::Shell_NotifyIconA(action, &data) != FALSE;
}

bool TTrayIcon::SetVisible(bool visible)
{
    if (visible == visible_) return true;
    if (!visible) {
        // Cleared before the shell is asked: the icon counts as hidden even when the delete fails.
        visible_ = false;
        return Notify(NIM_DELETE, 0);
    }
    visible_ = Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    return visible_;
}

void TTrayIcon::Refresh(UINT flags)
{
    if (visible_) Notify(NIM_MODIFY, flags);
}

void TTrayIcon::SetIcon(HICON icon)
{
    icon_.Reset(icon ? ::CopyIcon(icon) : nullptr);
    Refresh(NIF_ICON);
}

void TTrayIcon::SetHint(const std::string& hint)
{
    hint_ = hint;
    Refresh(NIF_TIP);
}

bool TTrayIcon::ShowBalloonHint(const std::string& text)
{
    if (!visible_) return false;
    NOTIFYICONDATAA data = IconData(NIF_INFO);
    CopyTruncated(data.szInfo, text);
    CopyTruncated(data.szInfoTitle, BalloonTitle);
    data.dwInfoFlags = BalloonFlags;
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void TTrayIcon::ShellRestarted()
{
    // A new taskbar starts without the icon. SetVisible(true) would not help here, as it returns
    // at once while visible_ is true.
    if (visible_) Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

void TTrayIcon::MouseMessage(UINT mouseMessage)
{
    if (OnMouseMessage) OnMouseMessage(mouseMessage);
}
