// Tests of shortcut texts: the key and modifiers read from a text, and the one spelling it is shown in.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/shortcut_text.h"

namespace {

using namespace ShortcutModifier;

struct TShortcutCase {
    const char* Text;
    // No value means that ParseShortcut must refuse the text.
    std::optional<TShortcut> Key;
    const char* Shown;  // empty for a text that names no shortcut
};

TEST(ShortcutText, ReadsAndShowsEachForm)
{
    // Function keys have consecutive codes, 0x6F plus their number: F2 is 0x71, F4 is 0x73 and F24
    // is 0x87.
    const TShortcutCase cases[] = {
        {"Ctrl+N", TShortcut{Control, 'N'}, "Ctrl+N"},
        {"Ctrl+Alt+G", TShortcut{Control | Alt, 'G'}, "Ctrl+Alt+G"},
        {"alt+ctrl+g", TShortcut{Control | Alt, 'G'}, "Ctrl+Alt+G"},
        {"Shift+Ctrl+Alt+5", TShortcut{Control | Alt | Shift, '5'}, "Ctrl+Alt+Shift+5"},
        {"F2", TShortcut{0, 0x71}, "F2"},
        {"Ctrl+F4", TShortcut{Control, 0x73}, "Ctrl+F4"},
        {"F24", TShortcut{0, 0x87}, "F24"},
        {"Delete", TShortcut{0, 0x2E}, "Del"},
        {"Shift+pgdn", TShortcut{Shift, 0x22}, "Shift+PgDn"},
        {"", std::nullopt, ""},
        {"Ctrl+", std::nullopt, ""},
        {"Ctrl+Ctrl+N", std::nullopt, ""},
        {"N+Ctrl", std::nullopt, ""},
        {"Win+N", std::nullopt, ""},
        {"Ctrl+NN", std::nullopt, ""},
        {"F25", std::nullopt, ""},
        {"F02", std::nullopt, ""},
        {"Ctrl+#", std::nullopt, ""},
    };
    for (const TShortcutCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TShortcut> key = ParseShortcut(c.Text);
        EXPECT_EQ(key, c.Key);
        // The shown text may differ from the one read: "alt+ctrl+g" comes back as "Ctrl+Alt+G". A
        // refused text has no key to dereference, so an empty string stands in for it.
        EXPECT_EQ(key ? ShortcutText(*key) : std::string(), c.Shown);
    }
}

TEST(ShortcutText, KeyWithoutNameShowsNothing)
{
    // The modifier alone must not be shown either: the result is empty, not "Ctrl+".
    EXPECT_EQ(ShortcutText({Control, 0x90}), "");
}

} // namespace
