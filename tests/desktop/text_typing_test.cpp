// The typing plan of texts and character codes, over a small layout with a double-byte code page.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/text_typing.h"

namespace {

// a-z unshifted, A-Z shifted, digits unshifted, "!" and "%" on the digit keys with Shift, "," and
// blank keys of their own, "\xE9" (e acute) on E with Control and Alt, "\xC9" with all three, the
// sharp s "\xDF" on a key of its own (no case of its own), Tab and Enter, Control and Enter for
// "\n", Control and A for "\x01", Pause for "\x13", Control and Backspace for "\x7F"; "\xA7" and
// the rest have no key. The bytes 0x81-0x9F start double-byte characters. A key's scan code is its
// virtual key plus 0x200.
class FakeTextLayout : public TTextLayout {
public:
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        if (character >= 'a' && character <= 'z') return TCharacterKey{static_cast<uint8_t>(character - 'a' + 'A')};
        if (character >= 'A' && character <= 'Z') return TCharacterKey{static_cast<uint8_t>(character), true};
        if (character >= '0' && character <= '9') return TCharacterKey{static_cast<uint8_t>(character)};
        switch (character) {
        case '!': return TCharacterKey{'1', true};
        case '%': return TCharacterKey{'5', true};
        case ',': return TCharacterKey{0xBC};
        case ' ': return TCharacterKey{0x20};
        case '\xE9': return TCharacterKey{'E', false, true, true};
        case '\xC9': return TCharacterKey{'E', true, true, true};
        case '\xDF': return TCharacterKey{0xDB};
        case '\t': return TCharacterKey{0x09};
        case '\r': return TCharacterKey{0x0D};
        case '\n': return TCharacterKey{0x0D, false, true};
        case '\x01': return TCharacterKey{'A', false, true};
        case '\x13': return TCharacterKey{0x13};
        case '\x7F': return TCharacterKey{0x08, false, true};
        default: return std::nullopt;
        }
    }
    uint16_t ScanCode(uint8_t virtualKey) const override { return static_cast<uint16_t>(virtualKey + 0x200); }
    bool IsLeadByte(char character) const override
    {
        const auto code = static_cast<uint8_t>(character);
        return code >= 0x81 && code <= 0x9F;
    }
    bool IsLetter(char character) const override
    {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               character == '\xE9' || character == '\xC9';
    }
};

// "+41s" key down with the layout's scan code ("/1F" another), "-41s" up, "+u3042" a Unicode unit.
std::string Describe(const std::vector<TKeyEvent>& events, const TKeyboardLayout& layout)
{
    std::string text;
    for (const TKeyEvent& event : events) {
        if (!text.empty()) text += ' ';
        char buffer[32];
        const char sign = event.KeyUp ? '-' : '+';
        if (event.Unicode) {
            std::snprintf(buffer, sizeof(buffer), "%cu%04X", sign, static_cast<unsigned>(*event.Unicode));
        } else if (event.ScanCode == layout.ScanCode(event.VirtualKey)) {
            std::snprintf(buffer, sizeof(buffer), "%c%02Xs", sign, event.VirtualKey);
        } else {
            std::snprintf(buffer, sizeof(buffer), "%c%02X/%X", sign, event.VirtualKey, event.ScanCode);
        }
        text += buffer;
        if (event.Extended || event.Character) text += '?';
    }
    return text;
}

// The steps joined by " | ": key events, "U(8140)" a double-byte character, "dropped" a byte typed as nothing.
std::string DescribePlan(const std::vector<TTypingStep>& steps, const TKeyboardLayout& layout)
{
    std::string text;
    for (const TTypingStep& step : steps) {
        if (!text.empty()) text += " | ";
        if (!step.DoubleByte.empty()) {
            char buffer[16];
            std::snprintf(buffer, sizeof(buffer), "U(%02X%02X)", static_cast<uint8_t>(step.DoubleByte[0]),
                          static_cast<uint8_t>(step.DoubleByte[1]));
            text += buffer;
        } else if (step.Events.empty()) {
            text += "dropped";
        } else {
            text += Describe(step.Events, layout);
        }
    }
    return text;
}

constexpr TTypingMode kAsLayout{false};
constexpr TTypingMode kCapsInverted{true};

// Alt down, the keypad digits of a four-digit code, Alt up.
std::string AltDigits(const char* digits)
{
    std::string text = "+12s";
    for (const char* digit = digits; *digit; ++digit) {
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), " +%02Xs -%02Xs", 0x60 + (*digit - '0'), 0x60 + (*digit - '0'));
        text += buffer;
    }
    return text + " -12s";
}

TEST(TextTyping, EachCharacterGoesByItsKeyTheKeypadOrUnicode)
{
    const FakeTextLayout layout;
    const std::string shiftedA = "+10s +41s -41s -10s";
    struct Case {
        const char* Name;
        std::string Text;
        TTypingMode Mode;
        std::string Expected;
    };
    const Case cases[] = {
        {"empty", "", kAsLayout, ""},
        {"plain letters and a blank", "ab ", kAsLayout, "+41s -41s | +42s -42s | +20s -20s"},
        {"shifted letter and punctuation", "A!", kAsLayout, shiftedA + " | +10s +31s -31s -10s"},
        {"percent and comma are characters", "%,", kAsLayout, "+10s +35s -35s -10s | +BCs -BCs"},
        {"Control and Alt in order, released in reverse", "\xE9\xC9", kAsLayout,
         "+11s +12s +45s -45s -12s -11s | +11s +10s +12s +45s -45s -12s -10s -11s"},
        {"Caps Lock not corrected: the layout's shift", "aB1!\xDF", kAsLayout,
         "+41s -41s | +10s +42s -42s -10s | +31s -31s | +10s +31s -31s -10s | +DBs -DBs"},
        {"Caps Lock corrected: Shift inverted for letters only", "aB1!\xDF%", kCapsInverted,
         shiftedA + " | +42s -42s | +31s -31s | +10s +31s -31s -10s | +DBs -DBs | +10s +35s -35s -10s"},
        {"Caps Lock corrected: letters on Control and Alt too", "\xE9\xC9", kCapsInverted,
         "+11s +10s +12s +45s -45s -12s -10s -11s | +11s +12s +45s -45s -12s -11s"},
        {"a character without a key: Alt and its four digits", "\xA7", kAsLayout, AltDigits("0167")},
        {"Tab and Enter by their keys", "\t\r", kAsLayout, "+09s -09s | +0Ds -0Ds"},
        {"other control characters by the keypad, not the layout's shortcut or Pause", "\n\x01\x13\x7F",
         kAsLayout, AltDigits("0010") + " | " + AltDigits("0001") + " | " + AltDigits("0019") + " | " + AltDigits("0127")},
        {"a double-byte character is one step", std::string("\x82\xA0x", 3), kAsLayout, "U(82A0) | +58s -58s"},
        {"the byte after a lead byte is taken whatever it is", std::string("\x82\x82" "a", 3), kAsLayout,
         "U(8282) | +41s -41s"},
        {"a lead byte at the end is dropped", std::string("a\x82", 2), kAsLayout, "+41s -41s | dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DescribePlan(PlanTextTyping(c.Text, layout, c.Mode), layout), c.Expected);
    }
}

TEST(TextTyping, CharacterCodesGoByTheKeypadUpTo255AndAsUnicodeAbove)
{
    const FakeTextLayout layout;
    struct Case {
        int32_t Code;
        std::string Expected;
    };
    const Case cases[] = {
        {0, AltDigits("0000")},
        {65, AltDigits("0065")},
        {255, AltDigits("0255")},
        {256, "+u0100 -u0100"},
        {300, "+u012C -u012C"},
        {65535, "+uFFFF -uFFFF"},
        {-1, ""},
        {65536, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(Describe(CharacterCodeEvents(c.Code, layout), layout), c.Expected);
    }
}

// The fake layout counting how often each byte is asked about, question by question.
class CountingTextLayout : public FakeTextLayout {
public:
    using Counts = std::array<int, 256>;
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        ++keys[static_cast<uint8_t>(character)];
        return FakeTextLayout::KeyOfCharacter(character);
    }
    uint16_t ScanCode(uint8_t virtualKey) const override
    {
        ++scanCodes[virtualKey];
        return FakeTextLayout::ScanCode(virtualKey);
    }
    bool IsLeadByte(char character) const override
    {
        ++leadBytes[static_cast<uint8_t>(character)];
        return FakeTextLayout::IsLeadByte(character);
    }
    bool IsLetter(char character) const override
    {
        ++letters[static_cast<uint8_t>(character)];
        return FakeTextLayout::IsLetter(character);
    }

    mutable Counts keys{}, scanCodes{}, leadBytes{}, letters{};
};

TEST(TextTyping, TheLayoutCacheAnswersAsTheLayoutAskingItOncePerByte)
{
    // Every byte twice (a lead byte takes the byte after it), keys without one included, in both modes.
    std::string everyByte;
    for (int code = 0; code < 256; ++code) everyByte += static_cast<char>(code);
    const std::string text = everyByte + everyByte + "a" + everyByte;
    const FakeTextLayout layout;
    for (const TTypingMode mode : {kAsLayout, kCapsInverted}) {
        SCOPED_TRACE(mode.InvertShiftForLetters);
        const CountingTextLayout counting;
        const TTextLayoutCache cache(counting);
        EXPECT_EQ(DescribePlan(PlanTextTyping(text, cache, mode), layout),
                  DescribePlan(PlanTextTyping(text, layout, mode), layout));
        for (const CountingTextLayout::Counts* counts :
             {&counting.keys, &counting.scanCodes, &counting.leadBytes, &counting.letters})
            for (int code = 0; code < 256; ++code) EXPECT_LE((*counts)[code], 1) << "byte " << code;
    }
}

} // namespace
