// The command routine pattern: argument cutting, settings, error reports and the standard wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

// Checks the helpers that command routines share, most of them in tables of input and expected
// output. The ones that cut or convert plain text are called directly; the others get a
// CommandTestRun, whose context holds the variables and whose fake host plays the user and the
// clock. Tests queue answers for the boxes, move the tick or hook into message processing, and
// then look at the returned value and at what the host recorded. A cut that finds no comma gives
// an empty piece and passes the whole text on, which is why a lone piece ends up last.
TEST(SplitArguments, CutsFromTheLeftAndShiftsMissingPiecesIntoTheLast)
{
    struct Case {
        const char* text;
        size_t count;
        std::vector<std::string> expected;
    };
    // With a count of 3 there are two cuts. For "a,b" the first takes a, the second finds no comma
    // in b and gives an empty piece, and b becomes the last. For "a,b,c,d" the last piece keeps
    // its comma.
    const Case cases[] = {
        {"a,b,c", 3, {"a", "b", "c"}},
        {"a,b,c,d", 3, {"a", "b", "c,d"}},
        {"a,b", 3, {"a", "", "b"}},
        {"a", 2, {"", "a"}},
        {"", 2, {"", ""}},
        {",,", 3, {"", "", ""}},
        {"one piece, kept", 1, {"one piece, kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitArguments(c.text, c.count), c.expected);
    }
}

// Since the rest is resolved before it is cut, one variable can supply several pieces: "1,%REST%"
// first gives 1, then the rest becomes 2,3,4,shot.bmp and is cut at its own commas.
TEST(CutResolvingRest, ResolvesTheRestBeforeEachCut)
{
    CommandTestRun run;
    run.Set("CORNER", "10,20");
    run.Set("REST", "2,3,4,shot.bmp");
    run.Set("NAME", "%INNER%");
    run.Set("INNER", "deep.jpg");
    const struct {
        const char* argument;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1,2,3,4,a.bmp", {"1", "2", "3", "4", "a.bmp"}},
        {"1,%REST%", {"1", "2", "3", "4", "shot.bmp"}},
        {"5,%REST%,more", {"5", "2", "3", "4", "shot.bmp,more"}},
        // The first piece is cut before anything is resolved.
        {"%CORNER%,30,40,b.bmp", {"10,20", "30", "40", "", "b.bmp"}},
        // A piece cut from a resolved rest is resolved once more.
        {"0,0,5,5,%NAME%", {"0", "0", "5", "5", "deep.jpg"}},
        // Too few pieces: empty ones where the commas are missing, the rest in the last.
        {"7,8", {"7", "", "", "", "8"}},
        {"1,2,3,4,c,d.bmp", {"1", "2", "3", "4", "c,d.bmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CutResolvingRest(run.ctx, c.argument, 5), c.pieces);
    }
}

// The last argument is the index, from 0, of the piece to leave alone. In "a,%REST%" the rest
// becomes b,V,d: with index 2 the V stays, with index 1 it is resolved to value, because a bare
// variable name is resolved as well.
TEST(CutResolvingRest, LeavesThePieceNamedAsWrittenUnresolved)
{
    CommandTestRun run;
    run.Set("V", "value");
    run.Set("REST", "b,V,d");
    const struct {
        const char* argument;
        size_t count;
        size_t asWritten;
        std::vector<std::string> pieces;
    } cases[] = {
        {"%V%,V,%V%", 3, 1, {"value", "V", "value"}},
        {"V,%V%", 2, 0, {"V", "value"}},
        // A piece cut from a resolved rest is not resolved again, but the rest it came from was.
        {"a,%REST%", 4, 2, {"a", "b", "V", "d"}},
        {"a,%REST%", 4, 1, {"a", "b", "value", "d"}},
        {"%V%", 1, 0, {"%V%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CutResolvingRest(run.ctx, c.argument, c.count, c.asWritten), c.pieces);
    }
}

// A result of 0 means no limit, so a mistyped timeout makes a wait endless and not short. A dollar
// sign starts a hexadecimal number, which makes $10 into 16.
TEST(WholeSecondsTimeout, CountsOnlyWholeNumbers)
{
    const struct {
        const char* text;
        int64_t seconds;
    } cases[] = {
        {"3", 3}, {" 12", 12}, {"$10", 16},
        // No limit: a fraction, a text, nothing, 0, a negative number, trailing text.
        {"2.5", 0}, {"1.0", 0}, {"abc", 0}, {"", 0}, {"0", 0}, {"-4", 0}, {"5s", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WholeSecondsTimeout(c.text), c.seconds);
    }
}

// Cutting at the last comma lets a file name in the first piece contain commas, but not one in the
// second. Without a comma the first piece is empty and the text is the rest.
TEST(CutAtLastComma, KeepsCommasOfTheFirstPiece)
{
    TArgumentCut cut = CutAtLastComma("C:\\a,b.txt,D:\\dest");
    EXPECT_EQ(cut.Piece, "C:\\a,b.txt");
    EXPECT_EQ(cut.Rest, "D:\\dest");
    cut = CutAtLastComma("no comma");
    EXPECT_EQ(cut.Piece, "");
    EXPECT_EQ(cut.Rest, "no comma");
}

// An unset setting reads as its own name between percent signs. That text is neither 1 nor a
// number, which is what makes it off and zero without a special case.
TEST(Settings, UnsetSettingsAreOffZeroAndNoLimit)
{
    CommandTestRun run;
    EXPECT_EQ(ReadSetting(run.ctx, "WIN_USEHANDLE"), "%WIN_USEHANDLE%");
    EXPECT_FALSE(SettingIsOn(run.ctx, "WIN_USEHANDLE"));
    EXPECT_EQ(NumericSetting(run.ctx, "SK_DELAY"), 0);
    SetVariable("WIN_USEHANDLE", "1", run.ctx.Vars);
    SetVariable("SK_DELAY", "25", run.ctx.Vars);
    EXPECT_TRUE(SettingIsOn(run.ctx, "WIN_USEHANDLE"));
    EXPECT_EQ(NumericSetting(run.ctx, "SK_DELAY"), 25);
    SetVariable("WIN_USEHANDLE", "TRUE", run.ctx.Vars);
    EXPECT_FALSE(SettingIsOn(run.ctx, "WIN_USEHANDLE"));
}

TEST(Settings, TimeoutsFollowTheUsersDecimalSeparator)
{
    CommandTestRun run;
    EXPECT_DOUBLE_EQ(TimeoutSeconds(run.ctx, "2.5"), 2.5);
    EXPECT_DOUBLE_EQ(TimeoutSeconds(run.ctx, "abc"), 0);
    // Changing the separator changes both results: "2,5" becomes a number, and "2.5" no longer is
    // one and gives 0, not 2.
    run.host.formats.DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(TimeoutSeconds(run.ctx, "2,5"), 2.5);
    EXPECT_DOUBLE_EQ(TimeoutSeconds(run.ctx, "2.5"), 0);
}

TEST(ErrorReports, ShowTheLineAndStopOnAbort)
{
    CommandTestRun run;
    run.AtLine(7);
    // The answers are used in order, Ok for the first box and Abort for the second. A report
    // returns true when the run may go on.
    run.host.answers = {TModalResult::mrOk, TModalResult::mrAbort};
    EXPECT_TRUE(ReportCommandError(run.ctx, "Bad thing"));
    EXPECT_FALSE(ReportCommandError(run.ctx, "Worse thing"));
    ASSERT_EQ(run.host.boxes.size(), 2u);
    EXPECT_EQ(run.host.boxes[0].Text, "Line: 7 Bad thing");
    EXPECT_EQ(run.host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
    EXPECT_EQ(run.host.stopCalls, 1);
}

TEST(ErrorReports, WindowNotPresentNamesTheTitleAndWarns)
{
    CommandTestRun run;
    run.AtLine(3);
    // Ignore counts as going on, like Ok in the other report, so the routine gets true and no stop
    // is made.
    run.host.answers = {TModalResult::mrIgnore};
    EXPECT_TRUE(ReportWindowNotPresent(run.ctx, "Notepad*"));
    ASSERT_EQ(run.host.boxes.size(), 1u);
    EXPECT_EQ(run.host.boxes[0].Text, "Line: 3 Specified Window \"Notepad*\" Not Present.\r\n"
                                      "Any Subsequent Key Sends In Script May Cause Exceptions.");
    EXPECT_EQ(run.host.boxes[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(run.host.boxes[0].Buttons, TMsgDlgButtons::AbortIgnore);
    EXPECT_EQ(run.host.stopCalls, 0);
}

// Under IGNOREERRORS both reports return true without asking, so the calling routine continues as
// if the user had chosen to go on.
TEST(ErrorReports, IgnoreErrorsShowsNothing)
{
    CommandTestRun run;
    SetVariable("IGNOREERRORS", "1", run.ctx.Vars);
    EXPECT_TRUE(ReportCommandError(run.ctx, "Bad thing"));
    EXPECT_TRUE(ReportWindowNotPresent(run.ctx, "x"));
    EXPECT_TRUE(run.host.boxes.empty());
}

TEST(StandardWait, SetsFalseOnceTheTimeoutPasses)
{
    CommandTestRun run;
    EXPECT_FALSE(WaitWithTimeout(run.ctx, "WW_RESULT", 0.05, [] { return false; }));
    EXPECT_EQ(run.ctx.Vars.Find("WW_RESULT")->VarValue, "FALSE");
    // 0.05 seconds are 50 ms, counted on the fake host and not on the real clock.
    EXPECT_GE(run.host.waitedMilliseconds, 50);
}

TEST(StandardWait, EndsTrueWhenTheConditionHolds)
{
    CommandTestRun run;
    int polls = 0;
    // A timeout of 0 sets no limit, so only the condition can end this wait, here when it is asked
    // for the third time.
    EXPECT_TRUE(WaitWithTimeout(run.ctx, "WW_RESULT", 0, [&] { return ++polls == 3; }));
    EXPECT_EQ(run.ctx.Vars.Find("WW_RESULT")->VarValue, "TRUE");
}

TEST(StandardWait, AConditionMetAsTheTimeRunsOutWins)
{
    CommandTestRun run;
    bool timeRanOut = false;
    run.host.onMessages = [&] {
        // One pass of messages moves the clock 1000 ms, past the limit of 500 ms, and makes the
        // condition true at the same moment. The condition has to be asked before the timeout is
        // allowed to decide.
        run.host.tick += 1000;
        timeRanOut = true;
    };
    EXPECT_TRUE(WaitWithTimeout(run.ctx, "WW_RESULT", 0.5, [&] { return timeRanOut; }));
    EXPECT_EQ(run.ctx.Vars.Find("WW_RESULT")->VarValue, "TRUE");
}

TEST(StandardWait, AStopEndsAWaitWithoutLimit)
{
    CommandTestRun run;
    run.host.onMessages = [&] {
        if (run.host.tick > 20) run.host.StopMacro();
    };
    EXPECT_FALSE(WaitWithTimeout(run.ctx, "WW_RESULT", 0, [] { return false; }));
    // A stop returns false but leaves the variable at TRUE, since only a timeout makes it FALSE.
    // Callers must go by the returned value to know whether the condition held.
    EXPECT_EQ(run.ctx.Vars.Find("WW_RESULT")->VarValue, "TRUE");
}

} // namespace
