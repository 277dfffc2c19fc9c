// TPopupMenu: the items built into a fresh HMENU at every popup, TrackPopupMenu returning the command, the handler run afterwards.
#include "ui/popup_menu.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

// Command ids number the items depth first (an item before those of its submenu) from 1:
// TrackPopupMenu returns 0 for "nothing chosen".
UINT CommandCount(const std::vector<TMenuItem>& items)
{
    UINT count = 0;
    for (const TMenuItem& item : items) count += 1 + CommandCount(item.Items);
    return count;
}

// The item whose command id is `command`, counting from `first`; null when none of them has it.
const TMenuItem* ItemOfCommand(const std::vector<TMenuItem>& items, UINT command, UINT first)
{
    for (const TMenuItem& item : items) {
        if (command == first) return &item;
        const UINT end = first + 1 + CommandCount(item.Items);
        if (command < end) return ItemOfCommand(item.Items, command, first + 1);
        first = end;
    }
    return nullptr;
}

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

// The index of the top item that is, or whose submenu holds, the item of an existing `command`.
size_t TopIndexOfCommand(const std::vector<TMenuItem>& items, UINT command)
{
    size_t index = 0;
    UINT end = 1 + 1 + CommandCount(items[0].Items);
    while (command >= end) end += 1 + CommandCount(items[++index].Items);
    return index;
}

void ThrowLastError(const char* call)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

TMenuHandle BuildMenuOf(const std::vector<TMenuItem>& items, UINT first);

// Inserts the item at `position`; its submenu, when it has items, goes with it.
bool InsertItem(HMENU menu, size_t position, const TMenuItem& item, UINT command)
{
    std::string text = DisplayText(item);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
    info.fType = item.NewColumn ? MFT_MENUBARBREAK : 0;
    info.wID = command;
    info.fState = ItemState(item);
    TMenuHandle submenu;
    if (!item.Items.empty()) {
        submenu = BuildMenuOf(item.Items, command + 1);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = submenu.Get();
    }
    if (IsSeparator(item)) {
        info.fType |= MFT_SEPARATOR;
    } else {
        info.fMask |= MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = text.data();
        info.hbmpItem = item.Bitmap;
    }
    if (!::InsertMenuItemA(menu, static_cast<UINT>(position), TRUE, &info)) return false;
    // The menu destroys its submenu with itself.
    submenu.Release();
    return true;
}

TMenuHandle BuildMenuOf(const std::vector<TMenuItem>& items, UINT first)
{
    TMenuHandle menu(::CreatePopupMenu());
    if (!menu) ThrowLastError("CreatePopupMenu");
    for (size_t position = 0; position < items.size(); ++position) {
        if (!InsertItem(menu.Get(), position, items[position], first)) ThrowLastError("InsertMenuItem");
        first += 1 + CommandCount(items[position].Items);
    }
    return menu;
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

TMenuHandle TPopupMenu::BuildMenu() const { return BuildMenuOf(items_, 1); }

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
    const TMenuItem* chosen = ItemOfCommand(items_, command, 1);
    if (!chosen) return std::nullopt;

    const size_t index = TopIndexOfCommand(items_, command);
    // A copy: the handler may change or clear this menu.
    const std::function<void()> onClick = chosen->OnClick;
    if (onClick) onClick();
    return index;
}
