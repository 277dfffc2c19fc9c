// TPopupMenu: a list of items shown as a Win32 popup menu at a screen point, the chosen item's handler run once the menu has closed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

// Every member has a default, so that an item can name only what it sets ({.Caption = "E&xit", ...}).
struct TMenuItem {
    std::string Caption{};          // "&" marks the access key; "-" is a separator
    std::string ShortcutText{};     // shown right-aligned after a tab; empty for none
    std::function<void()> OnClick{};
    bool Enabled = true;
    bool Checked = false;
    bool NewColumn = false;         // starts a new column (MFT_MENUBARBREAK)
    HBITMAP Bitmap = nullptr;       // not owned; shown beside the caption
    std::vector<TMenuItem> Items{}; // the items of its submenu: an item with any opens one
};

class TPopupMenu {
public:
    // Items are addressed by the index they were added at.
    size_t Add(TMenuItem item);
    void Clear();
    size_t Count() const { return items_.size(); }
    TMenuItem& Item(size_t index);  // changes take effect at the next Popup

    // Shows the menu at the screen point for `owner` (brought to the front first, as tray menus need),
    // waits for the choice and runs its OnClick after the menu has closed; returns the chosen index
    // (for an item of a submenu, the index of the item that opens it), nothing when the menu was
    // dismissed.
    std::optional<size_t> Popup(HWND owner, POINT at);

private:
    TMenuHandle BuildMenu() const;

    std::vector<TMenuItem> items_;
};
