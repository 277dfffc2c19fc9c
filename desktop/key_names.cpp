// The key-name tables of Press and Release.
#include "desktop/key_names.h"

#include <array>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace {

TKeyEvent Down(uint8_t virtualKey, bool extended = false) { return {virtualKey, 0, false, extended, {}, {}}; }
TKeyEvent Up(uint8_t virtualKey, bool extended = false) { return {virtualKey, 0, true, extended, {}, {}}; }

void AddTap(std::vector<TKeyEvent>& events, uint8_t virtualKey, bool extended = false)
{
    events.push_back(Down(virtualKey, extended));
    events.push_back(Up(virtualKey, extended));
}

// Coded fills only the key string and Direct only the events, so an action made here travels by
// one of the two routes, never both.
TNamedKeyAction Coded(std::string keys) { return {std::move(keys), {}}; }
TNamedKeyAction Direct(std::vector<TKeyEvent> events) { return {{}, std::move(events)}; }

std::string CodedByte(uint8_t byte) { return std::string(1, static_cast<char>(byte)); }

// Keys that go through the key-sending component whatever SK_LEGACY holds.
struct TCodedName {
    std::string_view Name;
    uint8_t Byte;
};
constexpr std::array<TCodedName, 4> kCodedNames = {{
    {"BACKSPACE", VirtualKey::Back},
    {"TAB", VirtualKey::Tab},
    {"ENTER", VirtualKey::Return},
    {"ESC", VirtualKey::Escape},
}};

// In the order of the coded bytes Home to Delete.
constexpr std::array<std::string_view, 10> kNavigationNames = {
    "HOME", "END", "UP", "DOWN", "LEFT", "RIGHT", "PAGE UP", "PAGE DOWN", "INS", "DEL",
};

// Keys that Press puts down and Release lets up; the generic modifiers have coded bytes for SK_LEGACY.
struct THoldName {
    std::string_view Name;
    uint8_t Key;
    bool Extended;
    std::string_view LegacyDown;  // empty: the direct event under SK_LEGACY as well
    std::string_view LegacyUp;
};
// The generic modifiers have a down byte followed by its up byte, such as 0xFA and 0xFB for SHIFT.
// The ALTGR strings in PressKeyAction and ReleaseKeyAction repeat the CTRL and ALT bytes and must
// change with them.
constexpr std::array<THoldName, 11> kHoldNames = {{
    {"SHIFT", VirtualKey::Shift, false, "\xFA", "\xFB"},
    {"CTRL", VirtualKey::Control, false, "\xFC", "\xFD"},
    {"ALT", VirtualKey::Menu, false, "\xFE", "\xFF"},
    {"LSHIFT", VirtualKey::LeftShift, false, "", ""},
    {"LCTRL", VirtualKey::LeftControl, false, "", ""},
    {"LALT", VirtualKey::LeftMenu, false, "", ""},
    {"RSHIFT", VirtualKey::RightShift, true, "", ""},
    {"RCTRL", VirtualKey::RightControl, true, "", ""},
    {"RALT", VirtualKey::RightMenu, true, "", ""},
    {"LWINKEY", VirtualKey::LeftWin, false, "", ""},
    {"RWINKEY", VirtualKey::RightWin, false, "", ""},
}};

struct TTapName {
    std::string_view Name;
    uint8_t Key;
};
constexpr std::array<TTapName, 5> kTapNames = {{
    {"CAPS", VirtualKey::Capital},
    {"NUM LOCK", VirtualKey::NumLock},
    {"SCROLL LOCK", VirtualKey::Scroll},
    {"PRINT SCREEN", VirtualKey::Snapshot},
    {"MENUKEY", VirtualKey::Apps},
}};

// The keypad words of an "NP" name, in the order they are tapped.
struct TKeypadWord {
    std::string_view Word;
    uint8_t Key;
};
constexpr std::array<TKeypadWord, 6> kKeypadWords = {{
    {"ADD", VirtualKey::Add},
    {"SUBTRACT", VirtualKey::Subtract},
    {"DECIMAL", VirtualKey::Decimal},
    {"DIVIDE", VirtualKey::Divide},
    {"MULTIPLY", VirtualKey::Multiply},
    {"ENTER", VirtualKey::Return},
}};

constexpr std::string_view kAltGr = "ALTGR";
constexpr std::string_view kKeypadPrefix = "NP";

// "F1" to "F24" as its number; 0 for any other name.
int FunctionKeyNumber(std::string_view name)
{
    // The whole name is compared with each spelling, so "F01", "F25" and "F1 " all give 0.
    for (int number = 1; number <= 24; ++number)
        if (name == "F" + std::to_string(number)) return number;
    return 0;
}

std::vector<TKeyEvent> KeypadEvents(std::string_view name)
{
    std::vector<TKeyEvent> events;
    // A third character that is not a blank names the digit; one that is no digit gives keypad 0.
    if (name.size() > 2 && name[2] != ' ') {
        // Only one character is read: "NP5" taps keypad 5, and "NP12" taps keypad 1. "NPADD" taps
        // keypad 0 for its "A" and then Add, while "NP ADD" taps Add alone.
        const int32_t digit = StrToIntOrZero(name.substr(2, 1));
        AddTap(events, static_cast<uint8_t>(VirtualKey::Numpad0 + digit), true);
    }
    // The search does not stop at the first word found: "NP ENTER ADD" taps Add and then Enter, in
    // table order. The extended flag is what makes Return the keypad's Enter.
    for (const TKeypadWord& word : kKeypadWords)
        if (name.find(word.Word) != std::string_view::npos) AddTap(events, word.Key, true);
    // Added whatever matched, so a bare "NP" still gives this one event and its action is not
    // empty.
    events.push_back(Down(VirtualKey::None));
    return events;
}

// A plain tap; Num Lock is extended and followed by a key-down of virtual key 0.
std::vector<TKeyEvent> TapOf(uint8_t virtualKey)
{
    std::vector<TKeyEvent> events;
    const bool numLock = virtualKey == VirtualKey::NumLock;
    AddTap(events, virtualKey, numLock);
    if (numLock) events.push_back(Down(VirtualKey::None));
    return events;
}

// The pointer leads into the constant table and stays valid; null means the name is no hold key.
const THoldName* FindHoldName(std::string_view name)
{
    for (const THoldName& hold : kHoldNames)
        if (hold.Name == name) return &hold;
    return nullptr;
}

} // namespace

// Shares TapOf with the lock names of Press, so a change there reaches both. Num Lock gives three
// events, the other keys two.
std::vector<TKeyEvent> LockKeyTap(uint8_t virtualKey) { return TapOf(virtualKey); }

TNamedKeyAction PressKeyAction(std::string_view keyName, bool legacy)
{
    // The tables hold upper-case names and are compared exactly, blanks included: "page up" is
    // found, "PAGEUP" is not.
    const std::string name = UpperCase(keyName);
    for (const TCodedName& coded : kCodedNames)
        if (coded.Name == name) return Coded(CodedByte(coded.Byte));
    if (const int number = FunctionKeyNumber(name); number > 0) {
        // F1 to F12 go out as consecutive coded bytes, so F5 is CodedKey::F1 + 4. Higher numbers
        // are tapped directly: F15 is VirtualKey::F13 + 2.
        if (number <= 12) return Coded(CodedByte(static_cast<uint8_t>(CodedKey::F1 + number - 1)));
        return Direct(TapOf(static_cast<uint8_t>(VirtualKey::F13 + number - 13)));
    }
    for (size_t i = 0; i < kNavigationNames.size(); ++i) {
        if (kNavigationNames[i] != name) continue;
        // The index serves three lists at once: "DOWN" is 3, giving CodedKey::Home + 3 here and
        // NavigationKeys[3] below. A name moved or inserted in one list alone would send the wrong
        // key.
        if (legacy) return Coded(CodedByte(static_cast<uint8_t>(CodedKey::Home + i)));
        std::vector<TKeyEvent> events;
        // These virtual keys are shared with the keypad when Num Lock is off; the extended flag
        // marks the separate navigation keys.
        AddTap(events, CodedKey::NavigationKeys[i], true);
        return Direct(std::move(events));
    }
    if (const THoldName* hold = FindHoldName(name)) {
        if (legacy && !hold->LegacyDown.empty()) return Coded(std::string(hold->LegacyDown));
        // Only the down event is sent, so the key stays down until the matching Up from
        // ReleaseKeyAction.
        return Direct({Down(hold->Key, hold->Extended)});
    }
    if (name == kAltGr) {
        // The down bytes of ALT and then CTRL. The direct form sends Control first and then Menu
        // with the extended flag, which means the right Alt key.
        if (legacy) return Coded("\xFE\xFC");
        return Direct({Down(VirtualKey::Control), Down(VirtualKey::Menu, true)});
    }
    for (const TTapName& tap : kTapNames) {
        if (tap.Name != name) continue;
        return Direct(TapOf(tap.Key));
    }
    // A prefix test and not an exact one, so it takes every name starting with "NP" that no table
    // above has matched.
    if (name.starts_with(kKeypadPrefix)) return Direct(KeypadEvents(name));
    return {};
}

// Knows only the hold names and ALTGR. Names that Press taps, such as "ENTER" or "F5", are already
// up again and give an empty action here.
TNamedKeyAction ReleaseKeyAction(std::string_view keyName, bool legacy)
{
    const std::string name = UpperCase(keyName);
    if (const THoldName* hold = FindHoldName(name)) {
        if (legacy && !hold->LegacyUp.empty()) return Coded(std::string(hold->LegacyUp));
        return Direct({Up(hold->Key, hold->Extended)});
    }
    if (name == kAltGr) {
        // The up bytes of ALT and CTRL, in the same order as Press sends their down bytes.
        if (legacy) return Coded("\xFF\xFD");
        return Direct({Up(VirtualKey::Control), Up(VirtualKey::Menu, true)});
    }
    return {};
}
