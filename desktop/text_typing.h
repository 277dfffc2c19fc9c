// The typing plan of a text: each character as its layout key with modifiers, as Alt and the keypad digits of its code, or as Unicode input (no Windows header).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/coded_keys.h"

// What typing a text asks of the keyboard layout and the ANSI code page besides the keys.
class TTextLayout : public TKeyboardLayout {
public:
    // Whether the byte starts a double-byte character of the ANSI code page.
    virtual bool IsLeadByte(char character) const = 0;
    // Whether the character's upper and lower case differ in the ANSI code page (the characters
    // Caps Lock changes).
    virtual bool IsLetter(char character) const = 0;
};

// A layout's answers, each asked of it once: typing a long text asks for the key of each distinct
// character and the scan code of each key a single time. It lives for one text, so a layout changed
// between two texts is seen.
class TTextLayoutCache final : public TTextLayout {
public:
    explicit TTextLayoutCache(const TTextLayout& layout) : layout_(layout) {}

    std::optional<TCharacterKey> KeyOfCharacter(char character) const override;
    uint16_t ScanCode(uint8_t virtualKey) const override;
    bool IsLeadByte(char character) const override;
    bool IsLetter(char character) const override;

private:
    // One answer for each value of a byte, empty until asked.
    template <typename Answer>
    using TByteAnswers = std::array<std::optional<Answer>, 256>;

    const TTextLayout& layout_;
    mutable TByteAnswers<std::optional<TCharacterKey>> keys_;
    mutable TByteAnswers<uint16_t> scanCodes_;
    mutable TByteAnswers<bool> leadBytes_;
    mutable TByteAnswers<bool> letters_;
};

// How the characters of one text are typed.
struct TTypingMode {
    // Caps Lock is on and the text is to be typed as written: Shift is inverted for letters.
    bool InvertShiftForLetters = false;
};

// One character of a text as it is typed: key events, or a double-byte character of the ANSI code
// page that goes as Unicode input (converted to UTF-16 where it is sent).
struct TTypingStep {
    size_t Length = 0;               // the bytes of the text it takes (0: nothing left to type)
    std::vector<TKeyEvent> Events;   // empty for a double-byte character
    std::string DoubleByte;          // the lead byte and the byte after it

    bool operator==(const TTypingStep&) const = default;
};

// The step of the character at the start of `rest`. A lead byte with nothing after it is no
// character: it is dropped (a step of Length 1 without events).
TTypingStep PlanCharacter(std::string_view rest, const TTextLayout& layout, TTypingMode mode);
// Every step of a text, in order.
std::vector<TTypingStep> PlanTextTyping(std::string_view text, const TTextLayout& layout, TTypingMode mode);

// Alt held over the numeric keypad digits of the code written with at least four digits ("%4.4d").
std::vector<TKeyEvent> AltNumpadEvents(uint8_t code, const TKeyboardLayout& layout);
// One UTF-16 unit as Unicode input, down and up.
std::vector<TKeyEvent> UnicodeUnitEvents(uint16_t unit);

// The largest character code the Ascii command types (a UTF-16 unit); 256 and above go as Unicode input.
inline constexpr int32_t kLargestCharacterCode = 0xFFFF;
// The events of a character code of 0 to kLargestCharacterCode: Alt and the keypad for 0-255, a
// Unicode unit above. Nothing for codes outside.
std::vector<TKeyEvent> CharacterCodeEvents(int32_t code, const TKeyboardLayout& layout);

