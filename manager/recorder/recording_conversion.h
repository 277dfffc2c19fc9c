// The conversion of a recording's raw records into script lines: key, button and move lines with the waits between them, and the window lines at each marker (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/recorder/recorded_events.h"

// What the conversion asks of the keyboard layout.
class TRecordingKeyboard {
public:
    virtual ~TRecordingKeyboard() = default;
    // The character the layout gives the key without modifiers; 0 when it gives none.
    virtual char KeyCharacter(uint8_t virtualKey) const = 0;
    // The character that the key typing `character` gives with Shift held, under the keyboard state
    // captured at the start of the recording; nothing when no key of the layout types `character`.
    virtual std::optional<char> ShiftedCharacter(char character) const = 0;
};

// The line of a key press: "Press " and the key's name for the keys that have one ("Press Tab",
// "Press F5", "Press NP7"), else "Send>" and the layout's character of the key, letters in lower
// case. Nothing for a key that has neither (no line is written for it).
std::optional<std::string> KeyCodeToScriptKey(uint8_t virtualKey, const TRecordingKeyboard& keyboard);

// The character `character` gives with Shift held; the character itself when the layout cannot type it.
char TranslateKeyChar(char character, const TRecordingKeyboard& keyboard);

// A window-list line read back: the last four colon-separated fields are the edges (left, right, top,
// bottom), the text before them the title, colons and all. Nothing for a line without four edges.
struct TRecordedWindow {
    std::string Title {};
    TWindowEdges Edges {};
};
std::optional<TRecordedWindow> ReadWindowListLine(std::string_view line);

// A window title as the commands that take more parameters after it (MoveWindow, ResizeWindow) are given it: the text before a
// comma, marked for a substring search ("a, b" gives "a*"); a title without comma as it is.
std::string TitleParameter(std::string_view title);

// The lines that wait for, place and size a window.
std::vector<std::string> WindowLines(const TRecordedWindow& window);

struct TConversionInput {
    std::vector<TRecordedEvent> Records {};
    std::vector<std::string> WindowList {};
    // The Caps Lock key state read at the start (1: toggled on, key not held).
    int32_t CapsState = 0;
    // Markers give window lines only when window recording was chosen.
    bool RecordWindows = true;
    int32_t Speed = 0;
};

// The raw script: "CapsOn" or "CapsOff", then the lines of the records from the second to the
// third-last (markers before the first event count with the events after it), with a "Wait>" line (two decimals, "." as decimal point) before each line from the
// third on, never before a marker's lines. A marker without a window-list line left gives no lines.
std::vector<std::string> ConvertRecords(const TConversionInput& input, const TRecordingKeyboard& keyboard);
