// Shortcut texts ("Ctrl+N", "Ctrl+Alt+G", "F2") read as held modifiers and a virtual key, and written back in one spelling (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Modifier flags of a shortcut, with the values the system's hot-key registration takes.
namespace ShortcutModifier {
inline constexpr uint32_t Alt = 0x0001;
inline constexpr uint32_t Control = 0x0002;
inline constexpr uint32_t Shift = 0x0004;
} // namespace ShortcutModifier

// A key combination: the modifiers held and the virtual key pressed (never 0).
struct TShortcut {
    uint32_t Modifiers = 0;
    uint8_t VirtualKey = 0;

    bool operator==(const TShortcut&) const = default;
};

// Any of "Ctrl+", "Alt+" and "Shift+" (in any order, each once, letter case ignored) before one key
// name: a letter or digit, "F1" to "F24", "Esc", "Enter", "Tab", "Space", "BkSp", "Pause", "Ins",
// "Del" (or "Delete"), "Home", "End", "PgUp", "PgDn", "Left", "Up", "Right", "Down". Nothing for an
// empty text or one whose key is not named so.
std::optional<TShortcut> ParseShortcut(std::string_view text);

// The shortcut as menus show it: "Ctrl+", "Alt+", "Shift+" in that order before the key's name (a
// letter upper-cased); empty for a key without a name.
std::string ShortcutText(const TShortcut& shortcut);
