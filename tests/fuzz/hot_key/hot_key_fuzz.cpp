// Hot-key codes of macro records and the shortcut texts of the program keys. A shortcut read is written in its
// one spelling, which reads as the same key, also as a "VK-" code; a code read names a key, shows as a text,
// and its key written as a shortcut reads back as the same key; the hot-key table registers a macro's code
// exactly when it reads.
#include <optional>
#include <string>
#include <string_view>

#include "manager/scheduling/hot_key_codes.h"
#include "manager/scheduling/hot_key_table.h"
#include "manager/scheduling/hot_key_text.h"
#include "manager/library/macro_table.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/shortcut_text.h"

namespace {

constexpr uint32_t kAllModifiers =
    HotKeyModifier::Alt | HotKeyModifier::Control | HotKeyModifier::Shift | HotKeyModifier::Win;
constexpr uint32_t kShortcutModifiers = ShortcutModifier::Alt | ShortcutModifier::Control | ShortcutModifier::Shift;
constexpr uint16_t kHotKeyId = 7;

// A plain US keyboard: letters (capitals with Shift), digits, and a few signs with and without Shift.
class UsLayout final : public TKeyboardLayout {
public:
    std::optional<TCharacterKey> KeyOfCharacter(char c) const override
    {
        if (c >= 'a' && c <= 'z') return TCharacterKey{static_cast<uint8_t>(c - 'a' + 'A')};
        if (c >= 'A' && c <= 'Z') return TCharacterKey{static_cast<uint8_t>(c), true};
        if (c >= '0' && c <= '9') return TCharacterKey{static_cast<uint8_t>(c)};
        switch (c) {
        case ' ': return TCharacterKey{0x20};
        case '!': return TCharacterKey{'1', true};
        case '-': return TCharacterKey{0xBD};
        case '=': return TCharacterKey{0xBB};
        case '+': return TCharacterKey{0xBB, true};
        case ',': return TCharacterKey{0xBC};
        case '.': return TCharacterKey{0xBE};
        case '/': return TCharacterKey{0xBF};
        default: return std::nullopt;
        }
    }
    uint16_t ScanCode(uint8_t) const override { return 0; }
};

THotKey AsHotKey(const TShortcut& shortcut) { return {shortcut.Modifiers, shortcut.VirtualKey}; }

void CheckShortcut(std::string_view text, const TKeyboardLayout& layout)
{
    const std::optional<TShortcut> shortcut = ParseShortcut(text);
    const std::optional<THotKey> key = ParseShortcutText(text);
    FuzzCheck(key.has_value() == shortcut.has_value(), "a shortcut text reads alike as a hot key");
    if (!shortcut) return;
    FuzzCheck(shortcut->VirtualKey != 0 && (shortcut->Modifiers & ~kShortcutModifiers) == 0,
              "a shortcut is a key and the modifiers it can name");
    FuzzCheck(*key == AsHotKey(*shortcut), "a shortcut text gives the same key as a hot key");
    const std::string written = ShortcutText(*shortcut);
    FuzzCheck(!written.empty(), "a shortcut read has a text");
    FuzzCheck(ParseShortcut(written) == shortcut, "a shortcut written reads back the same");
    FuzzCheck(ParseHotKeyCode("VK-" + std::string(text), layout) == key, "a shortcut text is a hot-key code");
}

void CheckCode(std::string_view code, const TKeyboardLayout& layout)
{
    const std::optional<THotKey> key = ParseHotKeyCode(code, layout);
    if (!key) return;
    FuzzCheck(key->VirtualKey != 0 && (key->Modifiers & ~kAllModifiers) == 0, "a code names a key and modifiers");
    if (code.size() == 1)
        FuzzCheck(ParseHotKeyCode("1" + std::string(code), layout) == key, "one character is Ctrl+Alt and it");
    else
        FuzzCheck(!HotKeyToText(code).empty(), "a code that reads shows as a text");
    if ((key->Modifiers & ~kShortcutModifiers) != 0) return;
    const std::string written = ShortcutText(TShortcut{key->Modifiers, key->VirtualKey});
    if (!written.empty()) FuzzCheck(ParseHotKeyCode("VK-" + written, layout) == key, "a key written as a shortcut reads back");
}

// A macro holding the code: the table registers it when the code reads, under the code's id.
void CheckTable(std::string_view code, const TKeyboardLayout& layout)
{
    if (code.find_first_of(":\r\n") != std::string_view::npos) return;  // no field of a record holds these
    TSchedFields record;
    record.Name = "Holder";
    record.HotKey = code;
    TMacroTable macros;
    macros.AppendRecord(record);
    THotKeyTable table;
    table.Build(macros, layout, [](const std::string&) { return kHotKeyId; });
    const std::optional<THotKey> key = ParseHotKeyCode(code, layout);
    FuzzCheck(table.Entries().size() == (key ? 1u : 0u), "a macro's code is registered when it reads");
    if (key) FuzzCheck(table.Find(kHotKeyId, macros)->Key == *key, "the registered key runs its macro");
    FuzzCheck(IsHotKeyAvailable(macros, code, "Holder"), "a macro's own code is available to it");
    FuzzCheck(code.empty() || !IsHotKeyAvailable(macros, code, "Other"), "a code taken is not available");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    const UsLayout layout;
    CheckShortcut(text, layout);
    CheckCode(text, layout);
    CheckTable(text, layout);
    return 0;
}
