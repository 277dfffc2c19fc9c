// Decoding of coded key strings into key events, and the held-key set.
#include "desktop/coded_keys.h"

#include <algorithm>

namespace {

// Shift, Control, Alt for the bytes 250-251, 252-253, 254-255.
uint8_t ModifierOfByte(uint8_t byte)
{
    // Each modifier owns two neighbouring bytes, so halving the offset from 250 drops the down/up
    // difference: 252 and 253 give 2/2 and 3/2, both 1, which is Control. Bytes below 250 must be
    // sorted out before the call.
    switch ((byte - CodedKey::ShiftDown) / 2) {
    case 0: return VirtualKey::Shift;
    case 1: return VirtualKey::Control;
    default: return VirtualKey::Menu;
    }
}

TCodedKey Tap(uint8_t virtualKey) { return {TCodedKeyAction::TapKey, virtualKey}; }

TCodedKey CharacterKey(char character, const TKeyboardLayout& layout)
{
    const auto key = layout.KeyOfCharacter(character);
    // The last false is HasKey, which sends EventsOf down its keyless path; the key code 0 only
    // fills the place.
    if (!key) return {TCodedKeyAction::TypeCharacter, 0, false, false, false, false};
    return {TCodedKeyAction::TypeCharacter, key->VirtualKey, key->Shift, key->Control, key->Alt, true};
}

TKeyEvent KeyEvent(uint8_t virtualKey, uint16_t scanCode, bool up) { return {virtualKey, scanCode, up, false, {}, {}}; }

} // namespace

TCodedKey DecodeCodedByte(uint8_t byte, const TKeyboardLayout& layout)
{
    // The tests run upwards, so each relies on the ones before it having taken the lower bytes.
    // Byte 231 reaches the function keys as 231 - 228 + 0x70 = 0x73, and byte 245 takes entry 5 of
    // the navigation table, Right.
    if (byte < CodedKey::FirstCharacter) return Tap(byte);
    if (byte <= CodedKey::LastCharacter) return CharacterKey(static_cast<char>(byte), layout);
    if (byte <= CodedKey::F12) return Tap(static_cast<uint8_t>(byte - CodedKey::F1 + VirtualKey::F1));
    if (byte <= CodedKey::Delete) return Tap(CodedKey::NavigationKeys[byte - CodedKey::Home]);
    const bool down = (byte - CodedKey::ShiftDown) % 2 == 0;
    return {down ? TCodedKeyAction::ModifierDown : TCodedKeyAction::ModifierUp, ModifierOfByte(byte)};
}

std::vector<TKeyEvent> TCodedKeyDecoder::EventsOf(uint8_t byte)
{
    const TCodedKey key = DecodeCodedByte(byte, layout_);
    if (key.Action == TCodedKeyAction::ModifierDown || key.Action == TCodedKeyAction::ModifierUp) {
        const bool up = key.Action == TCodedKeyAction::ModifierUp;
        modifierHeld_ = !up;
        return {KeyEvent(key.VirtualKey, layout_.ScanCode(key.VirtualKey), up)};
    }
    // HasKey is false only for characters, so the byte itself is the character to send, as a down
    // and an up event without a key.
    if (!key.HasKey) {
        const char character = static_cast<char>(byte);
        return {TKeyEvent{0, 0, false, false, character, {}}, TKeyEvent{0, 0, true, false, character, {}}};
    }
    // While the string itself holds a modifier, the character's own modifiers are left out and
    // just its key is tapped.
    const bool addModifiers = !modifierHeld_;
    std::vector<TKeyEvent> events;
    // Modifiers go down before the key and come up after it in reverse order, so a character
    // needing Shift gives four events: Shift down, key down, key up, Shift up. Tapped keys carry
    // no modifier flags and give two.
    if (addModifiers && key.Shift) events.push_back(KeyEvent(VirtualKey::Shift, 0, false));
    if (addModifiers && key.Control) events.push_back(KeyEvent(VirtualKey::Control, 0, false));
    if (addModifiers && key.Alt) events.push_back(KeyEvent(VirtualKey::Menu, 0, false));
    const uint16_t scanCode = layout_.ScanCode(key.VirtualKey);
    events.push_back(KeyEvent(key.VirtualKey, scanCode, false));
    events.push_back(KeyEvent(key.VirtualKey, scanCode, true));
    if (addModifiers && key.Alt) events.push_back(KeyEvent(VirtualKey::Menu, 0, true));
    if (addModifiers && key.Control) events.push_back(KeyEvent(VirtualKey::Control, 0, true));
    if (addModifiers && key.Shift) events.push_back(KeyEvent(VirtualKey::Shift, 0, true));
    return events;
}

void THeldKeys::Note(const TKeyEvent& event)
{
    // These test whether a value is present, not what it is; such events have no key that could
    // stay down.
    if (event.Character || event.Unicode) return;
    // The old entry goes first in either case, so a repeated down leaves one entry, now the
    // newest, and an up for a key not held changes nothing. Scan codes are not compared, so an up
    // with scan code 0 still matches.
    std::erase_if(down_, [&](const TKeyEvent& held) {
        return held.VirtualKey == event.VirtualKey && held.Extended == event.Extended;
    });
    if (!event.KeyUp) down_.push_back(event);
}

std::vector<TKeyEvent> THeldKeys::TakeReleases()
{
    std::vector<TKeyEvent> releases;
    releases.reserve(down_.size());
    for (auto held = down_.rbegin(); held != down_.rend(); ++held) {
        // The copy keeps the scan code and extended flag of the press, so the release names the
        // same key.
        TKeyEvent release = *held;
        release.KeyUp = true;
        releases.push_back(release);
    }
    down_.clear();
    return releases;
}
