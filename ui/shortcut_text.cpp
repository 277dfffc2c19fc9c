// Shortcut texts: the modifier prefixes, the names of the keys that are not letters, digits or function keys, and the two directions between them.
#include "ui/shortcut_text.h"

#include <array>
#include <utility>

namespace {

constexpr uint8_t kFirstFunctionKey = 0x70;
// Both the number of function keys and the last one's number: F24 is 0x70 + 24 - 1 = 0x87.
constexpr int kLastFunctionKey = 24;

struct TModifierName {
    uint32_t Flag;
    std::string_view Prefix;
};

// In the order the shown text writes them.
constexpr std::array<TModifierName, 3> kModifierNames = {{
    {ShortcutModifier::Control, "Ctrl+"},
    {ShortcutModifier::Alt, "Alt+"},
    {ShortcutModifier::Shift, "Shift+"},
}};

// The first name of a key is the one shown.
constexpr std::array<std::pair<std::string_view, uint8_t>, 17> kKeyNames = {{
    {"BkSp", 0x08},
    {"Tab", 0x09},
    {"Enter", 0x0D},
    {"Pause", 0x13},
    {"Esc", 0x1B},
    {"Space", 0x20},
    {"PgUp", 0x21},
    {"PgDn", 0x22},
    {"End", 0x23},
    {"Home", 0x24},
    {"Left", 0x25},
    {"Up", 0x26},
    {"Right", 0x27},
    {"Down", 0x28},
    {"Ins", 0x2D},
    {"Del", 0x2E},
    {"Delete", 0x2E},
}};

// Works on ASCII letters alone, whatever the locale; other characters come back unchanged.
char UpperCharacter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperCharacter(a[i]) != UpperCharacter(b[i])) return false;
    return true;
}

// Accepts upper case only, because KeyName passes virtual keys through it: 0x70 is 'p' as a
// character but F1 as a key.
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "1" to "24" (no sign, no leading zero) as the function key's virtual key.
std::optional<uint8_t> FunctionKey(std::string_view number)
{
    // Comparing with the number as written refuses "", "01" and "25" without any parsing; "12"
    // gives 0x70 + 12 - 1 = 0x7B.
    for (int n = 1; n <= kLastFunctionKey; ++n)
        if (number == std::to_string(n)) return static_cast<uint8_t>(kFirstFunctionKey + n - 1);
    return std::nullopt;
}

// Needs a name that is not empty, since it reads the first character; ParseShortcut checks that
// before the call.
std::optional<uint8_t> NamedKey(std::string_view name)
{
    if (name.size() == 1) {
        // The virtual keys of letters and digits equal their upper-case ASCII codes, so "n" gives
        // 0x4E.
        const char key = UpperCharacter(name.front());
        if (IsLetterOrDigit(key)) return static_cast<uint8_t>(key);
        return std::nullopt;
    }
    if (UpperCharacter(name.front()) == 'F') {
        if (const auto key = FunctionKey(name.substr(1))) return key;
    }
    for (const auto& [keyName, key] : kKeyNames)
        if (SameLetters(keyName, name)) return key;
    return std::nullopt;
}

// Takes the modifier prefixes off the front of `text`; nothing when one comes twice.
std::optional<uint32_t> TakeModifiers(std::string_view& text)
{
    uint32_t modifiers = 0;
    // One pass tries the prefixes in table order, so another order takes several: for
    // "Shift+Ctrl+N" the first pass takes "Shift+", the second "Ctrl+", and the third finds
    // nothing and ends the loop.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [flag, prefix] : kModifierNames) {
            if (text.size() < prefix.size() || !SameLetters(text.substr(0, prefix.size()), prefix)) continue;
            if ((modifiers & flag) != 0) return std::nullopt;
            modifiers |= flag;
            // Shortens the caller's view, so that what is left after the loop is the key's name.
            text.remove_prefix(prefix.size());
            found = true;
        }
    }
    return modifiers;
}

std::string KeyName(uint8_t key)
{
    if (IsLetterOrDigit(static_cast<char>(key))) return std::string(1, static_cast<char>(key));
    // The upper bound is exclusive: 0x87 is still F24, 0x88 is not a function key.
    if (key >= kFirstFunctionKey && key < kFirstFunctionKey + kLastFunctionKey)
        return "F" + std::to_string(key - kFirstFunctionKey + 1);
    for (const auto& [name, named] : kKeyNames)
        if (named == key) return std::string(name);
    return {};
}

} // namespace

std::optional<TShortcut> ParseShortcut(std::string_view text)
{
    const auto modifiers = TakeModifiers(text);
    // A text of modifiers alone, such as "Ctrl+", is empty by now and is refused here.
    if (!modifiers || text.empty()) return std::nullopt;
    const auto key = NamedKey(text);
    if (!key) return std::nullopt;
    return TShortcut{*modifiers, *key};
}

std::string ShortcutText(const TShortcut& shortcut)
{
    std::string name = KeyName(shortcut.VirtualKey);
    // Without this a key that has no name would come out as bare prefixes such as "Ctrl+".
    if (name.empty()) return {};
    std::string text;
    for (const auto& [flag, prefix] : kModifierNames)
        if ((shortcut.Modifiers & flag) != 0) text += prefix;
    return text + name;
}
