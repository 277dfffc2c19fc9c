// What both kinds of combo box share: the room of the dropped list, and the items' texts read from the control.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

// The box's bounds with room for the dropped list below it: about eight items.
inline RECT WithDroppedList(const RECT& bounds)
{
    constexpr int kDroppedListHeight = 8 * 16;
    return {bounds.left, bounds.top, bounds.right, bounds.top + 24 + kDroppedListHeight};
}

inline std::string ComboItemText(HWND combo, int index)
{
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

inline std::vector<std::string> ComboItemTexts(HWND combo)
{
    std::vector<std::string> items;
    const auto count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ComboItemText(combo, i));
    return items;
}
