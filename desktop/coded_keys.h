// Coded key strings and text characters as key events, and the set of keys put down and not yet released (no Windows header).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The system's virtual-key codes that the key commands name.
namespace VirtualKey {
inline constexpr uint8_t None = 0x00;
inline constexpr uint8_t Back = 0x08;
inline constexpr uint8_t Tab = 0x09;
inline constexpr uint8_t Return = 0x0D;
inline constexpr uint8_t Shift = 0x10;
inline constexpr uint8_t Control = 0x11;
inline constexpr uint8_t Menu = 0x12;
inline constexpr uint8_t Capital = 0x14;
inline constexpr uint8_t Escape = 0x1B;
inline constexpr uint8_t Prior = 0x21;
inline constexpr uint8_t Next = 0x22;
inline constexpr uint8_t End = 0x23;
inline constexpr uint8_t Home = 0x24;
inline constexpr uint8_t Left = 0x25;
inline constexpr uint8_t Up = 0x26;
inline constexpr uint8_t Right = 0x27;
inline constexpr uint8_t Down = 0x28;
inline constexpr uint8_t Snapshot = 0x2C;
inline constexpr uint8_t Insert = 0x2D;
inline constexpr uint8_t Delete = 0x2E;
inline constexpr uint8_t LeftWin = 0x5B;
inline constexpr uint8_t RightWin = 0x5C;
inline constexpr uint8_t Apps = 0x5D;
inline constexpr uint8_t Numpad0 = 0x60;
inline constexpr uint8_t Multiply = 0x6A;
inline constexpr uint8_t Add = 0x6B;
inline constexpr uint8_t Subtract = 0x6D;
inline constexpr uint8_t Decimal = 0x6E;
inline constexpr uint8_t Divide = 0x6F;
inline constexpr uint8_t F1 = 0x70;
inline constexpr uint8_t F13 = 0x7C;
inline constexpr uint8_t NumLock = 0x90;
inline constexpr uint8_t Scroll = 0x91;
inline constexpr uint8_t LeftShift = 0xA0;
inline constexpr uint8_t RightShift = 0xA1;
inline constexpr uint8_t LeftControl = 0xA2;
inline constexpr uint8_t RightControl = 0xA3;
inline constexpr uint8_t LeftMenu = 0xA4;
inline constexpr uint8_t RightMenu = 0xA5;
} // namespace VirtualKey

// The bytes of a coded key string that are not plain virtual keys or characters.
namespace CodedKey {
inline constexpr uint8_t FirstCharacter = 32;
inline constexpr uint8_t LastCharacter = 227;
inline constexpr uint8_t F1 = 228;
inline constexpr uint8_t F12 = 239;
inline constexpr uint8_t Home = 240;
inline constexpr uint8_t Delete = 249;
inline constexpr uint8_t ShiftDown = 250;
inline constexpr uint8_t ShiftUp = 251;
inline constexpr uint8_t ControlDown = 252;
inline constexpr uint8_t ControlUp = 253;
inline constexpr uint8_t AltDown = 254;
inline constexpr uint8_t AltUp = 255;
// The keys of the bytes Home to Delete, in byte order.
inline constexpr std::array<uint8_t, 10> NavigationKeys = {
    VirtualKey::Home,  VirtualKey::End,   VirtualKey::Up,   VirtualKey::Down,   VirtualKey::Left,
    VirtualKey::Right, VirtualKey::Prior, VirtualKey::Next, VirtualKey::Insert, VirtualKey::Delete,
};
} // namespace CodedKey

// One keyboard event: a key going down or up, or (with Character or Unicode set) a character typed without a key.
struct TKeyEvent {
    uint8_t VirtualKey = 0;
    uint16_t ScanCode = 0;
    bool KeyUp = false;
    bool Extended = false;
    std::optional<char> Character;   // a character of the ANSI code page; VirtualKey and ScanCode are 0
    std::optional<uint16_t> Unicode; // a UTF-16 unit; VirtualKey and ScanCode are 0

    bool operator==(const TKeyEvent&) const = default;
};

// The keyboard layout's answers that decoding needs.
class TKeyboardLayout {
public:
    virtual ~TKeyboardLayout() = default;
    // The key that types a character and the shift state it needs, or nothing when no key types it.
    struct TCharacterKey {
        uint8_t VirtualKey = 0;
        bool Shift = false;
        bool Control = false;
        bool Alt = false;
    };
    virtual std::optional<TCharacterKey> KeyOfCharacter(char character) const = 0;
    virtual uint16_t ScanCode(uint8_t virtualKey) const = 0;
};

enum class TCodedKeyAction : uint8_t {
    TapKey,        // a virtual key, function key or navigation key
    TypeCharacter, // a character through the layout's key and shift state
    ModifierDown,
    ModifierUp,
};

// What one byte of a coded key string stands for (the modifiers a character needs are the layout's).
struct TCodedKey {
    TCodedKeyAction Action = TCodedKeyAction::TapKey;
    uint8_t VirtualKey = 0;
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
    bool HasKey = true;  // false: a character that no key of the layout types

    bool operator==(const TCodedKey&) const = default;
};

TCodedKey DecodeCodedByte(uint8_t byte, const TKeyboardLayout& layout);

// Decodes a coded key string byte by byte; the modifier-held mark lasts for the rest of the string.
class TCodedKeyDecoder {
public:
    explicit TCodedKeyDecoder(const TKeyboardLayout& layout) : layout_(layout) {}

    // The events of one byte, in the order they are sent.
    std::vector<TKeyEvent> EventsOf(uint8_t byte);
    bool ModifierHeld() const { return modifierHeld_; }

private:
    const TKeyboardLayout& layout_;
    bool modifierHeld_ = false;
};

// The keys that events put down and did not release, oldest first. A key is a virtual key with its
// extended flag: the generic Alt going up does not release the right Alt.
class THeldKeys {
public:
    void Note(const TKeyEvent& event);
    // The key-up events that release every held key, newest first; the set is empty afterwards.
    std::vector<TKeyEvent> TakeReleases();
    bool Empty() const { return down_.empty(); }

private:
    std::vector<TKeyEvent> down_;
};
