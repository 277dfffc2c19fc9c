// The keyboard family's pure rules: the key WaitKeyDown watches for its argument.
#include <gtest/gtest.h>

#include <string>

#include "commands/keyboard_commands.h"
#include "desktop/coded_keys.h"

namespace {

// Letters on their keys (capitals with Shift), Enter for "\r"; nothing else has a key.
class LetterLayout : public TKeyboardLayout {
public:
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        if (character >= 'a' && character <= 'z') return TCharacterKey{static_cast<uint8_t>(character - 'a' + 'A')};
        if (character >= 'A' && character <= 'Z') return TCharacterKey{static_cast<uint8_t>(character), true};
        if (character == '\r') return TCharacterKey{0x0D};
        return std::nullopt;
    }
    uint16_t ScanCode(uint8_t virtualKey) const override { return virtualKey; }
};

TEST(WaitKeyDownKey, OneCharacterIsItsKeyVkANumberAndAnythingElseNone)
{
    const LetterLayout layout;
    struct Case {
        std::string Text;
        int Expected;
    };
    const Case cases[] = {
        {"a", 'A'},
        {"A", 'A'},           // the key only, not its shift state
        {"\r", 0x0D},
        {"~", 0xFF},          // no key types it
        {"V", 'V'},           // one character before the VK rule
        {"VK13", 0x0D},
        {"vk13", 0x0D},
        {"Vk 27", 0x1B},
        {"VK", 0},
        {"VKx", 0},
        {"VK269", 0x0D},      // the low byte
        {"", 0},
        {"Enter", 0},
        {"ab", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(keyboard_commands::KeyToWaitFor(c.Text, layout), c.Expected);
    }
}

} // namespace
