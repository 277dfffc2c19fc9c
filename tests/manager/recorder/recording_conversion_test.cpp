// Tests of the conversion of raw records into script lines: key lines, window lines, the waits, and which records are converted.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manager/recorder/recording_conversion.h"
#include "tests/manager/recorder/us_recording_keyboard.h"

namespace {

using TLines = std::vector<std::string>;

// The second field carries the virtual key and the fourth the time in milliseconds; Mouse puts the
// two coordinates in the second and third fields instead.
TRecordedEvent Key(uint32_t message, uint32_t virtualKey, uint32_t time) { return {message, virtualKey, 0, time, 0}; }
TRecordedEvent Mouse(uint32_t message, int32_t x, int32_t y, uint32_t time)
{
    // A negative coordinate wraps to a large unsigned value here, so the conversion has to read
    // the field back as signed: -5 must come out as "MouseMove>-5,300".
    return {message, static_cast<uint32_t>(x), static_cast<uint32_t>(y), time, 0};
}
// The other fields are zero, the time included. The conversion must not take that zero for the
// time of the last event: with a marker between events at 300 and 600, the tests still expect a
// wait of 0.30.
constexpr TRecordedEvent kMarker {.Message = RecordedMessage::WindowMarker};

// The records of a recording: the first and the last two are never converted (the first is the event
// that was under way at the start, the last two belong to the stop key).
std::vector<TRecordedEvent> Recording(std::vector<TRecordedEvent> events)
{
    // No test records a Z of its own, so a "Send>z" in a result shows that the range of converted
    // records has slipped.
    const TRecordedEvent unconverted = Key(RecordedMessage::KeyDown, 'Z', 0);
    events.insert(events.begin(), unconverted);
    events.push_back(unconverted);
    events.push_back(unconverted);
    return events;
}

// Recording pads the events, so a test lists just those it wants converted. CapsState keeps its
// default, which is why the expected lines begin with "CapsOff".
TLines Convert(std::vector<TRecordedEvent> events, TLines windowList = {}, bool recordWindows = true, int32_t speed = 0)
{
    const TUsRecordingKeyboard keyboard;
    return ConvertRecords({.Records = Recording(std::move(events)), .WindowList = std::move(windowList),
                           .RecordWindows = recordWindows, .Speed = speed},
                          keyboard);
}

TEST(KeyCodeToScriptKey, NamesKeysOfTheTableAndSendsTheCharacterOfOthers)
{
    const TUsRecordingKeyboard keyboard;
    struct Case {
        uint8_t key;
        std::optional<std::string> line;
    };
    // The keyboard gives letter keys as capitals, yet the line types them in lower case: 'H' gives
    // "Send>h", as a held Shift has lines of its own. For 0xE8 the keyboard returns 0, which
    // counts as no character, so there is no line.
    const Case cases[] = {
        {9, "Press Tab"}, {13, "Press Enter"}, {33, "Press Page Up"}, {112, "Press F1"}, {116, "Press F5"},
        {135, "Press F24"}, {96, "Press NP0"}, {103, "Press NP7"}, {106, "Press NP Multiply"},
        {110, "Press NP Decimal"}, {93, "Press MenuKey"}, {162, "Press LCTRL"}, {20, "Press CAPS"},
        {'H', "Send>h"}, {'1', "Send>1"}, {' ', "Send> "}, {0xBC, "Send>,"},
        {136, std::nullopt},  // after F24: neither a name nor a character
        {0xE8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(KeyCodeToScriptKey(c.key, keyboard), c.line);
    }
}

TEST(TranslateKeyChar, GivesTheShiftedCharacterOrTheCharacterItself)
{
    const TUsRecordingKeyboard keyboard;
    // Characters with a shifted partner give it (1 gives !), and those already shifted, such as H
    // and !, come back as they are. The keyboard knows nothing of \xE9 and returns nullopt, for
    // which the character itself has to be the fallback.
    const std::pair<char, char> cases[] = {{'a', 'A'}, {'H', 'H'}, {'1', '!'}, {'/', '?'}, {'!', '!'}, {'\xE9', '\xE9'}};
    for (const auto& [character, shifted] : cases) EXPECT_EQ(TranslateKeyChar(character, keyboard), shifted) << character;
}

TEST(WindowListLine, TheLastFourFieldsAreTheEdgesAndTheRestTheTitle)
{
    struct Case {
        const char* line;
        std::optional<std::string> title;
        TWindowEdges edges;
    };
    // The edges stand in the line as left, right, top, bottom, not in the order of the struct:
    // 10:810:20:620 is Left 10, Right 810, Top 20, Bottom 620. Fields are counted from the end
    // because a title may hold colons itself. An empty title is valid as long as its colon is
    // there, so ":1:2:3:4" is read while "1:2:3:4" is refused.
    const Case cases[] = {
        {"Doc: C:\\a.txt - Editor:10:810:20:620", "Doc: C:\\a.txt - Editor", {.Left = 10, .Top = 20, .Right = 810, .Bottom = 620}},
        {"Full screen:-8:1928:-8:1048", "Full screen", {.Left = -8, .Top = -8, .Right = 1928, .Bottom = 1048}},
        {":1:2:3:4", "", {.Left = 1, .Top = 3, .Right = 2, .Bottom = 4}},
        {"Three edges:1:2:3", std::nullopt, {}},
        {"1:2:3:4", std::nullopt, {}},
        {"Not a number:1:2:x:4", std::nullopt, {}},
        {"Empty edge:1:2::4", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<TRecordedWindow> window = ReadWindowListLine(c.line);
        // A mismatch ends the test here, so the lines below dereference the window and the title
        // when both exist.
        ASSERT_EQ(window.has_value(), c.title.has_value());
        if (!window) continue;
        EXPECT_EQ(window->Title, *c.title);
        EXPECT_EQ(window->Edges, c.edges);
    }
}

TEST(WindowLines, ATitleWithACommaIsCutForTheCommandsThatTakeMoreParameters)
{
    // The size is the difference of the edges: 810 - 10 = 800 wide and 620 - 20 = 600 high. Colons
    // do no harm in a parameter, so this title stays whole.
    EXPECT_EQ(WindowLines({"C:\\Docs\\a.txt - Editor: draft", {.Left = 10, .Top = 20, .Right = 810, .Bottom = 620}}),
              (TLines {"WaitWindowOpen>C:\\Docs\\a.txt - Editor: draft", "MoveWindow>C:\\Docs\\a.txt - Editor: draft,10,20",
                       "ResizeWindow>C:\\Docs\\a.txt - Editor: draft,800,600"}));
    // A comma would start the next parameter, so the title is cut before it and ends in the
    // wildcard *. WaitWindowOpen takes nothing but the title and keeps it whole. A negative left
    // edge widens the window: 100 - (-8) = 108.
    EXPECT_EQ(WindowLines({"Part, final - Writer", {.Left = -8, .Top = 0, .Right = 100, .Bottom = 50}}),
              (TLines {"WaitWindowOpen>Part, final - Writer", "MoveWindow>Part*,-8,0", "ResizeWindow>Part*,108,50"}));
    EXPECT_EQ(TitleParameter(",lead"), "*");
}

TEST(ConvertRecords, LowLevelGivesOneLinePerEventWithTheWaitsBetween)
{
    using namespace RecordedMessage;
    // A record that gives no line must not move the time the next wait is measured from. The
    // release of C at 1250 is one: the wait before "Release CTRL" is 1300 - 1200 = 0.10, not 0.05.
    // The same holds for the lone Alt release at 1350, the key without a name at 5000 and the
    // repeat of Shift at 5250.
    const TLines lines = Convert({
        Key(KeyDown, 17, 1000),      // Press CTRL
        Key(KeyDown, 17, 1100),      // its repeat: the mark is set
        Key(KeyDown, 'C', 1200),
        Key(KeyUp, 'C', 1250),       // other keys' releases give no line
        Key(KeyUp, 17, 1300),
        Key(KeyUp, 18, 1350),        // Alt let go without Ctrl held: no line
        Key(SysKeyDown, 18, 2000),
        Key(SysKeyDown, 9, 2255),
        Key(SysKeyUp, 9, 2255),
        kMarker,
        Mouse(MouseMove, -5, 300, 2400),
        Mouse(LeftDown, -5, 300, 2400),
        Mouse(LeftUp, -5, 300, 3400),
        Mouse(RightDown, 0, 0, 3500),
        Mouse(RightUp, 0, 0, 3600),
        Mouse(MiddleDown, 0, 0, 3700),
        Mouse(MiddleUp, 0, 0, 3800),
        Key(KeyDown, 0xE8, 5000),    // no name, no character: no line and no wait
        Key(KeyDown, 162, 5100),     // Ctrl pressed again, released with Alt
        Key(KeyDown, 16, 5200),
        Key(KeyDown, 16, 5250),      // Shift's repeat: one press for its one release
        Key(KeyUp, 16, 5300),
        Key(KeyUp, 18, 5400),
        Key(KeyUp, 91, 5500),
        {0x0020, 0, 0, 5600, 0},     // a message the recorder does not convert
    }, {"Doc: a:b:10:810:20:620"});
    // Letting go of Tab while Alt is down gives "Release ALT", and letting go of Alt while Ctrl is
    // marked as held gives "Release CTRL". The window lines have no wait before them; the pause
    // goes to the next event, 2400 - 2255 = 0.15 before the mouse move.
    const TLines expected {
        "CapsOff", "Press CTRL", "Send>c", "Wait>0.10", "Release CTRL", "Wait>0.70", "Press ALT", "Wait>0.26",
        "Press Tab", "Wait>0.01", "Release ALT",
        "WaitWindowOpen>Doc: a:b", "MoveWindow>Doc: a:b,10,20", "ResizeWindow>Doc: a:b,800,600",
        "Wait>0.15", "MouseMove>-5,300", "Wait>0.01", "LDown", "Wait>1.00", "LUp", "Wait>0.10", "RDown",
        "Wait>0.10", "RUp", "Wait>0.10", "MDown", "Wait>0.10", "MUp", "Wait>1.30", "Press LCTRL", "Wait>0.10",
        "Press Shift", "Wait>0.10", "Release Shift", "Wait>0.10", "Release CTRL", "Wait>0.10", "Release LWinKey",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ConvertRecords, TheCapsLockLineTellsWhetherItWasToggledOnAndNotHeld)
{
    const TUsRecordingKeyboard keyboard;
    // The lowest bit tells that Caps Lock is toggled on, the sign that the key is down. -127 has
    // both and still gives "CapsOff", so testing the lowest bit alone would not do.
    const std::pair<int32_t, const char*> cases[] = {{1, "CapsOn"}, {0, "CapsOff"}, {-127, "CapsOff"}, {-128, "CapsOff"}};
    // Without records the Caps Lock line is the whole result, so leaving out the first and the
    // last two must also work on an empty list.
    for (const auto& [state, line] : cases)
        EXPECT_EQ(ConvertRecords({.CapsState = state}, keyboard), TLines {line}) << state;
}

TEST(ConvertRecords, AWaitIsThePauseSinceTheLastEventPlusTenTimesTheSpeed)
{
    struct Case {
        int32_t speed;
        uint32_t last;
        uint32_t time;
        const char* wait;
    };
    // One step of speed adds 10 ms: at speed 5 a pause of 250 ms becomes 300, and at -10 a pause
    // of 500 becomes 400. The result is never written below 0.01. In the last case the clock has
    // wrapped, and the 272 ms that passed are not recovered: 0x10 counts as earlier than
    // 0xFFFFFF00.
    const Case cases[] = {
        {0, 1000, 1250, "Wait>0.25"},
        {0, 1000, 1005, "Wait>0.01"},  // hundredths rounded half up
        {0, 1000, 13994, "Wait>12.99"},
        {0, 1000, 1000, "Wait>0.01"},  // no pause
        {5, 1000, 1250, "Wait>0.30"},
        {5, 1000, 900, "Wait>0.05"},   // an earlier time: the speed's share alone
        {-100, 1000, 1500, "Wait>0.01"},  // a negative pause counts as none
        {-10, 1000, 1500, "Wait>0.40"},
        {0, 0xFFFFFF00u, 0x10, "Wait>0.01"},  // times compare unsigned
    };
    using RecordedMessage::KeyDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.last) + " " + std::to_string(c.time));
        // No wait goes before the first two lines.
        const TLines lines = Convert({Key(KeyDown, 'A', 0), Key(KeyDown, 'B', c.last), Key(KeyDown, 'C', c.time)}, {}, true, c.speed);
        EXPECT_EQ(lines, (TLines {"CapsOff", "Send>a", "Send>b", c.wait, "Send>c"}));
    }
}

TEST(ConvertRecords, MarkersTakeTheWindowListInOrderWhenWindowsAreRecorded)
{
    using RecordedMessage::KeyDown;
    // Four markers meet three window lines. A marker uses up its line even when that line cannot
    // be read; otherwise the third marker would get "No edges" and the windows after it would
    // shift.
    const std::vector<TRecordedEvent> events {
        kMarker, Key(KeyDown, 'A', 100), kMarker, Key(KeyDown, 'B', 300), kMarker, kMarker, Key(KeyDown, 'C', 600),
    };
    // The second marker's line has no edges and gives no lines; the fourth marker finds no line left.
    const TLines windowList {"Part, final - Writer:0:640:0:480", "No edges", "Third:0:1:0:1"};
    EXPECT_EQ(Convert(events, windowList),
              (TLines {"CapsOff", "WaitWindowOpen>Part, final - Writer", "MoveWindow>Part*,0,0", "ResizeWindow>Part*,640,480",
                       "Send>a", "Wait>0.20", "Send>b", "WaitWindowOpen>Third", "MoveWindow>Third,0,0", "ResizeWindow>Third,1,1",
                       "Wait>0.30", "Send>c"}));
    EXPECT_EQ(Convert(events, {windowList[0]}),
              (TLines {"CapsOff", "WaitWindowOpen>Part, final - Writer", "MoveWindow>Part*,0,0", "ResizeWindow>Part*,640,480",
                       "Send>a", "Wait>0.20", "Send>b", "Wait>0.30", "Send>c"}))
        << "markers without a line left give none";
    // Without the window lines "Send>b" is the second line after "CapsOff" and loses the wait of
    // 0.20 it has above.
    EXPECT_EQ(Convert(events, windowList, false), (TLines {"CapsOff", "Send>a", "Send>b", "Wait>0.30", "Send>c"}))
        << "windows not recorded";
}

TEST(ConvertRecords, OnlyTheRecordsFromTheSecondToTheThirdLastAreConverted)
{
    const TUsRecordingKeyboard keyboard;
    using RecordedMessage::KeyDown;
    // Of five records A falls away in front and D and E at the end, which leaves B and C.
    const std::vector<TRecordedEvent> records {Key(KeyDown, 'A', 0), Key(KeyDown, 'B', 0), Key(KeyDown, 'C', 0),
                                               Key(KeyDown, 'D', 0), Key(KeyDown, 'E', 0)};
    EXPECT_EQ(ConvertRecords({.Records = records}, keyboard), (TLines {"CapsOff", "Send>b", "Send>c"}));
    // Three records are exactly the ones left out, so nothing but the Caps Lock line remains.
    EXPECT_EQ(ConvertRecords({.Records = {records.begin(), records.begin() + 3}}, keyboard), TLines {"CapsOff"});

    // A marker before the first event is converted, so that each later marker takes its own window.
    std::vector<TRecordedEvent> marked = records;
    // The later position is filled first, so that the insertion in front does not shift it. The
    // order becomes marker, A, B, marker, C, D, E.
    marked.insert(marked.begin() + 2, kMarker);
    marked.insert(marked.begin(), kMarker);
    // The marker in front does not count as the first record: A is still left out, and "First"
    // comes before "Send>b". All times are zero, so the wait before "Send>c" is the smallest one,
    // 0.01.
    EXPECT_EQ(ConvertRecords({.Records = marked, .WindowList = {"First:0:1:0:1", "Second:0:2:0:2"}, .RecordWindows = true},
                             keyboard),
              (TLines {"CapsOff", "WaitWindowOpen>First", "MoveWindow>First,0,0", "ResizeWindow>First,1,1", "Send>b",
                       "WaitWindowOpen>Second", "MoveWindow>Second,0,0", "ResizeWindow>Second,2,2", "Wait>0.01", "Send>c"}));
}

} // namespace
