// Coded key strings, the held-key set and the key names of Press and Release, decoded against a fake layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/coded_keys.h"
#include "desktop/key_names.h"

namespace {

// A small layout: a-z unshifted, A-Z and "!" shifted, "\x80" with Control and Alt, "~" with all three,
// Tab for "\t", Control and Enter for "\n", Control and A for "\x01", Pause for "\x13", Control and
// Backspace for "\x7F", a key of its own for "\xFC"; "\xA7" and other bytes have no key. A key's
// scan code is its virtual key plus 0x200.
class FakeLayout : public TKeyboardLayout {
public:
    // The flags after the key are Shift, Control and Alt, in that order: "!" is the key "1" with
    // Shift, "\n" is Enter with Control alone.
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        // The virtual key of a letter is its upper-case ASCII code, so "d" and "D" both give 0x44
        // and differ only in the Shift flag.
        if (character >= 'a' && character <= 'z') return TCharacterKey{static_cast<uint8_t>(character - 'a' + 'A')};
        if (character >= 'A' && character <= 'Z') return TCharacterKey{static_cast<uint8_t>(character), true};
        if (character == ' ') return TCharacterKey{0x20};
        if (character == '!') return TCharacterKey{'1', true};
        if (character == '\x80') return TCharacterKey{'E', false, true, true};
        if (character == '~') return TCharacterKey{0xC0, true, true, true};
        if (character == '\t') return TCharacterKey{0x09};
        if (character == '\n') return TCharacterKey{0x0D, false, true};
        if (character == '\x01') return TCharacterKey{'A', false, true};
        if (character == '\x13') return TCharacterKey{0x13};
        if (character == '\x7F') return TCharacterKey{0x08, false, true};
        if (character == '\xFC') return TCharacterKey{0xBA};
        return std::nullopt;
    }
    // The offset keeps every scan code away from 0, even that of virtual key 0, which becomes
    // 0x200. Describe can so tell a layout scan code from none.
    uint16_t ScanCode(uint8_t virtualKey) const override { return static_cast<uint16_t>(virtualKey + 0x200); }
};

// "+41s" key down with the layout's scan code, "-10" key up with scan code 0, "x" extended, "'c'" a character.
std::string Describe(const std::vector<TKeyEvent>& events, const TKeyboardLayout* layout = nullptr)
{
    std::string text;
    for (const TKeyEvent& event : events) {
        if (!text.empty()) text += ' ';
        char buffer[32];
        // An event with a character is shown by that byte alone; its key, scan code and extended
        // flag are left out.
        if (event.Character) {
            std::snprintf(buffer, sizeof(buffer), "%c'%02X'", event.KeyUp ? '-' : '+',
                          static_cast<unsigned>(static_cast<uint8_t>(*event.Character)));
            text += buffer;
            continue;
        }
        std::snprintf(buffer, sizeof(buffer), "%c%02X", event.KeyUp ? '-' : '+', event.VirtualKey);
        text += buffer;
        // Scan code 0 prints nothing, which separates "+10", a modifier added for a character,
        // from "+10s", one the string itself asked for. Without a layout any other scan code is
        // written out, as in "+A0/2A".
        if (event.ScanCode != 0) {
            const bool layoutScan = layout && event.ScanCode == layout->ScanCode(event.VirtualKey);
            if (layoutScan) {
                text += 's';
            } else {
                std::snprintf(buffer, sizeof(buffer), "/%X", event.ScanCode);
                text += buffer;
            }
        }
        if (event.Extended) text += 'x';
    }
    return text;
}

// One decoder reads the whole string, because a modifier byte changes how the bytes after it are
// played. Joining the events of separate decoders would give other results.
std::string DescribeCodedString(const std::string& keys, const TKeyboardLayout& layout)
{
    TCodedKeyDecoder decoder(layout);
    std::vector<TKeyEvent> events;
    for (const char byte : keys) {
        const std::vector<TKeyEvent> ofByte = decoder.EventsOf(static_cast<uint8_t>(byte));
        events.insert(events.end(), ofByte.begin(), ofByte.end());
    }
    return Describe(events, &layout);
}

// Shows an action as "nothing", as its events or as "coded" with the bytes in hex. Coded bytes are
// shown whenever there are some, and the events only when there are none.
std::string DescribeAction(const TNamedKeyAction& action)
{
    if (action.Empty()) return "nothing";
    if (action.CodedKeys.empty()) return Describe(action.Events);
    std::string text = "coded";
    for (const char byte : action.CodedKeys) {
        char buffer[8];
        // The cast to uint8_t comes first so that a byte above 7F prints as two digits; a negative
        // char would be widened to eight and overrun what the buffer can show.
        std::snprintf(buffer, sizeof(buffer), " %02X", static_cast<unsigned>(static_cast<uint8_t>(byte)));
        text += buffer;
    }
    return text;
}

TEST(CodedKeys, EveryByteRangeDecodesToItsAction)
{
    const FakeLayout layout;
    using A = TCodedKeyAction;
    struct Case {
        // An int, so that byte values above 127 can be written as plain numbers; the cast to
        // uint8_t is made at the call.
        int Byte;
        TCodedKey Expected;
    };
    // The rows take in the ends of the ranges. Bytes 0 to 31 tap the virtual key of the same
    // number, 32 to 227 are characters looked up in the layout, and 228 to 239 are F1 to F12: 233
    // gives 0x70 + 5 = 0x75. From 250 on an even byte presses a modifier and the next odd one
    // releases it. The layout has a key for 0xFC, yet 252 is Control down, so the coded meaning
    // comes before the character.
    const Case cases[] = {
        {0, {A::TapKey, 0x00}},
        {8, {A::TapKey, 0x08}},
        {13, {A::TapKey, 0x0D}},
        {27, {A::TapKey, 0x1B}},
        {31, {A::TapKey, 0x1F}},
        {' ', {A::TypeCharacter, 0x20}},
        {'a', {A::TypeCharacter, 'A'}},
        {'A', {A::TypeCharacter, 'A', true}},
        {0x80, {A::TypeCharacter, 'E', false, true, true}},
        {'~', {A::TypeCharacter, 0xC0, true, true, true}},
        {0xA7, {A::TypeCharacter, 0, false, false, false, false}},
        {227, {A::TypeCharacter, 0, false, false, false, false}},
        {228, {A::TapKey, 0x70}},  // F1
        {233, {A::TapKey, 0x75}},
        {239, {A::TapKey, 0x7B}},  // F12
        {240, {A::TapKey, 0x24}},  // Home
        {241, {A::TapKey, 0x23}},  // End
        {242, {A::TapKey, 0x26}},  // Up
        {243, {A::TapKey, 0x28}},  // Down
        {244, {A::TapKey, 0x25}},  // Left
        {245, {A::TapKey, 0x27}},  // Right
        {246, {A::TapKey, 0x21}},  // Page Up
        {247, {A::TapKey, 0x22}},  // Page Down
        {248, {A::TapKey, 0x2D}},  // Insert
        {249, {A::TapKey, 0x2E}},  // Delete
        {250, {A::ModifierDown, 0x10}},
        {251, {A::ModifierUp, 0x10}},
        {252, {A::ModifierDown, 0x11}},
        {253, {A::ModifierUp, 0x11}},
        {254, {A::ModifierDown, 0x12}},
        {255, {A::ModifierUp, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Byte);
        EXPECT_EQ(DecodeCodedByte(static_cast<uint8_t>(c.Byte), layout), c.Expected);
    }
}

TEST(CodedKeys, StringsPlayTheirKeysWithTheNeededModifiers)
{
    const FakeLayout layout;
    struct Case {
        const char* Name;
        // A std::string because one case contains a zero byte, which would end a C string; that
        // case passes its length of 3.
        std::string Keys;
        std::string Expected;
    };
    // Literals such as "\xFE" "d" are split because a hex escape would take the following d as
    // another digit. With no modifier held, "A" brings its own Shift: "+10 +41s -41s -10". After a
    // modifier-down byte characters get no such additions. The mark is a single flag: in FA FC FB
    // Control is still down, but the one release clears the mark, so the "A" after it gets Shift
    // again.
    const Case cases[] = {
        {"empty", "", ""},
        {"virtual keys keep the layout's scan code", std::string("\x08\x09\x00", 3), "+08s -08s +09s -09s +00s -00s"},
        {"Alt held: d without extra modifiers", "\xFE" "d\xFF", "+12s +44s -44s -12s"},
        {"Alt held: a shifted letter gets no Shift", "\xFE" "D\xFF", "+12s +44s -44s -12s"},
        {"End, Enter, then text with its shift states", "\xF1\x0D" "Ab",
         "+23s -23s +0Ds -0Ds +10 +41s -41s -10 +42s -42s"},
        {"Shift held around a", "\xFA" "a\xFB", "+10s +41s -41s -10s"},
        {"releases whether or not down", "\xFB\xFD\xFF", "-10s -11s -12s"},
        {"Control and Alt for a character", "\x80", "+11 +12 +45s -45s -12 -11"},
        {"all three in order and back", "~", "+10 +11 +12 +C0s -C0s -12 -11 -10"},
        {"function and navigation keys", "\xE4\xEF\xF0\xF9", "+70s -70s +7Bs -7Bs +24s -24s +2Es -2Es"},
        {"the mark is not a count", "\xFA\xFC\xFB" "A", "+10s +11s -10s +10 +41s -41s -10"},
        {"a character no key types", "\xA7", "+'A7' -'A7'"},
        {"after the mark a missing key still types its character", "\xFA\xA7\xFB", "+10s +'A7' -'A7' -10s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DescribeCodedString(c.Keys, layout), c.Expected);
    }
}

TEST(CodedKeys, TheModifierMarkLastsOnlyForOneDecoder)
{
    const FakeLayout layout;
    TCodedKeyDecoder first(layout);
    // The returned events are dropped, as only the mark they leave in the decoder matters here.
    first.EventsOf(CodedKey::ShiftDown);
    EXPECT_TRUE(first.ModifierHeld());
    // Typing a character does not clear the mark; it is still set for the next one.
    first.EventsOf('b');
    EXPECT_TRUE(first.ModifierHeld());

    TCodedKeyDecoder next(layout);
    EXPECT_FALSE(next.ModifierHeld());
    // Shift was never released through the first decoder, but the new one starts unmarked, so "B"
    // gets its own Shift down and up.
    EXPECT_EQ(Describe(next.EventsOf('B'), &layout), "+10 +42s -42s -10");
}

TEST(HeldKeys, ReleasesWhatWentDownAndStayedDownNewestFirst)
{
    THeldKeys held;
    // The arguments are ordered for short calls: the scan code comes last here but second in
    // TKeyEvent.
    const auto note = [&](uint8_t key, bool up, bool extended = false, uint16_t scan = 0) {
        held.Note(TKeyEvent{key, scan, up, extended, {}, {}});
    };
    note(0x11, false);               // Control down
    note(0x12, false, true);         // Alt down, extended
    note(0x41, false);               // a tapped
    note(0x41, true);
    note(0xA0, false, false, 0x2A);  // left Shift down with a scan code
    note(0x00, false);               // virtual key 0, as the keypad names leave it
    note(0x11, false);               // Control again: held once
    // An event that carries a character adds nothing to the held keys, and no release for it
    // appears below.
    held.Note(TKeyEvent{0, 0, false, false, 'x', {}});
    note(0x5B, false);               // left Windows key down, then up
    note(0x5B, true);
    note(0x12, true);                // the other Alt up: the extended one stays held
    note(0x10, false, false, 0x2A);  // Shift down and up with different scan codes
    // The release has scan code 0 where the press had 2A, and still ends the hold: a key is
    // matched by virtual key and extended flag, not by scan code.
    note(0x10, true);
    EXPECT_FALSE(held.Empty());
    // Control comes first because its second press made it the newest, though it also went down
    // before all others. Then follow key 0, the left Shift with the scan code of its press, and
    // the extended Alt. The tapped keys are gone.
    EXPECT_EQ(Describe(held.TakeReleases()), "-11 -00 -A0/2A -12x");
    EXPECT_TRUE(held.Empty());
    // Taking the releases empties the set, so a second call cannot release the same keys twice.
    EXPECT_EQ(Describe(held.TakeReleases()), "");
}

TEST(KeyNames, PressSendsWhatEachNameStandsFor)
{
    struct Case {
        const char* Name;
        bool Legacy;
        const char* Expected;
    };
    // Names match in any letter case but only as a whole, so "Enter " gives nothing. F13 to F24 go
    // on from virtual key 0x70: F13 is 0x70 + 12 = 0x7C. Legacy turns the navigation keys and the
    // plain modifiers into coded bytes. Modifiers and Windows keys only go down. After "NP" comes
    // a digit added to 0x60, with "X" read as 0, then the words in a fixed order whatever the
    // name's own: ADD, DECIMAL, DIVIDE and MULTIPLY. Key 0 goes down at the end and stays down.
    const Case cases[] = {
        {"Tab", false, "coded 09"},
        {"tab", true, "coded 09"},
        {"BACKSPACE", false, "coded 08"},
        {"Enter", false, "coded 0D"},
        {"esc", false, "coded 1B"},
        {"F1", false, "coded E4"},
        {"f12", true, "coded EF"},
        {"F13", false, "+7C -7C"},
        {"F24", true, "+87 -87"},
        {"F25", false, "nothing"},
        {"F0", false, "nothing"},
        {"Home", false, "+24x -24x"},
        {"Home", true, "coded F0"},
        {"END", false, "+23x -23x"},
        {"up", false, "+26x -26x"},
        {"DOWN", false, "+28x -28x"},
        {"LEFT", false, "+25x -25x"},
        {"RIGHT", true, "coded F5"},
        {"Page Up", false, "+21x -21x"},
        {"PAGE DOWN", true, "coded F7"},
        {"INS", false, "+2Dx -2Dx"},
        {"DEL", true, "coded F9"},
        {"Shift", false, "+10"},
        {"Shift", true, "coded FA"},
        {"CTRL", false, "+11"},
        {"CTRL", true, "coded FC"},
        {"ALT", false, "+12"},
        {"ALT", true, "coded FE"},
        {"LSHIFT", false, "+A0"},
        {"LCTRL", true, "+A2"},
        {"LALT", false, "+A4"},
        {"RSHIFT", false, "+A1x"},
        {"RCTRL", false, "+A3x"},
        {"RALT", true, "+A5x"},
        {"AltGr", false, "+11 +12x"},
        {"ALTGR", true, "coded FE FC"},
        {"CAPS", false, "+14 -14"},
        {"NUM LOCK", true, "+90x -90x +00"},
        {"SCROLL LOCK", false, "+91 -91"},
        {"PRINT SCREEN", false, "+2C -2C"},
        {"LWINKEY", false, "+5B"},
        {"RWINKEY", true, "+5C"},
        {"MENUKEY", false, "+5D -5D"},
        {"NP5", false, "+65x -65x +00"},
        {"np9", true, "+69x -69x +00"},
        {"NPX", false, "+60x -60x +00"},
        {"NP ADD", false, "+6Bx -6Bx +00"},
        {"NP", false, "+00"},
        {"NP7 SUBTRACT ENTER", false, "+67x -67x +6Dx -6Dx +0Dx -0Dx +00"},
        {"NP MULTIPLY DIVIDE DECIMAL ADD", false, "+6Bx -6Bx +6Ex -6Ex +6Fx -6Fx +6Ax -6Ax +00"},
        {"Enter ", false, "nothing"},
        {" Tab", false, "nothing"},
        {"A", false, "nothing"},
        {"", false, "nothing"},
        {"NUMLOCK", false, "nothing"},
    };
    for (const Case& c : cases) {
        // Several names appear in both modes, so the trace has to tell the mode as well.
        SCOPED_TRACE(std::string(c.Name) + (c.Legacy ? " (legacy)" : ""));
        EXPECT_EQ(DescribeAction(PressKeyAction(c.Name, c.Legacy)), c.Expected);
    }
}

TEST(KeyNames, ReleaseLetsUpTheHeldKeysOnly)
{
    struct Case {
        const char* Name;
        bool Legacy;
        const char* Expected;
    };
    // Only keys that a press leaves down have a release; TAB and CAPS were already let up by their
    // press, so they give nothing. A legacy release is the press byte plus one, FA becoming FB.
    // AltGr is let up in the order it went down, Control first as events and Alt first as coded
    // bytes.
    const Case cases[] = {
        {"Shift", false, "-10"},
        {"SHIFT", true, "coded FB"},
        {"ctrl", false, "-11"},
        {"CTRL", true, "coded FD"},
        {"ALT", false, "-12"},
        {"ALT", true, "coded FF"},
        {"RSHIFT", false, "-A1x"},
        {"RCTRL", true, "-A3x"},
        {"RALT", false, "-A5x"},
        {"LSHIFT", true, "-A0"},
        {"LCTRL", false, "-A2"},
        {"LALT", false, "-A4"},
        {"ALTGR", false, "-11 -12x"},
        {"altgr", true, "coded FF FD"},
        {"LWINKEY", false, "-5B"},
        {"RWINKEY", true, "-5C"},
        {"TAB", false, "nothing"},
        {"CAPS", false, "nothing"},
        {"Shift ", false, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Legacy ? " (legacy)" : ""));
        EXPECT_EQ(DescribeAction(ReleaseKeyAction(c.Name, c.Legacy)), c.Expected);
    }
}

} // namespace
