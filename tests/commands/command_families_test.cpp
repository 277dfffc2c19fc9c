// The small command families bound through the one binding place, over a fake host: Wait, the date and time parts, Assigned, the Message settings and the VBScript guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_families.h"
#include "commands/message_commands.h"
#include "commands/time_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using message_commands::ReadMessageWindowCall;
using time_commands::kLongestWaitMilliseconds;
using time_commands::WaitMillisecondsOf;

class CommandFamiliesTest : public ::testing::Test, protected CommandTestRun {
protected:
    CommandFamiliesTest()
    {
        BindCommandFamilies(host.dispatcher);
        AtLine(3);
    }

    using CommandTestRun::Run;
};

// Seconds are read from the start of the text, turned into milliseconds and rounded to the
// nearest: 0.0016 gives 1.6 and so 2, while 0.0004 gives 0.4 and so 0. Negative numbers and texts
// without a number give 0, and too long a wait is cut to the longest one. 1e400 overflows and gets
// the longest wait, but the written word inf counts as no number.
TEST(WaitMillisecondsOfTest, ReadsLeadingSecondsAndKeepsWithinBounds)
{
    const struct {
        const char* seconds;
        int64_t milliseconds;
    } cases[] = {
        {"0.5", 500},
        {"1.5", 1500},
        {"2", 2000},
        {" 0.25", 250},
        {"3 seconds", 3000},
        {"0,5", 0},  // the decimal point is "." whatever the locale
        {"1e-3", 1},
        {"0.0004", 0},
        {"0.0016", 2},
        {"abc", 0},
        {"", 0},
        {"-2", 0},
        {"-1e400", 0},
        {"inf", 0},
        {"nan", 0},
        {"2147483.647", kLongestWaitMilliseconds},
        {"1e9", kLongestWaitMilliseconds},
        {"1e400", kLongestWaitMilliseconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(WaitMillisecondsOf(c.seconds), c.milliseconds);
    }
}

TEST_F(CommandFamiliesTest, WaitWaitsTheResolvedSecondsOnTheHost)
{
    // T works with and without percent signs, because a bare argument that names a variable is
    // resolved too.
    Set("T", "0.3");
    const struct {
        const char* argument;
        int64_t milliseconds;
    } cases[] = {{"%T%", 300}, {"T", 300}, {"0.02", 20}, {"abc", 0}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Cleared so that the cases expecting 0 cannot see the wait of the case before.
        host.waitedMilliseconds = 0;
        Run("WAI", c.argument);
        EXPECT_EQ(host.waitedMilliseconds, c.milliseconds);
    }
}

// Only the date and the time follow the user's formats; the single parts stay the same in both
// columns, with two digits for 9, 5 and 3. The day of the week counts from Sunday as 1, so Tuesday
// is 3.
TEST_F(CommandFamiliesTest, DatePartsOfTheHostsMomentInTheUsersFormats)
{
    // Tuesday 15 December 2026, 09:05:03.
    const struct {
        const char* code;
        const char* usFormats;
        const char* germanFormats;
    } cases[] = {
        {"GDT", "12/15/2026", "15.12.2026"}, {"GTM", "9:05:03 AM", "09:05:03"}, {"YEA", "2026", "2026"},
        {"MON", "12", "12"},                 {"DAY", "15", "15"},               {"DOW", "3", "3"},
        {"HOU", "09", "09"},                 {"MIN", "05", "05"},               {"SEC", "03", "03"},
    };
    TFormatSettings german;
    german.ShortDateFormat = "dd.MM.yyyy";
    german.LongTimeFormat = "HH:mm:ss";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The default settings serve as the US formats and must be put back for each case, since
        // the second half of the loop leaves the German ones.
        host.formats = TFormatSettings{};
        Run(c.code, "R");
        EXPECT_EQ(Value("R"), c.usFormats);
        host.formats = german;
        // R already holds the US text here, and it must still be taken as the name to write to and
        // not be resolved.
        Run(c.code, "R");
        EXPECT_EQ(Value("R"), c.germanFormats);
    }
}

TEST_F(CommandFamiliesTest, DatePartsTakeTheVariableNameAsWritten)
{
    // If the name were resolved, the year would land in OTHER, which therefore has to stay unset.
    Set("NAME", "OTHER");
    host.now = TDateTimeParts{2026, 1, 4, 23, 59, 58, 0, 0};  // a Sunday
    Run("YEA", "NAME");
    Run("DOW", "D");
    Run("HOU", "H");
    EXPECT_EQ(Value("NAME"), "2026");
    EXPECT_EQ(Value("OTHER"), "(unset)");
    EXPECT_EQ(Value("D"), "1");
    EXPECT_EQ(Value("H"), "23");
}

TEST_F(CommandFamiliesTest, AssignedLooksAtVariablesAndSlashParameters)
{
    // A process parameter counts when it starts with a slash and has an equals sign. Its name ends
    // at the first one, so /Mixed=x=y is named Mixed, and letter case does not matter.
    host.processParameters = {"/PARAM=1", "/flag", "PLAIN=2", "/Mixed=x=y"};
    Set("A", "value");
    const struct {
        const char* argument;
        const char* result;
    } cases[] = {
        {"A,R", "TRUE"},
        {"a,R", "TRUE"},
        {"B,R", "FALSE"},
        {" A,R", "FALSE"},     // the name is not trimmed
        {"%A%,R", "FALSE"},    // nor resolved
        {"param,R", "TRUE"},
        {"MIXED,R", "TRUE"},
        {"FLAG,R", "FALSE"},   // a parameter without "=" names nothing
        {"PLAIN,R", "FALSE"},  // nor one without the slash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // A value that is neither TRUE nor FALSE shows that each case really writes R.
        Set("R", "old");
        Run("ASS", c.argument);
        EXPECT_EQ(Value("R"), c.result);
    }
}

// The order is visible from outside: the result variable is set to FALSE first, and only then is
// the name looked up. With FRESH,FRESH the first step creates the very variable that the second
// step finds, which turns the answer into TRUE.
TEST_F(CommandFamiliesTest, AssignedWritesFalseBeforeItLooks)
{
    // Without a comma the whole argument names the result.
    Run("ASS", "NEWNAME");
    EXPECT_EQ(Value("NEWNAME"), "FALSE");
    // A result of the same name as the variable looked for exists by then.
    Run("ASS", "FRESH,FRESH");
    EXPECT_EQ(Value("FRESH"), "TRUE");
}

TEST_F(CommandFamiliesTest, MessageSettingsAreReadAtEachCall)
{
    Set("TEXT", "hello");
    // Unset texts come back as the setting's name between percent signs, so whoever uses the call
    // must cope with a width that is no number. Modal comes from the last argument and not from a
    // variable.
    TMessageWindowCall unset = ReadMessageWindowCall(ctx, "%TEXT% world", false);
    EXPECT_EQ(unset.Text, "hello world");
    EXPECT_FALSE(unset.NewWindow);
    EXPECT_EQ(unset.Width, "%MSG_WIDTH%");
    EXPECT_EQ(unset.Height, "%MSG_HEIGHT%");
    EXPECT_EQ(unset.Left, "%MSG_XPOS%");
    EXPECT_EQ(unset.Top, "%MSG_YPOS%");
    EXPECT_FALSE(unset.KeepPosition || unset.Centered || unset.StayOnTop || unset.Modal);

    const std::vector<std::pair<std::string, std::string>> settings = {
        {"MSG_MULTI", "1"}, {"MSG_WIDTH", "300"},   {"MSG_HEIGHT", "150"}, {"MSG_XPOS", "CENTER"},
        {"MSG_YPOS", "40"}, {"MSG_CENTERED", "1"}, {"MSG_STAYONTOP", "1"}, {"MSG_MEMPOS", "1"},
    };
    for (const auto& [name, value] : settings) Set(name, value);
    // The same context is read again after the settings changed, so nothing may be kept from the
    // first call.
    const TMessageWindowCall set = ReadMessageWindowCall(ctx, "x", true);
    EXPECT_TRUE(set.NewWindow);
    EXPECT_EQ(set.Width, "300");
    EXPECT_EQ(set.Height, "150");
    EXPECT_EQ(set.Left, "CENTER");
    EXPECT_EQ(set.Top, "40");
    EXPECT_TRUE(set.KeepPosition && set.Centered && set.StayOnTop && set.Modal);

    // A flag is on only for exactly "1".
    for (const char* name : {"MSG_MULTI", "MSG_CENTERED", "MSG_STAYONTOP", "MSG_MEMPOS"}) Set(name, "TRUE");
    const TMessageWindowCall notOne = ReadMessageWindowCall(ctx, "x", false);
    EXPECT_FALSE(notOne.NewWindow || notOne.KeepPosition || notOne.Centered || notOne.StayOnTop || notOne.Modal);
}

TEST_F(CommandFamiliesTest, MessageInputAndAskAreBoundAndAHostWithoutWindowsShowsOnlyTheQuestion)
{
    Set("R", "before");
    Run("MSG", "hello");
    Run("MDL", "hello");
    // Without windows the input yields an empty text and not the default from the argument, and
    // the old value of R is overwritten.
    Run("INP", "R,prompt,default");
    EXPECT_EQ(Value("R"), "");
    EXPECT_TRUE(host.boxes.empty());
    // No answer is prepared on the host, and the result is still YES, with the question as the
    // only box shown.
    Run("ASK", "Sure?,A");
    EXPECT_EQ(Value("A"), "YES");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Sure?"});
}

// Both commands show the box whatever IGNOREERRORS says, and only the answer decides: Abort stops
// the run once, Ok lets it go on. The table pairs each command with both settings and both
// answers.
TEST_F(CommandFamiliesTest, VBScriptCommandsWithoutVBScriptShowTheirBoxEvenUnderIgnoreErrors)
{
    const struct {
        const char* code;
        const char* ignoreErrors;
        TModalResult answer;
        int32_t stops;
    } cases[] = {
        {"VBR", "0", TModalResult::mrOk, 0},
        {"VBE", "0", TModalResult::mrAbort, 1},
        {"VBR", "1", TModalResult::mrAbort, 1},
        {"VBE", "1", TModalResult::mrOk, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " IGNOREERRORS=" + c.ignoreErrors);
        Set("IGNOREERRORS", c.ignoreErrors);
        // The recorded boxes and stops add up over the loop, so they are cleared to count those of
        // one case.
        host.boxes.clear();
        host.stopCalls = 0;
        host.answers = {c.answer};
        Run(c.code, "Proc,1,2");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].Text, "Line: 3 VBScript Runtimes Are Not Properly Installed");
        EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
        EXPECT_EQ(host.stopCalls, c.stops);
    }
}

// With VBScript marked as available the guard lets both commands through: no box appears and the
// run is not stopped.
TEST_F(CommandFamiliesTest, VBScriptCommandsWithVBScriptShowNoBox)
{
    host.state.VBScriptAvailable = true;
    Run("VBR", "Proc");
    Run("VBE", "1+1,R");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.stopCalls, 0);
}

} // namespace
