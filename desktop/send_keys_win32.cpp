// Coded key strings, texts and key events played with SendInput, decoded against the thread's keyboard layout.
#include "desktop/send_keys.h"

#include <vector>

#include <windows.h>

#include "desktop/text_typing.h"
#include "desktop/thread_keyboard_layout.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/run_context.h"

namespace {

constexpr int16_t kShiftBit = 1;
constexpr int16_t kControlBit = 2;
constexpr int16_t kAltBit = 4;

// How often a text being typed lets the messages run: one turn costs a round trip to the window
// system, too much to take after every character.
constexpr uint64_t kMessageSliceMs = 10;
// At most about this many key events go in one SendInput call of a text. Planning is far quicker than
// sending (under Wine one event takes 0.1 to 0.5 ms), so calls bounded by the slice alone would hold
// back the messages, the stop key's among them, for as long as the whole text takes.
constexpr size_t kEventsPerCall = 32;
// The pause after a double-byte character, so that the program receiving it takes it in.
constexpr int64_t kUnicodeCharacterPauseMs = 50;
// At most this many UTF-16 units of one double-byte character are sent.
constexpr int kMaxUnicodeUnits = 513;

// The UTF-16 unit of a character of the ANSI code page (0 when it has none).
WCHAR WideCharacter(char character)
{
    WCHAR wide = 0;
    if (::MultiByteToWideChar(CP_ACP, 0, &character, 1, &wide, 1) != 1) return 0;
    return wide;
}

INPUT InputOf(const TKeyEvent& event)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.dwFlags = event.KeyUp ? KEYEVENTF_KEYUP : 0;
    if (event.Unicode) {
        input.ki.wScan = *event.Unicode;
        input.ki.dwFlags |= KEYEVENTF_UNICODE;
        return input;
    }
    if (event.Character) {
        input.ki.wScan = WideCharacter(*event.Character);
        input.ki.dwFlags |= KEYEVENTF_UNICODE;
        return input;
    }
    input.ki.wVk = event.VirtualKey;
    input.ki.wScan = event.ScanCode;
    if (event.Extended) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

} // namespace

void PressVirtualKey(uint16_t virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

void TSendKeys::Play(std::span<const TKeyEvent> events)
{
    if (events.empty()) return;
    std::vector<INPUT> inputs;
    inputs.reserve(events.size());
    for (const TKeyEvent& event : events) {
        held_.Note(event);
        inputs.push_back(InputOf(event));
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TSendKeys::PlayPending(std::vector<TKeyEvent>& events)
{
    Play(events);
    events.clear();
}

void TSendKeys::SendCodedKeys(std::string_view keys)
{
    const TThreadKeyboardLayout layout;
    TCodedKeyDecoder decoder(layout);
    for (const char byte : keys) {
        Play(decoder.EventsOf(static_cast<uint8_t>(byte)));
        host_.ProcessMessages();
    }
}

void TSendKeys::SendText(std::string_view text, int32_t delayMs, bool ignoreCaps)
{
    const TThreadKeyboardLayout threadLayout;
    const TTextLayoutCache layout(threadLayout);
    // The keys of the characters planned since the last call, sent together at the next one.
    std::vector<TKeyEvent> pending;
    for (size_t at = 0; at < text.size();) {
        if (StopRequestedForCurrentRun(host_.State())) break;
        const bool invertShift = ignoreCaps && (::GetKeyState(VK_CAPITAL) & 1) != 0;
        const TTypingStep step = PlanCharacter(text.substr(at), layout, {invertShift});
        at += step.Length;
        if (step.Events.empty() && step.DoubleByte.empty()) continue;  // a lead byte at the end
        if (!step.DoubleByte.empty()) {
            PlayPending(pending);
            SendUnicodeText(step.DoubleByte);
        } else {
            pending.insert(pending.end(), step.Events.begin(), step.Events.end());
            if (delayMs <= 0 && pending.size() < kEventsPerCall && !MessageTurnDue()) continue;
            PlayPending(pending);
            MessageTurn();
        }
        host_.WaitMilliseconds(delayMs);
    }
    PlayPending(pending);
}

void TSendKeys::SendCharacterCode(int32_t code)
{
    const TThreadKeyboardLayout layout;
    Play(CharacterCodeEvents(code, layout));
    MessageTurn();
}

void TSendKeys::SendUnicodeText(const std::string& character)
{
    WCHAR units[kMaxUnicodeUnits];
    const int count = ::MultiByteToWideChar(CP_ACP, 0, character.data(), static_cast<int>(character.size()), units,
                                            kMaxUnicodeUnits);
    std::vector<TKeyEvent> events;
    for (int unit = 0; unit < count; ++unit) {
        const std::vector<TKeyEvent> ofUnit = UnicodeUnitEvents(units[unit]);
        events.insert(events.end(), ofUnit.begin(), ofUnit.end());
    }
    Play(events);
    host_.ProcessMessages();
    lastMessageTurn_ = host_.CounterMilliseconds();
    host_.WaitMilliseconds(kUnicodeCharacterPauseMs);
}

bool TSendKeys::MessageTurnDue() const { return host_.CounterMilliseconds() - lastMessageTurn_ >= kMessageSliceMs; }

void TSendKeys::MessageTurn()
{
    if (!MessageTurnDue()) return;
    lastMessageTurn_ = host_.CounterMilliseconds();
    host_.ProcessMessages();
}

void TSendKeys::SendKeyEvents(std::span<const TKeyEvent> events)
{
    for (const TKeyEvent& event : events) {
        Play({&event, 1});
        host_.ProcessMessages();
    }
}

void TSendKeys::ReleaseHeldKeys()
{
    const std::vector<TKeyEvent> releases = held_.TakeReleases();
    Play(releases);
}

std::optional<TKeyboardLayout::TCharacterKey> TThreadKeyboardLayout::KeyOfCharacter(char character) const
{
    const SHORT scan = ::VkKeyScanA(character);
    const uint8_t virtualKey = LOBYTE(scan);
    const int16_t shiftState = HIBYTE(scan);
    if (scan == -1 || virtualKey == 0xFF) return std::nullopt;
    return TCharacterKey{virtualKey, (shiftState & kShiftBit) != 0, (shiftState & kControlBit) != 0,
                         (shiftState & kAltBit) != 0};
}

uint16_t TThreadKeyboardLayout::ScanCode(uint8_t virtualKey) const
{
    return static_cast<uint16_t>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
}

bool TThreadKeyboardLayout::IsLeadByte(char character) const { return ::IsDBCSLeadByte(static_cast<BYTE>(character)) != FALSE; }

// A letter is a character whose upper and lower case differ in the ANSI code page: the characters
// Caps Lock changes (a letter without a case of its own, such as a sharp s, is none).
bool TThreadKeyboardLayout::IsLetter(char character) const
{
    char upper = character, lower = character;
    ::CharUpperBuffA(&upper, 1);
    ::CharLowerBuffA(&lower, 1);
    return upper != lower;
}
