// Tests of the display text of hot-key codes.
#include <string>

#include <gtest/gtest.h>

#include "manager/scheduling/hot_key_text.h"

namespace {

// An empty result means that the code has no text to show. That includes "A", although it does
// stand for a key.
TEST(HotKeyText, ShowsEachFormOfCode)
{
    struct Case {
        const char* code;
        const char* text;
    };
    // The key part is shown as it stands: "6HOME" gives "SHIFT+HOME" even though reading that code
    // as a key fails. Shortcut texts lose "VK-" and come out in capitals.
    const Case cases[] = {
        {"", ""},
        {"F12", "F12"},
        {"F", "F"},
        {"NP7", "NP7"},
        {"ESCAPE", "ESCAPE"},
        {"ESC", ""},
        {"VK-Ctrl+Shift+K", "CTRL+SHIFT+K"},
        {"VK-", ""},
        {"A", ""},
        {"1", ""},
        {"1A", "CTRL+ALT+A"},
        {"2B", "SHIFT+ALT+B"},
        {"3C", "CTRL+SHIFT+C"},
        {"4D", "ALT+D"},
        {"5F5", "CTRL+F5"},
        {"6HOME", "SHIFT+HOME"},
        {"7E", "WIN+E"},
        {"8G", "WIN+CTRL+G"},
        {"9H", "WIN+SHIFT+H"},
        {"XJ", "WIN+ALT+J"},
        {"xJ", ""},
        {"0A", ""},
        {"AB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(HotKeyToText(c.code), c.text);
    }
}

} // namespace
