// kolvex_menu_hook.dll: the kit's hook procedure, called in another program's thread, that copies the menu bar of a window into the snapshot the kit asks for.
#include <windows.h>

#include "tests/kit/menu_snapshot.h"

namespace {

// The item at `position` of `menu` as one entry; false when the menu has no such item.
bool ReadItem(HMENU menu, UINT position, uint32_t level, TMenuSnapshotEntry& entry, HMENU& submenu)
{
    entry = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = entry.Caption;
    info.cch = kMenuCaptionBytes;
    if (!::GetMenuItemInfoA(menu, position, TRUE, &info)) return false;
    entry.Caption[kMenuCaptionBytes - 1] = '\0';
    entry.Level = level;
    entry.Id = info.wID;
    entry.State = info.fState;
    entry.Type = info.fType;
    entry.HasSubmenu = info.hSubMenu != nullptr;
    submenu = info.hSubMenu;
    return true;
}

// Appends the items of `menu` at `level`, and those of a menu bar's menus after each menu; false
// when an item cannot be read or the snapshot is full.
bool ReadMenu(HMENU menu, uint32_t level, TMenuSnapshot& snapshot)
{
    const int count = ::GetMenuItemCount(menu);
    if (count < 0) return false;
    for (int position = 0; position < count; ++position) {
        if (snapshot.Count == kMostMenuEntries) return false;
        HMENU submenu = nullptr;
        if (!ReadItem(menu, static_cast<UINT>(position), level, snapshot.Entries[snapshot.Count++], submenu)) return false;
        if (level == 0 && submenu && !ReadMenu(submenu, 1, snapshot)) return false;
    }
    return true;
}

} // namespace

// WH_CALLWNDPROC: sees the kit's message before the window does, and fills the snapshot it points to.
extern "C" __declspec(dllexport) LRESULT CALLBACK KolvexMenuHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->message == ::RegisterWindowMessageA(kReadMenuBarMessageName) && call->lParam) {
        auto& snapshot = *reinterpret_cast<TMenuSnapshot*>(call->lParam);
        snapshot.Count = 0;
        HMENU bar = ::GetMenu(call->hwnd);
        snapshot.Written = !bar || ReadMenu(bar, 0, snapshot);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
