// Hot-key codes of macro records and the shortcut texts of the program keys, read as modifiers and a virtual key (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "desktop/coded_keys.h"

// Modifier flags of a hot key, with the values the system's hot-key registration takes.
namespace HotKeyModifier {
inline constexpr uint32_t Alt = 0x0001;
inline constexpr uint32_t Control = 0x0002;
inline constexpr uint32_t Shift = 0x0004;
inline constexpr uint32_t Win = 0x0008;
} // namespace HotKeyModifier

// A key combination: the modifiers held and the virtual key pressed (never 0).
struct THotKey {
    uint32_t Modifiers = 0;
    uint8_t VirtualKey = 0;

    bool operator==(const THotKey&) const = default;
};

// The key of a hot-key code in any of its forms: a modifier character and one character or a function
// key ("1A", "5F5"), a function key ("F12"), a keypad key ("NP7", "NP*"), "ESCAPE", "VK-" and a
// shortcut text, or one character (read as "1" and that character). The key of one character is the one
// `layout` types it with, its shift state ignored. Nothing for an empty code, a code
// of no form, and a key part that has no virtual key.
std::optional<THotKey> ParseHotKeyCode(std::string_view code, const TKeyboardLayout& layout);

// A shortcut text such as "Shift+Esc" or "Ctrl+Shift+K", read as menus and tool bars read theirs
// (ParseShortcut): nothing for an empty text or one whose key has no name.
std::optional<THotKey> ParseShortcutText(std::string_view text);
