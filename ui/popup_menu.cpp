// TPopupMenu: the items built into a fresh HMENU at every popup, TrackPopupMenu returning the command, the handler run afterwards.
#include "ui/popup_menu.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

// Command ids are the item's index plus one: TrackPopupMenu returns 0 for "nothing chosen".
UINT CommandOf(size_t index) { return static_cast<UINT>(index + 1); }

bool IsSeparator(const TMenuItem& item) { return item.Caption == "-"; }

std::string DisplayText(const TMenuItem& item)
{
    if (item.ShortcutText.empty()) return item.Caption;
    return item.Caption + "\t" + item.ShortcutText;
}

UINT ItemState(const TMenuItem& item)
{
    UINT state = item.Enabled ? MFS_ENABLED : MFS_DISABLED;
    if (item.Checked) state |= MFS_CHECKED;
    return state;
}

bool InsertItem(HMENU menu, size_t index, const TMenuItem& item)
{
    std::string text = DisplayText(item);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
    info.fType = item.NewColumn ? MFT_MENUBARBREAK : 0;
    info.wID = CommandOf(index);
    info.fState = ItemState(item);
    if (IsSeparator(item)) {
        info.fType |= MFT_SEPARATOR;
    } else {
        info.fMask |= MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = text.data();
        info.hbmpItem = item.Bitmap;
    }
    return ::InsertMenuItemA(menu, static_cast<UINT>(index), TRUE, &info) != FALSE;
}

} // namespace

size_t TPopupMenu::Add(TMenuItem item)
{
    items_.push_back(std::move(item));
    return items_.size() - 1;
}

void TPopupMenu::Clear() { items_.clear(); }

TMenuItem& TPopupMenu::Item(size_t index)
{
    if (index >= items_.size()) throw std::out_of_range("no menu item " + std::to_string(index));
    return items_[index];
}

TMenuHandle TPopupMenu::BuildMenu() const
{
    TMenuHandle menu(::CreatePopupMenu());
    if (!menu) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "CreatePopupMenu");
    for (size_t index = 0; index < items_.size(); ++index)
        if (!InsertItem(menu.Get(), index, items_[index]))
            throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "InsertMenuItem");
    return menu;
}

std::optional<size_t> TPopupMenu::Popup(HWND owner, POINT at)
{
    const TMenuHandle menu = BuildMenu();
    // Without the owner in front, a menu shown from the notification area would stay open when the
    // user clicks elsewhere.
    ::SetForegroundWindow(owner);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    // The system's advice for menus of background windows: a message to the owner lets the next
    // popup show properly.
    ::PostMessageA(owner, WM_NULL, 0, 0);
    if (command == 0 || command > items_.size()) return std::nullopt;

    const size_t index = command - 1;
    // A copy: the handler may change or clear this menu.
    const std::function<void()> onClick = items_[index].OnClick;
    if (onClick) onClick();
    return index;
}
