// Coded key strings and key events played with SendInput, decoded against the thread's keyboard layout.
#include "desktop/send_keys.h"

#include <vector>

#include <windows.h>

#include "desktop/thread_keyboard_layout.h"
#include "interpreter/interpreter_host.h"

namespace {

constexpr int16_t kShiftBit = 1;
constexpr int16_t kControlBit = 2;
constexpr int16_t kAltBit = 4;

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

void TSendKeys::SendCodedKeys(std::string_view keys)
{
    const TThreadKeyboardLayout layout;
    TCodedKeyDecoder decoder(layout);
    for (const char byte : keys) {
        Play(decoder.EventsOf(static_cast<uint8_t>(byte)));
        host_.ProcessMessages();
    }
}

void TSendKeys::TypeCharacter(char character)
{
    const TThreadKeyboardLayout layout;
    Play(TextCharacterEvents(character, layout));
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
