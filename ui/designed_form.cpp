// TDesignedForm: the notifications reflected to the controls, the menu bar rebuilt menu by menu, the default button for Enter, the close box, and the automatic scroll bars.
#include "ui/designed_form.h"

namespace {

constexpr int kInitialWidth = 320;
constexpr int kInitialHeight = 240;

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

void TDesignedForm::UpdateScrollBars() { scroll_.Update(Handle()); }

LRESULT TDesignedForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT reflected = 0;
    if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
    if (scroll_.ScrollMessage(Handle(), message, wParam, lParam)) return 0;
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
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
