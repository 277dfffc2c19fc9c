// Tests of the refining passes (moves, typing, presses, clicks, waits, the last line) and of the refined script's header.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "manager/recorder/recording_refine.h"
#include "tests/manager/recorder/us_recording_keyboard.h"

namespace {

using TLines = std::vector<std::string>;

// A line no pass merges: the script's last line, which the last pass drops.
constexpr char kLastLine[] = "Let>END=1";

// The lines refined after "CapsOff", with kLastLine after them.
TLines Refined(TLines lines, int32_t sensitivity = 10)
{
    // The two added lines are the frame a real script has, so a case lists just the lines between
    // them. Without kLastLine the dropping of the last line would eat into the lines under test.
    lines.insert(lines.begin(), "CapsOff");
    lines.emplace_back(kLastLine);
    const TUsRecordingKeyboard keyboard;
    TLines refined = RefineLines(std::move(lines), {.MouseSensitivity = sensitivity}, keyboard);
    // This check must come before the erase below, which is undefined on an empty vector.
    // ADD_FAILURE does not leave the function, hence the return.
    if (refined.empty() || refined.front() != "CapsOff") {
        ADD_FAILURE() << "the Caps Lock line stays first";
        return refined;
    }
    refined.erase(refined.begin());
    return refined;
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and it has to be unique within the suite.
struct RefineCase {
    const char* name;
    TLines raw;
    TLines refined;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the bytes of the struct, so it has to stay in the namespace of RefineCase.
void PrintTo(const RefineCase& refineCase, std::ostream* out) { *out << refineCase.name; }

class RefinePasses : public testing::TestWithParam<RefineCase> {};

TEST_P(RefinePasses, MergeWhatAPersonWouldWriteAsOne)
{
    EXPECT_EQ(Refined(GetParam().raw), GetParam().refined);
}

// Waits merge in two ways. Around moves and clicks they are summed and put after the merged line:
// the double click has 0.1 + 3.5 + 0.1 = 3.7, and no pause is too long for it. In typed text and
// repeated presses the last wait replaces the earlier ones: 0.1 and 0.2 between texts leave 0.2.
// Shift goes into the text only when nothing but typing and waits lies between its press and
// release, so h and 1 become H! while a click keeps the Shift lines.
INSTANTIATE_TEST_SUITE_P(Recordings, RefinePasses, testing::Values(
    RefineCase {"moves_the_last_position_and_the_sum_of_waits",
                {"MouseMove>100,100", "Wait>0.05", "MouseMove>120,130", "Wait>0.05", "LDown", "Wait>0.1", "LUp"},
                {"MouseMove>120,130", "Wait>0.1", "LClick", "Wait>0.1"}},
    RefineCase {"two_clicks_seconds_apart_a_double_click",
                {"LDown", "Wait>0.1", "LUp", "Wait>3.5", "LDown", "Wait>0.1", "LUp"}, {"LDblClick", "Wait>3.7"}},
    RefineCase {"a_right_click", {"RDown", "Wait>0.2", "RUp", "Wait>0.3", "MouseMove>50,50"},
                {"RClick", "Wait>0.5", "MouseMove>50,50"}},
    RefineCase {"middle_clicks_without_waits", {"MDown", "MUp", "MDown", "MUp"}, {"MDblClick"}},
    RefineCase {"a_drag_is_no_click", {"LDown", "Wait>0.5", "MouseMove>300,300", "LUp"},
                {"LDown", "Wait>0.5", "MouseMove>300,300", "LUp"}},
    RefineCase {"typed_texts_joined_with_the_last_wait", {"Send>a", "Wait>0.1", "Send>b", "Wait>0.2", "Press Enter"},
                {"Send>ab", "Wait>0.2", "Press Enter"}},
    RefineCase {"shifted_typing_one_text",
                {"Press Shift", "Wait>0.1", "Send>h", "Wait>0.1", "Send>1", "Wait>0.2", "Release Shift", "Wait>0.1",
                 "Send>i"},
                {"Send>H!i", "Wait>0.1"}},
    RefineCase {"shift_held_over_a_click_stays", {"Press Shift", "Wait>0.1", "LDown", "LUp", "Release Shift"},
                {"Press Shift", "Wait>0.1", "LClick", "Release Shift"}},
    RefineCase {"tab_three_times_with_the_last_wait",
                {"Press Tab", "Wait>0.2", "Press Tab", "Wait>0.3", "Press Tab", "Wait>0.4", "Send>x"},
                {"Press Tab * 3", "Wait>0.4", "Send>x"}},
    RefineCase {"a_single_press_as_it_is", {"Press Enter", "Wait>0.2", "Press Tab"}, {"Press Enter", "Wait>0.2", "Press Tab"}},
    RefineCase {"a_repeated_release_once", {"Release ALT", "Release ALT", "Release ALT", "Send>x"}, {"Release ALT", "Send>x"}},
    RefineCase {"waits_summed_one_without_number_as_none",
                {"ResizeWindow>Doc,10,10", "Wait>0.1", "Wait>", "Wait>0.15", "Release CTRL"},
                {"ResizeWindow>Doc,10,10", "Wait>0.25", "Release CTRL"}},
    RefineCase {"typed_text_holding_wait_is_no_wait",
                {"Release CTRL", "Wait>0.5", "Send>Wait>2", "Wait>0.25", "Release CTRL"},
                {"Release CTRL", "Wait>0.5", "Send>Wait>2", "Wait>0.25", "Release CTRL"}},
    RefineCase {"no_wait_before_a_window_wait",
                {"Release CTRL", "Wait>0.3", "WaitWindowOpen>Doc: a:b", "MoveWindow>Doc: a:b,0,0",
                 "ResizeWindow>Doc: a:b,10,10"},
                {"Release CTRL", "WaitWindowOpen>Doc: a:b", "MoveWindow>Doc: a:b,0,0", "ResizeWindow>Doc: a:b,10,10"}}),
    [](const testing::TestParamInfo<RefineCase>& info) { return std::string(info.param.name); });

TEST(RefineLines, MovesCloserThanTheSensitivityInBothDirectionsGo)
{
    // A move is measured from the last one that was kept, starting at 0,0, and goes when both
    // distances are below the sensitivity. At 10, the move to 5,5 goes, and 14,14 stays because it
    // is 14 from the start, though just 9 from the dropped move. 33,40 is only 3 away from 30,14
    // across but 26 down, so it stays even at 20.
    const TLines raw {"MouseMove>5,5", "LDown", "MouseMove>14,14", "LUp", "MouseMove>30,14", "RDown", "MouseMove>33,40", "RUp"};
    struct Case {
        int32_t sensitivity;
        TLines refined;
    };
    // Sensitivity 0 drops nothing, as no distance is below zero. At 20 the move to 14,14 goes as
    // well, which shows that moves have to be dropped before clicks are merged: only then do LDown
    // and LUp stand next to each other.
    const Case cases[] = {
        {0, raw},
        {10, {"LDown", "MouseMove>14,14", "LUp", "MouseMove>30,14", "RDown", "MouseMove>33,40", "RUp"}},
        // The move between the press and the release gone, they make a click.
        {20, {"LClick", "MouseMove>30,14", "RDown", "MouseMove>33,40", "RUp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Refined(raw, c.sensitivity), c.refined) << c.sensitivity;
}

TEST(RefineLines, TheLastLineIsDroppedAndARunReachingItKeepsIt)
{
    const TUsRecordingKeyboard keyboard;
    // The dropped line can be any command; the Caps Lock line in front is left.
    EXPECT_EQ(RefineLines({"CapsOff", "Let>X=1"}, {}, keyboard), TLines {"CapsOff"});
    // The typing reaches the end of the script, and its last letter must survive the dropping of
    // the last line: b is kept in "Send>ab", followed by the one wait of the run.
    EXPECT_EQ(RefineLines({"CapsOff", "Send>a", "Wait>0.1", "Send>b"}, {}, keyboard),
              (TLines {"CapsOff", "Send>ab", "Wait>0.1"}));
    // An empty script has no last line to drop and comes back empty.
    EXPECT_EQ(RefineLines({}, {}, keyboard), TLines {});
}

TEST(RefineLines, TellsEachPassBeforeItRuns)
{
    std::vector<int> passes;
    const TUsRecordingKeyboard keyboard;
    // The callback is told of all the passes even when the script has a single line and there is
    // nothing to merge. Other tests leave OnPass unset, so refining must also work without it.
    RefineLines({"CapsOff"}, {.OnPass = [&](int pass) { passes.push_back(pass); }}, keyboard);
    // The numbers start at 1 and rise without gaps. A pass that is added or removed changes this
    // list.
    EXPECT_EQ(passes, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(RefineRecording, TypedHiFromTheRecordsIsOneText)
{
    using namespace RecordedMessage;
    const auto key = [](uint32_t message, uint32_t virtualKey, uint32_t time) {
        return TRecordedEvent {message, virtualKey, 0, time, 0};
    };
    const TUsRecordingKeyboard keyboard;
    const TLines raw = ConvertRecords({.Records = {key(KeyUp, 13, 0), key(KeyDown, 16, 100), key(KeyDown, 'H', 200),
                                                   key(KeyUp, 'H', 260), key(KeyUp, 16, 300), key(KeyDown, 'I', 400),
                                                   key(KeyUp, 'I', 450), key(KeyDown, 17, 900), key(KeyDown, 18, 950)}},
                                      keyboard);
    // The last field of the time is the day of the week, counted from Sunday as 0, so 4 is
    // Thursday. The header takes the name of the day from it.
    const TRefineOptions options {.ScriptPath = "C:\\Macros\\Hi.scp", .RecordedAt = {2026, 12, 17, 15, 36, 0, 0, 4},
                                  .RecordWindows = false};
    // Shift turns the h into H, the i typed after its release joins the text, and the last wait
    // follows, rewritten from 0.10 to 0.1. As windows are not recorded, the header has no
    // WW_TIMEOUT line.
    EXPECT_EQ(RefineRecording(raw, options, keyboard),
              (TLines {"// C:\\Macros\\Hi.scp", "// Recorded on Thursday, December 17, 2026, at 03:36 PM", "",
                       "//Recorded Events", "CapsOff", "Send>Hi", "Wait>0.1"}));
}

TEST(RecordingHeader, NamesTheScriptAndTheTimeAndPreparesTheApplicationAndWindows)
{
    // These are finished script lines, with the comma in the title already cut to Pad*; the header
    // copies them as they are and adds just comments and blank lines.
    const TPreparedApp app {"Change Directory>C:\\Tools", "Run Program>C:\\Tools\\pad.exe", "WaitWindowOpen>Pad, new",
                            "MoveWindow>Pad*,10,20", "ResizeWindow>Pad*,800,600", "SetFocus>Pad*"};
    TRefineOptions options {.ScriptPath = "C:\\Macros\\Rec.scp", .RecordedAt = {2026, 3, 1, 9, 5, 0, 0, 0}};
    // RecordWindows is on by default, which brings the WW_TIMEOUT line; without a prepared
    // application its three sections are left out.
    const TLines plain = RecordingHeader(options);
    EXPECT_EQ(plain, (TLines {"// C:\\Macros\\Rec.scp", "// Recorded on Sunday, March 1, 2026, at 09:05 AM", "",
                              "//Recorded Events", "Let>WW_TIMEOUT=5"}));

    options.App = app;
    options.RecordWindows = false;
    // The order matters to the script that runs later: the folder is set before the program
    // starts, and the window is awaited before it is moved, sized and focused.
    EXPECT_EQ(RecordingHeader(options),
              (TLines {"// C:\\Macros\\Rec.scp", "// Recorded on Sunday, March 1, 2026, at 09:05 AM", "",
                       "// Run program and wait for it to be active", app.ChangeDirectory, app.RunProgram,
                       app.WaitWindowOpen, "", "// Ensure it always opens with the same dimensions", app.MoveWindow,
                       app.ResizeWindow, "", "// Focus the app", app.SetFocus, "", "//Recorded Events"}));
}

TEST(RecordingHeader, TheTimeIsWrittenWithTwelveHours)
{
    // Hour 0 is written as 12 AM and hour 12 as 12 PM, the two values a plain remainder by 12
    // would turn into 0. Hours and minutes have two digits, the day has no leading zero.
    const std::pair<TDateTimeParts, const char*> cases[] = {
        {{2026, 1, 5, 0, 7, 0, 0, 1}, "// Recorded on Monday, January 5, 2026, at 12:07 AM"},
        {{2026, 1, 5, 12, 0, 0, 0, 1}, "// Recorded on Monday, January 5, 2026, at 12:00 PM"},
        {{2027, 10, 30, 23, 59, 0, 0, 6}, "// Recorded on Saturday, October 30, 2027, at 11:59 PM"},
    };
    // The time is the second line, after the script's path, which has its line even when no path
    // is given.
    for (const auto& [when, line] : cases) EXPECT_EQ(RecordingHeader({.RecordedAt = when})[1], line);
}

TEST(WaitSumText, TheShortestFormOfFifteenDigitsWithAPoint)
{
    // In binary 0.1 + 0.2 is slightly more than 0.3 and would show as 0.30000000000000004 with 17
    // digits; rounding to 15 hides such errors of summed waits. Trailing zeros are not written,
    // and whole seconds have no point.
    const std::pair<double, const char*> cases[] = {
        {0.1 + 0.16, "0.26"}, {3, "3"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {0, "0"}, {1234.56789, "1234.56789"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(WaitSumText(seconds), text) << text;
}

} // namespace
