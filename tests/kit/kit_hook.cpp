// kolvex_kit_hook.dll: the kit's hook procedure, called in another program's thread, that copies what only that thread can read into the snapshot the kit asks for: the menu bar of a window, the items of a list box.
#include <windows.h>

#include "tests/kit/hook_snapshots.h"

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

void SnapshotMenuBar(HWND window, TMenuSnapshot& snapshot)
{
    snapshot.Count = 0;
    HMENU bar = ::GetMenu(window);
    snapshot.Written = !bar || ReadMenu(bar, 0, snapshot);
}

// The items' texts after the snapshot, as many as fit (an item with its NUL whole or not at all).
void SnapshotListBox(HWND list, TListBoxSnapshot& snapshot)
{
    char* texts = reinterpret_cast<char*>(&snapshot + 1);
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    uint32_t used = 0;
    snapshot.Count = 0;
    snapshot.Complete = 1;
    for (LRESULT index = 0; index < count; ++index) {
        const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0 || used + static_cast<uint32_t>(length) + 1 > snapshot.Capacity) {
            snapshot.Complete = 0;
            break;
        }
        const LRESULT copied = ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(texts + used));
        used += static_cast<uint32_t>(copied < 0 ? 0 : copied);
        texts[used++] = '\0';
        ++snapshot.Count;
    }
    snapshot.Used = used;
    snapshot.Written = count >= 0;
}

} // namespace

// WH_CALLWNDPROC: sees the kit's messages before the window does, and fills the snapshot they point to.
extern "C" __declspec(dllexport) LRESULT CALLBACK KolvexKitHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->lParam) {
        if (call->message == ::RegisterWindowMessageA(kReadMenuBarMessageName))
            SnapshotMenuBar(call->hwnd, *reinterpret_cast<TMenuSnapshot*>(call->lParam));
        else if (call->message == ::RegisterWindowMessageA(kReadListBoxMessageName))
            SnapshotListBox(call->hwnd, *reinterpret_cast<TListBoxSnapshot*>(call->lParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
