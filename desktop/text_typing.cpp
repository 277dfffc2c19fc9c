// The typing plan of a text: which keys, keypad digits or Unicode input each character takes.
#include "desktop/text_typing.h"

#include <cstdio>

namespace {

constexpr uint8_t kDeleteCharacter = 127;

// The answer kept for `byte`, asked of the layout the first time.
template <typename Answer, typename Ask>
Answer Remembered(std::array<std::optional<Answer>, 256>& answers, uint8_t byte, Ask ask)
{
    std::optional<Answer>& answer = answers[byte];
    if (!answer) answer = ask();
    return *answer;
}

uint8_t ByteOf(char character) { return static_cast<uint8_t>(character); }

TKeyEvent KeyEvent(uint8_t virtualKey, uint16_t scanCode, bool up) { return {virtualKey, scanCode, up, false, {}, {}}; }

// Down and up of a key with the layout's scan code.
void AppendTap(std::vector<TKeyEvent>& events, uint8_t virtualKey, const TKeyboardLayout& layout)
{
    const uint16_t scanCode = layout.ScanCode(virtualKey);
    events.push_back(KeyEvent(virtualKey, scanCode, false));
    events.push_back(KeyEvent(virtualKey, scanCode, true));
}

// The key that types a character of a text. Of the control characters only Backspace, Tab, Enter and
// Escape have keys of their own: the layouts' answers for the others hold Control (a program's
// shortcut) or name keys that type nothing (Pause, Scroll Lock).
std::optional<TKeyboardLayout::TCharacterKey> KeyTypingCharacter(char character, const TKeyboardLayout& layout)
{
    const auto key = layout.KeyOfCharacter(character);
    const auto code = static_cast<uint8_t>(character);
    if (!key || (code >= CodedKey::FirstCharacter && code != kDeleteCharacter)) return key;
    const bool ownKey = code == VirtualKey::Back || code == VirtualKey::Tab || code == VirtualKey::Return ||
                        code == VirtualKey::Escape;
    if (ownKey && key->VirtualKey == code && !key->Shift && !key->Control && !key->Alt) return key;
    return std::nullopt;
}

// The key tapped with the modifiers it needs: down Control, Shift, Alt, up Alt, Shift, Control.
std::vector<TKeyEvent> TapWithModifiers(const TKeyboardLayout::TCharacterKey& key, const TKeyboardLayout& layout)
{
    std::vector<uint8_t> modifiers;
    if (key.Control) modifiers.push_back(VirtualKey::Control);
    if (key.Shift) modifiers.push_back(VirtualKey::Shift);
    if (key.Alt) modifiers.push_back(VirtualKey::Menu);
    std::vector<TKeyEvent> events;
    for (const uint8_t modifier : modifiers) events.push_back(KeyEvent(modifier, layout.ScanCode(modifier), false));
    AppendTap(events, key.VirtualKey, layout);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        events.push_back(KeyEvent(*modifier, layout.ScanCode(*modifier), true));
    return events;
}

std::vector<TKeyEvent> SingleByteEvents(char character, const TTextLayout& layout, TTypingMode mode)
{
    auto key = KeyTypingCharacter(character, layout);
    if (!key) return AltNumpadEvents(static_cast<uint8_t>(character), layout);
    if (mode.InvertShiftForLetters && layout.IsLetter(character)) key->Shift = !key->Shift;
    return TapWithModifiers(*key, layout);
}

} // namespace

std::optional<TKeyboardLayout::TCharacterKey> TTextLayoutCache::KeyOfCharacter(char character) const
{
    return Remembered(keys_, ByteOf(character), [&] { return layout_.KeyOfCharacter(character); });
}

uint16_t TTextLayoutCache::ScanCode(uint8_t virtualKey) const
{
    return Remembered(scanCodes_, virtualKey, [&] { return layout_.ScanCode(virtualKey); });
}

bool TTextLayoutCache::IsLeadByte(char character) const
{
    return Remembered(leadBytes_, ByteOf(character), [&] { return layout_.IsLeadByte(character); });
}

bool TTextLayoutCache::IsLetter(char character) const
{
    return Remembered(letters_, ByteOf(character), [&] { return layout_.IsLetter(character); });
}

TTypingStep PlanCharacter(std::string_view rest, const TTextLayout& layout, TTypingMode mode)
{
    if (rest.empty()) return {};
    if (!layout.IsLeadByte(rest[0])) return {1, SingleByteEvents(rest[0], layout, mode), {}};
    if (rest.size() < 2) return {1, {}, {}};
    return {2, {}, std::string(rest.substr(0, 2))};
}

std::vector<TTypingStep> PlanTextTyping(std::string_view text, const TTextLayout& layout, TTypingMode mode)
{
    std::vector<TTypingStep> steps;
    for (size_t at = 0; at < text.size();) {
        steps.push_back(PlanCharacter(text.substr(at), layout, mode));
        at += steps.back().Length;
    }
    return steps;
}

std::vector<TKeyEvent> AltNumpadEvents(uint8_t code, const TKeyboardLayout& layout)
{
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%4.4d", static_cast<int>(code));
    const uint16_t altScan = layout.ScanCode(VirtualKey::Menu);
    std::vector<TKeyEvent> events{KeyEvent(VirtualKey::Menu, altScan, false)};
    for (const char* digit = digits; *digit; ++digit)
        AppendTap(events, static_cast<uint8_t>(VirtualKey::Numpad0 + (*digit - '0')), layout);
    events.push_back(KeyEvent(VirtualKey::Menu, altScan, true));
    return events;
}

std::vector<TKeyEvent> UnicodeUnitEvents(uint16_t unit)
{
    return {TKeyEvent{0, 0, false, false, {}, unit}, TKeyEvent{0, 0, true, false, {}, unit}};
}

std::vector<TKeyEvent> CharacterCodeEvents(int32_t code, const TKeyboardLayout& layout)
{
    if (code < 0 || code > kLargestCharacterCode) return {};
    if (code <= 0xFF) return AltNumpadEvents(static_cast<uint8_t>(code), layout);
    return UnicodeUnitEvents(static_cast<uint16_t>(code));
}
