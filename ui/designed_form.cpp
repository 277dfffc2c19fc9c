// TDesignedForm: the notifications reflected to the controls, the menu bar rebuilt menu by menu, the default button for Enter, the close box, and the automatic scroll bars.
#include "ui/designed_form.h"

#include <algorithm>

namespace {

constexpr int kInitialWidth = 320;
constexpr int kInitialHeight = 240;
constexpr int kScrollLine = 8;

TFormParams DesignedFormParams(HWND owner, const std::string& caption)
{
    TFormParams params;
    params.ClassName = "TForm";
    params.Caption = caption;
    params.BorderStyle = TBorderStyle::Sizeable;
    params.Left = 0;
    params.Top = 0;
    params.Width = kInitialWidth;
    params.Height = kInitialHeight;
    params.Owner = owner;
    return params;
}

// The menu bar's items: one item with a submenu per menu.
std::vector<TMenuBarItem> MenuItems(const std::vector<std::pair<std::string, std::vector<TDesignedMenuItem>>>& menus)
{
    std::vector<TMenuBarItem> bar;
    for (const auto& [caption, items] : menus) {
        TMenuBarItem menu{.Caption = caption};
        for (const TDesignedMenuItem& item : items) menu.Items.push_back({.Caption = item.Caption, .OnClick = item.OnClick});
        bar.push_back(std::move(menu));
    }
    return bar;
}

} // namespace

TDesignedForm::TDesignedForm(TApplication& application, HWND owner, const std::string& caption)
    : TForm(application, DesignedFormParams(owner, caption))
{
}

TDesignedForm::~TDesignedForm()
{
    // The window goes first: it destroys the attached menu bar with itself.
    DestroyOwnWindow();
}

void TDesignedForm::RemoveStyle(DWORD style)
{
    const auto current = static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE));
    ::SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>(current & ~style));
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool TDesignedForm::HasStyle(DWORD style) const
{
    return (static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE)) & style) == style;
}

void TDesignedForm::AddMenu(const std::string& caption, std::vector<TDesignedMenuItem> items)
{
    menus_.emplace_back(caption, std::move(items));
    auto bar = std::make_unique<TMenuBar>(actions_, MenuItems(menus_));
    HMENU previous = menuBar_ ? menuBar_->Handle() : nullptr;
    bar->Attach(Handle());
    // The window gave the old bar up when it took the new one.
    if (previous) ::DestroyMenu(previous);
    menuBar_ = std::move(bar);
    ::DrawMenuBar(Handle());
}

RECT TDesignedForm::ControlsExtent() const
{
    RECT extent{0, 0, 0, 0};
    for (HWND child = ::GetWindow(Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT bounds{};
        ::GetWindowRect(child, &bounds);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        extent.right = std::max(extent.right, bounds.right + scrolled_.x);
        extent.bottom = std::max(extent.bottom, bounds.bottom + scrolled_.y);
    }
    return extent;
}

void TDesignedForm::UpdateScrollBars()
{
    const RECT extent = ControlsExtent();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const auto update = [&](int bar, LONG reach, LONG page, LONG& position) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = reach > page ? reach - 1 : 0;
        info.nPage = reach > page ? static_cast<UINT>(page) : 0;
        info.nPos = reach > page ? std::min<LONG>(position, reach - page) : 0;
        ::SetScrollInfo(Handle(), bar, &info, TRUE);
        return info.nPos;
    };
    update(SB_HORZ, extent.right, client.right, scrolled_.x);
    update(SB_VERT, extent.bottom, client.bottom, scrolled_.y);
}

void TDesignedForm::Scroll(int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(Handle(), bar, &info)) return;
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP: position -= kScrollLine; break;
    case SB_LINEDOWN: position += kScrollLine; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    default: return;
    }
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, 0, last);
    LONG& scrolled = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
    const int delta = static_cast<int>(scrolled) - position;
    if (delta == 0) return;
    scrolled = position;
    ::SetScrollPos(Handle(), bar, position, TRUE);
    ::ScrollWindowEx(Handle(), bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr,
                     nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

LRESULT TDesignedForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT reflected = 0;
    if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0 && menuBar_) {
            menuBar_->HandleCommand(LOWORD(wParam));
            return 0;
        }
        return 0;
    case DM_GETDEFID:
        return defaultButton_ != 0 ? MAKELRESULT(defaultButton_, DC_HASDEFID) : 0;
    case WM_CLOSE:
        if (!OnCloseBox) break;
        OnCloseBox();
        return 0;
    case WM_SIZE: {
        const LRESULT result = TForm::HandleMessage(message, wParam, lParam);
        if (OnResized) OnResized();
        UpdateScrollBars();
        return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0) break;
        Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
