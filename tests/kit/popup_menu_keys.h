// A popup menu of this process driven from a test's other thread: its items read as shown, and keys posted to its loop.
#pragma once

#include <string>

#include <windows.h>

// The class of the window that shows a popup menu.
inline constexpr char kPopupMenuClass[] = "#32768";

// A key for the menu's loop: a typed character (an access key) or a key press.
struct TMenuKey {
    UINT Message;
    WPARAM Code;
};
constexpr TMenuKey Key(char c) { return {WM_CHAR, static_cast<WPARAM>(c)}; }
inline constexpr TMenuKey kEnter{WM_KEYDOWN, VK_RETURN};
inline constexpr TMenuKey kDown{WM_KEYDOWN, VK_DOWN};
inline constexpr TMenuKey kEscape{WM_KEYDOWN, VK_ESCAPE};

// Posts the key to the menu's window and lets the menu's thread answer two round trips. Keys posted one
// after another are taken in order, but the round trips may come back before the menu has taken the key
// (its loop answers sent messages while it peeks at the key): a test that reads the menu's state after
// a key waits for that state.
inline void Press(HWND menu, const TMenuKey& key)
{
    ::PostMessageA(menu, key.Message, key.Code, 0);
    for (int round = 0; round < 2; ++round) ::SendMessageTimeoutA(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
}

// A menu's items as shown: the caption, " (off)" when disabled, " (on)" when checked, and the
// submenu's items in braces; "; " between them.
inline std::string MenuText(HMENU menu)
{
    std::string text;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char caption[128] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(position), caption, sizeof(caption), MF_BYPOSITION);
        if (!text.empty()) text += "; ";
        text += caption;
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (state & (MF_DISABLED | MF_GRAYED)) text += " (off)";
        if (state & MF_CHECKED) text += " (on)";
        if (HMENU submenu = ::GetSubMenu(menu, position)) text += " {" + MenuText(submenu) + "}";
    }
    return text;
}
