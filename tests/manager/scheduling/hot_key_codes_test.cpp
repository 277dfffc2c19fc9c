// Tests of reading hot-key codes and shortcut texts as modifiers and a virtual key.
#include <optional>

#include <gtest/gtest.h>

#include "manager/scheduling/hot_key_codes.h"

namespace {

using namespace HotKeyModifier;

// What the modifier character "1" stands for, and also what a code of one single character gets.
constexpr uint32_t kCtrlAlt = Control | Alt;

// Letters and digits as a plain US keyboard types them, "!" with Shift and 1; no other character.
class LettersAndDigits : public TKeyboardLayout {
public:
    // The second field of the result says that the character needs Shift. A character without a
    // key gives nullopt, and a code built on it is then refused, as "1#" and "#" are.
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        // The virtual key of a letter is the code of its capital, so 'a' becomes 'a' - 'a' + 'A',
        // 0x41.
        if (character >= 'a' && character <= 'z') return TCharacterKey{static_cast<uint8_t>(character - 'a' + 'A')};
        // Shift is reported here, yet "1A" must read as Ctrl+Alt+A without Shift: the modifiers
        // come from the code's first character, not from the layout.
        if (character >= 'A' && character <= 'Z') return TCharacterKey{static_cast<uint8_t>(character), true};
        if (character >= '0' && character <= '9') return TCharacterKey{static_cast<uint8_t>(character)};
        if (character == '!') return TCharacterKey{'1', true};
        return std::nullopt;
    }
    uint16_t ScanCode(uint8_t) const override { return 0; }
};

// A key of nullopt means that the text must be refused.
struct KeyCase {
    const char* text;
    std::optional<THotKey> key;
};

// The order in which the forms are tried matters. "F" alone and "1F" mean the letter, while "F1"
// and "1F1" mean a function key, and "1FA" is neither.
TEST(HotKeyCodes, ReadsEveryFormOfCode)
{
    // Function keys count up from 0x70 for F1, so F12 is 0x70 + 11 = 0x7B and F24 is 0x87; F0, F25
    // and a leading zero are refused. Keypad digits count from 0x60, so NP7 is 0x67. Modifier
    // characters are case-sensitive: "XJ" is read and "xJ" is not.
    const KeyCase cases[] = {
        {"", std::nullopt},
        // A modifier character and one character: the layout's key for it.
        {"1A", THotKey{kCtrlAlt, 'A'}},
        {"1a", THotKey{kCtrlAlt, 'A'}},
        {"1!", THotKey{kCtrlAlt, '1'}},
        {"1F", THotKey{kCtrlAlt, 'F'}},
        {"2B", THotKey{Shift | Alt, 'B'}},
        {"3C", THotKey{Shift | Control, 'C'}},
        {"4D", THotKey{Alt, 'D'}},
        {"6E", THotKey{Shift, 'E'}},
        {"7E", THotKey{Win, 'E'}},
        {"8G", THotKey{Win | Control, 'G'}},
        {"9H", THotKey{Win | Shift, 'H'}},
        {"XJ", THotKey{Win | Alt, 'J'}},
        // A modifier character and a function key.
        {"5F5", THotKey{Control, 0x74}},
        {"1F1", THotKey{kCtrlAlt, 0x70}},
        {"4F24", THotKey{Alt, 0x87}},
        {"1F25", std::nullopt},
        {"1F0", std::nullopt},
        {"1FA", std::nullopt},
        // Function keys, keypad keys and Escape without modifiers.
        {"F12", THotKey{0, 0x7B}},
        {"F1", THotKey{0, 0x70}},
        {"F24", THotKey{0, 0x87}},
        {"F25", std::nullopt},
        {"F01", std::nullopt},
        {"NP7", THotKey{0, 0x67}},
        {"NP0", THotKey{0, 0x60}},
        {"NP*", THotKey{0, 0x6A}},
        {"NP+", THotKey{0, 0x6B}},
        {"NP-", THotKey{0, 0x6D}},
        {"NP.", THotKey{0, 0x6E}},
        {"NP/", THotKey{0, 0x6F}},
        {"NP", std::nullopt},
        {"NP77", std::nullopt},
        {"NPX", std::nullopt},
        {"ESCAPE", THotKey{0, 0x1B}},
        {"ESC", std::nullopt},
        // Shortcut texts.
        {"VK-Ctrl+Shift+K", THotKey{Control | Shift, 'K'}},
        {"VK-Ctrl+Alt+A", THotKey{kCtrlAlt, 'A'}},
        {"VK-F7", THotKey{0, 0x76}},
        {"VK-", std::nullopt},
        // One character: Ctrl+Alt and that character.
        {"A", THotKey{kCtrlAlt, 'A'}},
        {"F", THotKey{kCtrlAlt, 'F'}},
        {"7", THotKey{kCtrlAlt, '7'}},
        // A key part with no virtual key, and codes of no form.
        {"1#", std::nullopt},
        {"#", std::nullopt},
        {"0A", std::nullopt},
        {"xJ", std::nullopt},
        {"6HOME", std::nullopt},
        {"AB", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The code is read through the layout, so the results for single characters hold for this
        // fake keyboard.
        EXPECT_EQ(ParseHotKeyCode(c.text, LettersAndDigits{}), c.key);
    }
}

// These texts have their own key names: "Esc" is read here and "Escape" is not, while a code says
// "ESCAPE".
TEST(HotKeyCodes, ReadsShortcutTexts)
{
    // Modifiers may come in any order and in small letters, but not twice, and a modifier without
    // a key is refused. There is no name for the Windows key, so "Win+A" is refused although the
    // code "7E" can express such a key.
    const KeyCase cases[] = {
        {"Shift+Esc", THotKey{Shift, 0x1B}},
        {"Pause", THotKey{0, 0x13}},
        {"Ctrl+Shift+K", THotKey{Control | Shift, 'K'}},
        {"Shift+Ctrl+K", THotKey{Control | Shift, 'K'}},
        {"Ctrl+Alt+Shift+F12", THotKey{Control | Alt | Shift, 0x7B}},
        {"ctrl+q", THotKey{Control, 'Q'}},
        {"Alt+5", THotKey{Alt, '5'}},
        {"Enter", THotKey{0, 0x0D}},
        {"Tab", THotKey{0, 0x09}},
        {"Space", THotKey{0, 0x20}},
        {"BkSp", THotKey{0, 0x08}},
        {"Ins", THotKey{0, 0x2D}},
        {"Del", THotKey{0, 0x2E}},
        {"Home", THotKey{0, 0x24}},
        {"End", THotKey{0, 0x23}},
        {"PgUp", THotKey{0, 0x21}},
        {"PgDn", THotKey{0, 0x22}},
        {"Left", THotKey{0, 0x25}},
        {"Up", THotKey{0, 0x26}},
        {"Right", THotKey{0, 0x27}},
        {"Down", THotKey{0, 0x28}},
        {"F1", THotKey{0, 0x70}},
        {"F24", THotKey{0, 0x87}},
        {"Shift+F", THotKey{Shift, 'F'}},
        {"", std::nullopt},
        {"Shift+", std::nullopt},
        {"Ctrl+Ctrl+A", std::nullopt},
        {"Shift+Escape", std::nullopt},
        {"Win+A", std::nullopt},
        {"F25", std::nullopt},
        {"#", std::nullopt},
        {"Ctrl+AB", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No layout is passed: letters and digits stand for their own virtual keys here, and "#"
        // has none.
        EXPECT_EQ(ParseShortcutText(c.text), c.key);
    }
}

} // namespace
