// The conversion of raw records into script lines: the key table, the window lines of a marker and the waits between events.
#include "manager/recorder/recording_conversion.h"

#include <array>
#include <charconv>
#include <utility>

#include "interpreter/script_text.h"

namespace {

struct TNamedKey {
    uint8_t Code;
    std::string_view Name;
};

// The keys a recorded press names, besides the function keys F1 to F24 and the keypad digits.
constexpr std::array<TNamedKey, 35> kNamedKeys {{
    {45, "Ins"}, {46, "Del"}, {36, "Home"}, {35, "End"}, {33, "Page Up"}, {34, "Page Down"}, {9, "Tab"},
    {13, "Enter"}, {8, "Backspace"}, {16, "Shift"}, {160, "LShift"}, {161, "RShift"}, {27, "Esc"}, {17, "CTRL"},
    {162, "LCTRL"}, {163, "RCTRL"}, {38, "Up"}, {40, "Down"}, {37, "Left"}, {39, "Right"}, {18, "ALT"},
    {164, "LALT"}, {165, "RALT"}, {20, "CAPS"}, {144, "Num Lock"}, {145, "Scroll Lock"}, {44, "Print Screen"},
    {107, "NP Add"}, {109, "NP Subtract"}, {110, "NP Decimal"}, {111, "NP Divide"}, {106, "NP Multiply"},
    {91, "LWinKey"}, {92, "RWinKey"}, {93, "MenuKey"},
}};

constexpr uint8_t kFirstFunctionKey = 112;  // F1
constexpr uint8_t kLastFunctionKey = 135;   // F24
constexpr uint8_t kFirstKeypadDigit = 96;   // NP0
constexpr uint8_t kLastKeypadDigit = 105;   // NP9

std::optional<std::string> KeyName(uint8_t virtualKey)
{
    if (virtualKey >= kFirstFunctionKey && virtualKey <= kLastFunctionKey)
        return "F" + std::to_string(virtualKey - kFirstFunctionKey + 1);
    if (virtualKey >= kFirstKeypadDigit && virtualKey <= kLastKeypadDigit)
        return "NP" + std::to_string(virtualKey - kFirstKeypadDigit);
    for (const TNamedKey& key : kNamedKeys)
        if (key.Code == virtualKey) return std::string(key.Name);
    return std::nullopt;
}

// The key releases that give a line; the Ctrl keys and Alt are handled with the Ctrl-down mark.
std::optional<std::string_view> ReleasedKeyName(uint8_t virtualKey)
{
    switch (virtualKey) {
    case 16: return "Shift";
    case 160: return "LShift";
    case 161: return "RShift";
    case 91: return "LWinKey";
    case 92: return "RWinKey";
    default: return std::nullopt;
    }
}

bool IsCtrlKey(uint8_t virtualKey) { return virtualKey == 17 || virtualKey == 162 || virtualKey == 163; }
bool IsShiftKey(uint8_t virtualKey) { return virtualKey == 16 || virtualKey == 160 || virtualKey == 161; }
constexpr uint8_t kAltKey = 18;

std::optional<int32_t> ReadEdge(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A pause in milliseconds as a wait line: seconds with two decimals, rounded half up; none as 0.01.
std::string WaitLine(int64_t pauseMs)
{
    if (pauseMs <= 0) return "Wait>0.01";
    const int64_t hundredths = (pauseMs + 5) / 10;
    const int64_t fraction = hundredths % 100;
    return "Wait>" + std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

// One pass over the records, with the marks and times that carry from one record to the next.
class TRawConversion {
public:
    TRawConversion(const TConversionInput& input, const TRecordingKeyboard& keyboard)
        : input_(input), keyboard_(keyboard)
    {
    }

    std::vector<std::string> Run()
    {
        lines_.push_back(input_.CapsState == 1 ? "CapsOn" : "CapsOff");
        const std::vector<TRecordedEvent>& records = input_.Records;
        // The first event (the release of the key that started the recording) is left out, but not a
        // marker before it: the marker's window line would go to the next marker.
        size_t first = 0;
        for (; first < records.size() && records[first].Message == RecordedMessage::WindowMarker; ++first)
            ConvertMarker();
        for (size_t index = first + 1; index + 2 < records.size(); ++index) Convert(records[index]);
        return std::move(lines_);
    }

private:
    void Convert(const TRecordedEvent& record)
    {
        if (record.Message == RecordedMessage::WindowMarker) {
            ConvertMarker();
            return;
        }
        const std::optional<std::string> line = EventLine(record);
        if (!line) return;
        if (written_ >= 2) lines_.push_back(WaitLine(PauseBefore(record.Time)));
        lines_.push_back(*line);
        ++written_;
        lastTime_ = record.Time;
    }

    void ConvertMarker()
    {
        if (!input_.RecordWindows || nextWindow_ >= input_.WindowList.size()) return;
        const std::optional<TRecordedWindow> window = ReadWindowListLine(input_.WindowList[nextWindow_++]);
        if (!window) return;
        for (std::string& line : WindowLines(*window)) lines_.push_back(std::move(line));
        ++written_;
    }

    // The record's time after the last written event's (compared unsigned, as the tick count wraps),
    // with the speed's share of each pause.
    int64_t PauseBefore(uint32_t time) const
    {
        const int64_t speedShare = int64_t{10} * input_.Speed;
        if (time > lastTime_) return int64_t{time - lastTime_} + speedShare;
        return speedShare;
    }

    std::optional<std::string> EventLine(const TRecordedEvent& record)
    {
        const auto virtualKey = static_cast<uint8_t>(record.ParamL & 0xFFu);
        switch (record.Message) {
        case RecordedMessage::KeyDown: return KeyDownLine(virtualKey);
        case RecordedMessage::KeyUp: return KeyUpLine(virtualKey);
        case RecordedMessage::SysKeyDown:
            if (altDown_) return KeyCodeToScriptKey(virtualKey, keyboard_);
            altDown_ = true;
            return "Press ALT";
        case RecordedMessage::SysKeyUp: altDown_ = false; return "Release ALT";
        case RecordedMessage::LeftDown: return "LDown";
        case RecordedMessage::LeftUp: return "LUp";
        case RecordedMessage::RightDown: return "RDown";
        case RecordedMessage::RightUp: return "RUp";
        case RecordedMessage::MiddleDown: return "MDown";
        case RecordedMessage::MiddleUp: return "MUp";
        case RecordedMessage::MouseMove:
            // Screen coordinates left of or above the primary monitor are negative.
            return "MouseMove>" + std::to_string(static_cast<int32_t>(record.ParamL)) + "," +
                   std::to_string(static_cast<int32_t>(record.ParamH));
        default: return std::nullopt;
        }
    }

    std::optional<std::string> KeyDownLine(uint8_t virtualKey)
    {
        if (IsCtrlKey(virtualKey)) {
            if (ctrlDown_) return std::nullopt;
            ctrlDown_ = true;
        }
        // A Shift held long enough repeats its key-down; one press is written, for its one release.
        if (IsShiftKey(virtualKey)) {
            if (shiftDown_) return std::nullopt;
            shiftDown_ = true;
        }
        return KeyCodeToScriptKey(virtualKey, keyboard_);
    }

    std::optional<std::string> KeyUpLine(uint8_t virtualKey)
    {
        if (IsCtrlKey(virtualKey)) {
            ctrlDown_ = false;
            return "Release " + *KeyName(virtualKey);
        }
        // Alt let go while Ctrl is held down ends the Ctrl+Alt combination.
        if (virtualKey == kAltKey) {
            if (!ctrlDown_) return std::nullopt;
            ctrlDown_ = false;
            return "Release CTRL";
        }
        if (IsShiftKey(virtualKey)) shiftDown_ = false;
        if (const auto name = ReleasedKeyName(virtualKey)) return "Release " + std::string(*name);
        return std::nullopt;
    }

    const TConversionInput& input_;
    const TRecordingKeyboard& keyboard_;
    std::vector<std::string> lines_;
    bool ctrlDown_ = false;
    bool shiftDown_ = false;
    bool altDown_ = false;
    uint32_t lastTime_ = 0;
    size_t written_ = 0;
    size_t nextWindow_ = 0;
};

} // namespace

std::optional<std::string> KeyCodeToScriptKey(uint8_t virtualKey, const TRecordingKeyboard& keyboard)
{
    if (const auto name = KeyName(virtualKey)) return "Press " + *name;
    const char character = keyboard.KeyCharacter(virtualKey);
    if (character == 0) return std::nullopt;
    return "Send>" + std::string(1, LowCaseChar(character));
}

char TranslateKeyChar(char character, const TRecordingKeyboard& keyboard)
{
    const std::optional<char> shifted = keyboard.ShiftedCharacter(character);
    return shifted && *shifted != 0 ? *shifted : character;
}

std::optional<TRecordedWindow> ReadWindowListLine(std::string_view line)
{
    std::array<int32_t, 4> edges {};  // left, right, top, bottom, read from the end
    for (size_t field = edges.size(); field-- > 0;) {
        const size_t colon = line.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::optional<int32_t> edge = ReadEdge(line.substr(colon + 1));
        if (!edge) return std::nullopt;
        edges[field] = *edge;
        line = line.substr(0, colon);
    }
    return TRecordedWindow {std::string(line), {.Left = edges[0], .Top = edges[2], .Right = edges[1], .Bottom = edges[3]}};
}

std::string TitleParameter(std::string_view title)
{
    const size_t comma = title.find(',');
    if (comma == std::string_view::npos) return std::string(title);
    return std::string(title.substr(0, comma)) + "*";
}

std::vector<std::string> WindowLines(const TRecordedWindow& window)
{
    const TWindowEdges& edges = window.Edges;
    const std::string title = TitleParameter(window.Title);
    const int64_t width = int64_t{edges.Right} - edges.Left;
    const int64_t height = int64_t{edges.Bottom} - edges.Top;
    return {
        "WaitWindowOpen>" + window.Title,
        "MoveWindow>" + title + "," + std::to_string(edges.Left) + "," + std::to_string(edges.Top),
        "ResizeWindow>" + title + "," + std::to_string(width) + "," + std::to_string(height),
    };
}

std::vector<std::string> ConvertRecords(const TConversionInput& input, const TRecordingKeyboard& keyboard)
{
    return TRawConversion(input, keyboard).Run();
}
