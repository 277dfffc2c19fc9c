// Tests of the recorder dialog's checks, the stop letter's setting, the recorded macro's table line, the prepared application lines and the recorder's texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "manager/library/macro_field_check.h"
#include "manager/library/macro_table.h"
#include "manager/recorder/record_options.h"

namespace {

// The setting is text and gives an index counted from A as 0, while StopLetterAt turns an index
// into the letter, so the two halves of the test use the same numbering.
TEST(StopLetter, TheSettingSelectsALetterOrS)
{
    // Index 18 is S. Empty text, text that is not wholly a number, a number below 1 or above 25
    // and one too large for 32 bits all give it; a leading space is accepted. A setting of "0"
    // also gives 18, so A is not reached through the setting.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 18}, {"0", 18}, {"x", 18}, {"3x", 18}, {"-1", 18}, {"26", 18}, {"99999999999", 18},
        {"1", 1}, {"3", 3}, {" 7", 7}, {"25", 25},
    };
    for (const auto& [setting, index] : cases) EXPECT_EQ(StopLetterIndex(setting), index) << '"' << setting << '"';
    EXPECT_EQ(StopLetterAt(0), 'A');
    EXPECT_EQ(StopLetterAt(25), 'Z');
    // Indexes just outside 0 to 25 give S instead of the characters beside the alphabet: 'A' + 26
    // would be '['.
    EXPECT_EQ(StopLetterAt(26), 'S');
    EXPECT_EQ(StopLetterAt(-1), 'S');
}

// Each test gets a fresh table of four macros, and the checks only read it.
class RecordOptionsCheck : public testing::Test {
protected:
    RecordOptionsCheck()
    {
        // The hot keys cover the forms a table can hold: none, a digit and a letter, a shortcut
        // text and a single character. "Existing" has none, so only its name can clash.
        for (const auto& [name, hotKey] : {std::pair {"Existing", ""}, {"Stopper", "1S"}, {"Shortcut", "VK-Ctrl+Alt+K"},
                                           {"Single", "Q"}})
            table_.AppendRecord({.Name = name, .HotKey = hotKey});
    }

    // An empty optional means the options are accepted; otherwise it holds the text for the user.
    // Options not given here keep their defaults.
    std::optional<std::string> Problem(std::string name, char letter) const
    {
        return RecordOptionsProblem({.MacroName = std::move(name), .StopLetter = letter}, table_);
    }

    TMacroTable table_;
};

TEST_F(RecordOptionsCheck, RefusesAnEmptyNameEachForbiddenCharacterAndADeviceName)
{
    // No macro in the table uses A, so only the name can be refused in this test.
    EXPECT_EQ(Problem("", 'A'), "Please Enter A Macro Name.");
    for (const char forbidden : std::string_view(kForbiddenNameCharacters))
        EXPECT_EQ(Problem(std::string("Bad") + forbidden + "Name", 'A'), BadNameCharactersText()) << forbidden;
    for (const char* device : {"CON", "nul", "Com1"}) EXPECT_EQ(Problem(device, 'A'), kDeviceNameMessage) << device;
    // A device name is refused only as the whole name: "Console" merely begins with "CON".
    EXPECT_EQ(Problem("Console", 'A'), std::nullopt);
}

TEST_F(RecordOptionsCheck, RefusesAStopKeyThatIsAMacrosHotKeyAndANameTaken)
{
    const std::string clash = "The HotKey you have selected is assigned to a macro, please re-select.";
    const std::string taken = "A Macro With This Name Already Exists.";
    struct Case {
        const char* name;
        char letter;
        std::optional<std::string> problem;
    };
    // B is no macro's hot key, so the rows with it show the name check alone.
    const Case cases[] = {
        {"Fresh", 'S', clash},     // Ctrl+Alt+S: "1S"
        {"Fresh", 'K', clash},     // written as a shortcut text
        {"Fresh", 'Q', clash},     // a one-character code is Ctrl+Alt and it
        {"Fresh", 'B', std::nullopt},
        {"existing", 'B', taken},  // names compared with letters in either case
        {"Stopper", 'S', clash},   // the stop key is checked first, and no macro's own key is exempt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.letter);
        EXPECT_EQ(Problem(c.name, c.letter), c.problem);
    }
}

TEST(RecordedMacroLine, HasTheTwentyThreeFieldsTheTableReadsBack)
{
    const std::string line = RecordedMacroLine("Rec1", 1, "Work\\Recorded");
    // Fields are told apart by position, so empty ones keep their colons. The second argument is
    // the third field and the group is the 22nd.
    EXPECT_EQ(line, R"(Rec1:REC:1:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H:Work\Recorded:I)");
    EXPECT_EQ(RecordedMacroLine("Off", 0, ""), R"(Off:REC:0:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H::I)");

    TMacroTable table;
    table.AppendLine(line);
    // The name is found in either case. The test stops here on a failure, because the lines below
    // read record 0.
    ASSERT_EQ(table.FindMacro("rec1"), 0);
    const TSchedFields record = table.ReadMacroRecord(0);
    EXPECT_EQ(record.Name, "Rec1");
    EXPECT_EQ(record.Days, "REC");
    // The record gives the hour as two digits although the line holds "1"; the stored line itself
    // stays unchanged, as the last check shows.
    EXPECT_EQ(record.Hour, "01");
    EXPECT_EQ(record.Group, "Work\\Recorded");
    EXPECT_EQ(table.Line(0), line);
}

TEST(PrepareAppLines, StartTheApplicationAndPlaceItsWindow)
{
    const TForegroundView window {.Title = "Pad, new", .Edges = {.Left = 10, .Top = 20, .Right = 810, .Bottom = 620}};
    const TPreparedApp app = PrepareAppLines("C:\\Tools\\pad.exe /n", "C:\\Tools", window);
    EXPECT_EQ(app.ChangeDirectory, "Change Directory>C:\\Tools");
    EXPECT_EQ(app.RunProgram, "Run Program>C:\\Tools\\pad.exe /n");
    EXPECT_EQ(app.WaitWindowOpen, "WaitWindowOpen>Pad, new");
    // A comma separates this command's parameters, so the title is cut before its own comma and
    // ended with "*": "Pad, new" becomes "Pad*".
    EXPECT_EQ(app.MoveWindow, "MoveWindow>Pad*,10,20");
    // The size comes from the edges: 810 - 10 = 800 wide and 620 - 20 = 600 high.
    EXPECT_EQ(app.ResizeWindow, "ResizeWindow>Pad*,800,600");
    EXPECT_EQ(app.SetFocus, "SetFocus>Pad, new") << "SetFocus reads its whole parameter as the title";
    // Without a folder the line is kept but turned into a script comment, so the program starts
    // without a change of directory.
    EXPECT_EQ(PrepareAppLines("pad.exe", "", {.Title = "Pad"}).ChangeDirectory, "//Change Directory>");
    EXPECT_EQ(PrepareAppLines("pad.exe", "", {.Title = "Pad"}).SetFocus, "SetFocus>Pad");
}

TEST(RecorderTexts, NameTheLetterTheErrorThePassAndTheDroppedInput)
{
    // The two counts of dropped input cover the plural and the singular, where both the noun and
    // the verb change.
    const std::pair<std::string, const char*> cases[] = {
        {RecordNoticeText('S'),
         "Tavrix will now minimize and record everything you do.\r\nPress CTRL-ALT-S to stop recording."},
        {HotKeyRefusedText('Q'), "Unable to register CTRL+ALT+Q. Please choose an alternative"},
        {HookRefusedText(1428), "Unable to start recording (1428)"},
        {ConvertingStatus(1), "Converting: Parse 1/14"},
        {ConvertingStatus(14), "Converting: Parse 14/14"},
        {DroppedInputText(123),
         "The recording buffer was full: 123 input events after the first 6500 records were not recorded."},
        {DroppedInputText(1), "The recording buffer was full: 1 input event after the first 6500 records was not recorded."},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

} // namespace
