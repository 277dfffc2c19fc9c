// Hot-key codes and shortcut texts read as modifiers and a virtual key.
#include "manager/scheduling/hot_key_codes.h"

#include <array>
#include <utility>

#include "desktop/coded_keys.h"
#include "ui/shortcut_text.h"

namespace {

// ParseShortcutText copies the modifier bits across without converting them, which holds only
// while these flags have equal values.
static_assert(ShortcutModifier::Alt == HotKeyModifier::Alt && ShortcutModifier::Control == HotKeyModifier::Control &&
                  ShortcutModifier::Shift == HotKeyModifier::Shift,
              "shortcut texts and hot keys share their modifier flags");

constexpr std::string_view kShortcutPrefix = "VK-";
constexpr std::string_view kKeypadPrefix = "NP";
constexpr std::string_view kEscapeCode = "ESCAPE";
constexpr int kLastFunctionKey = 24;

// The first character of a code stands for a pair of modifiers or a single one: '1' is Ctrl+Alt,
// '4' is Alt alone.
constexpr std::array<std::pair<char, uint32_t>, 10> kModifierCharacters = {{
    {'1', HotKeyModifier::Control | HotKeyModifier::Alt},
    {'2', HotKeyModifier::Shift | HotKeyModifier::Alt},
    {'3', HotKeyModifier::Shift | HotKeyModifier::Control},
    {'4', HotKeyModifier::Alt},
    {'5', HotKeyModifier::Control},
    {'6', HotKeyModifier::Shift},
    {'7', HotKeyModifier::Win},
    {'8', HotKeyModifier::Win | HotKeyModifier::Control},
    {'9', HotKeyModifier::Win | HotKeyModifier::Shift},
    {'X', HotKeyModifier::Win | HotKeyModifier::Alt},
}};

constexpr std::array<std::pair<char, uint8_t>, 5> kKeypadSigns = {{
    {'*', VirtualKey::Multiply},
    {'+', VirtualKey::Add},
    {'-', VirtualKey::Subtract},
    {'.', VirtualKey::Decimal},
    {'/', VirtualKey::Divide},
}};

std::optional<uint32_t> ModifiersOf(char character)
{
    for (const auto& [code, modifiers] : kModifierCharacters)
        if (code == character) return modifiers;
    return std::nullopt;
}

// "1" to "24" (no sign, no leading zero) as the function key's virtual key.
std::optional<uint8_t> FunctionKey(std::string_view number)
{
    // The text is compared with each number written out, so "05", "+5" or "25" match nothing. The
    // function keys' virtual keys follow one another: "12" gives F1 + 11, which is F12.
    for (int n = 1; n <= kLastFunctionKey; ++n)
        if (number == std::to_string(n)) return static_cast<uint8_t>(VirtualKey::F1 + n - 1);
    return std::nullopt;
}

// Takes exactly one character, so a bare "NP" or "NP12" gives no key. The digit keys are
// consecutive: '7' gives Numpad0 + 7.
std::optional<uint8_t> KeypadKey(std::string_view part)
{
    if (part.size() != 1) return std::nullopt;
    const char sign = part.front();
    if (sign >= '0' && sign <= '9') return static_cast<uint8_t>(VirtualKey::Numpad0 + (sign - '0'));
    for (const auto& [character, key] : kKeypadSigns)
        if (character == sign) return key;
    return std::nullopt;
}

std::optional<THotKey> WithoutModifiers(std::optional<uint8_t> key)
{
    if (!key) return std::nullopt;
    return THotKey{0, *key};
}

// The key part after a modifier character: one character through the layout, or "F" and a number.
std::optional<uint8_t> KeyPart(std::string_view part, const TKeyboardLayout& layout)
{
    // The length decides what an F means: "F" alone is the letter, looked up in the layout, while
    // "F5" is the function key.
    if (part.size() == 1) {
        const auto key = layout.KeyOfCharacter(part.front());
        // A virtual key of 0 names no key, so it is refused like a character the layout does not
        // have.
        if (!key || key->VirtualKey == 0) return std::nullopt;
        return key->VirtualKey;
    }
    if (part.size() >= 2 && part.front() == 'F') return FunctionKey(part.substr(1));
    return std::nullopt;
}

} // namespace

std::optional<THotKey> ParseShortcutText(std::string_view text)
{
    const auto shortcut = ParseShortcut(text);
    if (!shortcut) return std::nullopt;
    return THotKey{shortcut->Modifiers, shortcut->VirtualKey};
}

// The fixed forms (ESCAPE, VK-, NP, F and a number) are tried before the first character is read
// as a modifier. Whatever fits no form, or has an unknown key part, gives no hot key.
std::optional<THotKey> ParseHotKeyCode(std::string_view code, const TKeyboardLayout& layout)
{
    if (code.empty()) return std::nullopt;
    if (code == kEscapeCode) return THotKey{0, VirtualKey::Escape};
    if (code.starts_with(kShortcutPrefix)) return ParseShortcutText(code.substr(kShortcutPrefix.size()));
    // A lone character means Ctrl+Alt with that key: "K" is parsed again as "1K". The new code has
    // two characters, so this happens only once.
    if (code.size() == 1) return ParseHotKeyCode(std::string("1") + std::string(code), layout);
    if (code.starts_with(kKeypadPrefix)) return WithoutModifiers(KeypadKey(code.substr(kKeypadPrefix.size())));
    // "F5" is the plain function key. A lone "F" never gets here, as the one-character case above
    // has made it Ctrl+Alt+F.
    if (code.front() == 'F') return WithoutModifiers(FunctionKey(code.substr(1)));
    // For example "4F5" is Alt+F5: '4' gives Alt and "F5" the key. "XK" is Win+Alt with the key of
    // K.
    const auto modifiers = ModifiersOf(code.front());
    if (!modifiers) return std::nullopt;
    const auto key = KeyPart(code.substr(1), layout);
    if (!key) return std::nullopt;
    return THotKey{*modifiers, *key};
}
