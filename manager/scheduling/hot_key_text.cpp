// Hot-key codes as the macro list and the quick-launch menu show them.
#include "manager/scheduling/hot_key_text.h"

#include <array>
#include <utility>

#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kShortcutPrefix = "VK-";

// The modifier character a code begins with, and how it shows.
constexpr std::array<std::pair<char, std::string_view>, 10> kModifiers = {{
    {'1', "CTRL+ALT"},
    {'2', "SHIFT+ALT"},
    {'3', "CTRL+SHIFT"},
    {'4', "ALT"},
    {'5', "CTRL"},
    {'6', "SHIFT"},
    {'7', "WIN"},
    {'8', "WIN+CTRL"},
    {'9', "WIN+SHIFT"},
    {'X', "WIN+ALT"},
}};

std::string_view ModifierText(char code)
{
    for (const auto& [character, text] : kModifiers)
        if (character == code) return text;
    return {};
}

} // namespace

std::string HotKeyToText(std::string_view code)
{
    if (code.empty()) return {};
    if (code.starts_with('F') || code.starts_with('N') || code == "ESCAPE") return std::string(code);
    if (code.starts_with(kShortcutPrefix)) return UpperCase(code.substr(kShortcutPrefix.size()));
    if (code.size() == 1) return {};
    const std::string_view modifier = ModifierText(code.front());
    if (modifier.empty()) return {};
    return std::string(modifier) + "+" + std::string(code.substr(1));
}
