// Tests of the flow commands (jumps, blocks, the If family, loops, subroutines) and the script error box.
#include "interpreter/flow_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/command_names.h"
#include "interpreter/let_command.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
#include "tests/interpreter/fake_host.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the flow commands over small scripts and checks where the run stands afterwards, mostly
// through ctx.LineIndex, the index of the next line to carry out. The fixture stands in for the
// runner: RunLine carries out one chosen line, RunScript walks from the top, and both go through
// RunLineAt. Variables, the subroutine stack and the recorded boxes live in the one context and
// host of a test, so they carry over from one RunLine to the next, and a test clears the boxes
// itself before it checks new ones. A failed search shows a box and sets the index to the script's
// size.
class FlowTest : public ::testing::Test, protected CommandTestRun {
protected:
    // Entry 0 needs its name before RunLineAt sets a line number, the number that the error boxes
    // below begin with.
    FlowTest() { ctx.Vars.NameLineNumberEntry(); }

    // Carries out line `index` of `lines` as the runner would, just after reading it.
    void RunLine(const Lines& lines, size_t index)
    {
        ctx.Lines = lines;
        RunLineAt(index);
    }

    // Walks the lines as the runner does, for the flow lines and Let; returns the lines carried out.
    int32_t RunScript(const Lines& lines)
    {
        ctx.Lines = lines;
        ctx.LineIndex = 0;
        int32_t steps = 0;
        // The cap of 1000 steps turns a script that loops forever into a failed check instead of a
        // hanging test.
        while (ctx.LineIndex < ctx.Lines.size() && !host.state.StopRequested && steps < 1000) {
            RunLineAt(ctx.LineIndex);
            ++steps;
        }
        return steps;
    }

private:
    void RunLineAt(size_t index)
    {
        const std::string line = ctx.Lines.at(index);
        ctx.LineIndex = index + 1;
        ctx.Vars.SetLineNumber(static_cast<int32_t>(ctx.LineIndex));
        const std::string code = CommandCode(line);
        // Comes before the command, as an opening comment moves the index past its end. Only the
        // code of the opening line itself is still looked at afterwards.
        SkipBlockCommentForward(line, ctx);
        const std::string renamed = RenameCommandCode(code, TrimLeft(line));
        const std::string argument = ArgumentText(line);
        // Lines that are neither runner codes nor Let have no effect here, so scripts may hold
        // them as filler.
        if (IsRunnerCode(renamed))
            RunFlowCommand(renamed, argument, line, ctx);
        else if (renamed == "LET")
            Let(ctx, argument);
    }
};

// ---- Block comments ----

TEST_F(FlowTest, BlockCommentOpenedOnALineIsPassedOver)
{
    struct Case {
        const char* Name;
        Lines Script;
        size_t Expected;
    };
    // The second line is next when the call starts. In the first case the comment closes on index
    // 2, which gives 3; an unclosed one runs to the script's size. The last case stays at 1,
    // because a comment has to open at the start of its line, leading spaces aside.
    const Case cases[] = {
        {"closed later", {"  /* start", "Goto>x", "end */  ", "Let>A=1"}, 3},
        {"closed on the same line", {"/* all here */", "Let>A=1"}, 1},
        {"never closed", {"/*", "Let>A=1", "Let>B=2"}, 3},
        {"not a comment", {"Let>A=1 /*", "Let>B=2 */"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ctx.Lines = c.Script;
        ctx.LineIndex = 1;
        SkipBlockCommentForward(c.Script[0], ctx);
        EXPECT_EQ(ctx.LineIndex, c.Expected);
    }
}

// ---- Goto ----

TEST_F(FlowTest, GotoReachesTheFirstLabelFromTheTopOutsideComments)
{
    Set("TARGET", "Here");
    RunLine({"/*", "Label>Here", "*/", "Label>Here", "Goto>%TARGET%", "Label>Here"}, 4);
    // The label at index 3 wins and the run goes on after it, at 4. The commented label would have
    // given 2, the one below the Goto 6.
    EXPECT_EQ(ctx.LineIndex, 4u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, LabelNamesCompareExactlyUnlessGotoIgnoresSpaces)
{
    const Lines script{"Label>here", "Label>Here ", "Goto> Here", "If>1=1,Here"};
    RunLine(script, 2);
    // The two spaces before Here are the message's own and the one from the argument, which is
    // kept as written.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 3 Error - Label  Here Not Found!"});
    EXPECT_EQ(ctx.LineIndex, script.size());

    host.boxes.clear();
    Set("IGNORESPACES", "1");
    RunLine(script, 2);
    // Ignoring spaces does not ignore letter case: index 2 follows "Label>Here ", while a match
    // with "Label>here" would have given 1.
    EXPECT_EQ(ctx.LineIndex, 2u);
    EXPECT_TRUE(host.boxes.empty());

    // The label search of If> trims neither side: no label matches, and no subroutine either.
    RunLine(script, 3);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 4 Error - Subroutine/Label Here Not Found!"});
}

// ---- If, Else, EndIf ----

TEST_F(FlowTest, IfJumpsToItsLabels)
{
    struct Case {
        const char* If;
        size_t Expected;
    };
    const Lines tail{"Let>A=1", "Label>Yes", "Label>No"};
    // Label>Yes is at index 2 and Label>No at 3, so the jumps land on 3 and 4. When the label for
    // the outcome is absent or empty but the other is given, the run falls through to 1 and no
    // EndIf is looked for.
    const Case cases[] = {
        {"If>1=1,Yes,No", 3}, {"If>1=2,Yes,No", 4}, {"If>1=2,Yes", 1}, {"If>1=1", 1}, {"If>1=1,,No", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.If);
        Lines script{c.If};
        script.insert(script.end(), tail.begin(), tail.end());
        RunLine(script, 0);
        EXPECT_EQ(ctx.LineIndex, c.Expected);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, IfCallsTheSubroutineWhenNoLabelHasTheName)
{
    // The call returns to the line after the If, index 1, just as GoSub would. The Goto then leads
    // around the subroutine's body.
    RunScript({"If>1=1,Work", "Let>AFTER=yes", "Goto>Done", "SRT>Work", "Let>INSIDE=yes", "END>Work", "Label>Done"});
    EXPECT_EQ(Value("INSIDE"), "yes");
    EXPECT_EQ(Value("AFTER"), "yes");
    EXPECT_TRUE(ctx.SubStack.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, FalseIfSkipsItsBlockCountingUnlabelledIfs)
{
    struct Case {
        const char* Name;
        Lines Script;
        const char* Ran;      // set by the line that runs after the skip
        const char* Skipped;  // never set
    };
    // A wrong block count shows up in one of two ways. If a nested block were not counted, the
    // skip would stop at the inner EndIf and set A; if a labelled If were counted, the only EndIf
    // would close it and the missing end would raise a box.
    const Case cases[] = {
        {"to the else", {"If>1=2", "Let>A=1", "Else", "Let>B=1", "EndIf"}, "B", "A"},
        {"nested If>", {"If>1=2", "If>1=1", "Let>A=1", "EndIf", "EndIf", "Let>B=1"}, "B", "A"},
        {"two levels", {"If>1=2", "If>1=1", "If>1=1", "EndIf", "EndIf", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
        {"nested else is not the end", {"If>1=2", "If>1=1", "Else", "Let>A=1", "EndIf", "EndIf", "Let>B=1"}, "B", "A"},
        {"labelled If> opens no block", {"If>1=2", "If>1=1,Lbl", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
        {"If family without labels", {"If>1=2", "IfFileExists>f", "EndIf", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
        {"If family ending in two commas",
         {"If>1=2", "IfWindowOpen>w,,", "EndIf", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
        {"If family with a label", {"If>1=2", "IfWindowOpen>w,Lbl", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
        {"end inside a comment", {"If>1=2", "/*", "EndIf", "*/", "Let>A=1", "EndIf", "Let>B=1"}, "B", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Variables outlast a case, so both are put back to the text that Value also gives for a
        // name without an entry.
        Set("A", "(unset)");
        Set("B", "(unset)");
        RunScript(c.Script);
        EXPECT_EQ(Value(c.Ran), "1");
        EXPECT_EQ(Value(c.Skipped), "(unset)");
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, FalseIfWithoutEndEndsTheRun)
{
    const Lines script{"Let>A=1", "If>1=2", "Let>B=1"};
    RunLine(script, 1);
    // With no Else or EndIf below, the skip has nowhere to land, so the run ends instead of
    // entering the block of a false condition.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 2 Error - missing ELSE/ENDIF"});
    EXPECT_EQ(ctx.LineIndex, script.size());
}

TEST_F(FlowTest, ElseSkipsToItsEndIfCountingEveryIfWithoutComma)
{
    struct Case {
        const char* Name;
        Lines Script;
        size_t Expected;
    };
    // The end is the EndIf at depth zero, and the expected index is the line after it. In the
    // braces case the If at index 1 takes the EndIf at 2, so the one at 3 ends the skip and gives
    // 4.
    const Case cases[] = {
        {"plain", {"Else", "Let>A=1", "EndIf", "Let>B=1"}, 3},
        {"nested braces", {"Else", "If>{1=1}", "EndIf", "EndIf", "Let>B=1"}, 4},
        {"If with comma opens none", {"Else", "If>1=1,Lbl", "EndIf", "EndIf"}, 3},
        {"end inside a comment", {"Else", "/* EndIf", "EndIf */", "EndIf"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunLine(c.Script, 0);
        EXPECT_EQ(ctx.LineIndex, c.Expected);
    }
    EXPECT_TRUE(host.boxes.empty());

    RunLine({"Else", "Let>A=1"}, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 1 Error - missing IF/ENDIF"});
    EXPECT_EQ(ctx.LineIndex, 2u);
}

TEST_F(FlowTest, TrueIfRunsItsBlockAndElseSkipsTheRest)
{
    // The command ends at the first >, so the condition is 2>1. Reaching Else in sequence means
    // the true block has run, and it skips to the EndIf.
    RunScript({"If>2>1", "Let>A=1", "Else", "Let>B=1", "EndIf", "Let>C=1"});
    EXPECT_EQ(Value("A"), "1");
    EXPECT_EQ(Value("B"), "(unset)");
    EXPECT_EQ(Value("C"), "1");
}

// ---- The If family ----

TEST_F(FlowTest, FileAndFolderTestsJumpOrEnterTheirBlocks)
{
    ScratchFolder folder;
    const std::string file = folder.Write("here.txt", "x");
    Set("FILE", file);
    struct Case {
        std::string Line;
        size_t Expected;
    };
    // Yes leads to 3 and No to 4. A false test with only a Yes label falls through to 1, while one
    // without labels skips its block, past the EndIf at index 4, to 5. The last case shows that a
    // file does not count as a folder.
    const Case cases[] = {
        {"IfFileExists>%FILE%", 1},
        {"IfFileExists>%FILE%,Yes,No", 3},
        {"IfFileExists>" + folder.File("none.txt") + ",Yes,No", 4},
        {"IfFileExists>" + folder.File("none.txt") + ",Yes", 1},
        {"IfFileExists>" + folder.File("none.txt"), 5},
        {"IfDirExists>" + folder.Path() + ",Yes", 3},
        {"IfDirExists>%FILE%,Yes,No", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        RunLine({c.Line, "Let>A=1", "Label>Yes", "Label>No", "EndIf", "Let>B=1"}, 0);
        EXPECT_EQ(ctx.LineIndex, c.Expected);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, RewrittenConditionsReadTrueAndFalseAsValues)
{
    ScratchFolder folder;
    Set("FILE", folder.Write("here.txt", "x"));
    Set("TRUE", "false");
    RunLine({"IfFileExists>%FILE%,Yes", "Label>Yes"}, 0);
    // The file exists, yet the run falls through to 1 instead of reaching 2: a script variable
    // named TRUE that holds "false" turns the outcome around.
    EXPECT_EQ(ctx.LineIndex, 1u);
}

TEST_F(FlowTest, WindowTestByTitleOrByHandle)
{
    host.windowTitles = {"Notepad"};
    host.windowHandles = {4242};
    Set("WF_TYPE", "2");
    RunLine({"IfWindowOpen>Notepad,Yes,No", "Label>Yes", "Label>No"}, 0);
    EXPECT_EQ(ctx.LineIndex, 2u);
    EXPECT_EQ(host.lastWindowSearchMode, "2");

    RunLine({"IfWindowOpen>4242,Yes,No", "Label>Yes", "Label>No"}, 0);
    // Without WIN_USEHANDLE, 4242 is taken as a title, and no window has it, although the handle
    // exists.
    EXPECT_EQ(ctx.LineIndex, 3u);

    Set("WIN_USEHANDLE", "1");
    RunLine({"IfWindowOpen>4242,Yes,No", "Label>Yes", "Label>No"}, 0);
    EXPECT_EQ(ctx.LineIndex, 2u);
}

TEST_F(FlowTest, FileChangedComparesTheFileDateWithDaysBack)
{
    ScratchFolder folder;
    const std::string file = folder.Write("dated.txt", "x");
    using namespace std::chrono;
    // Noon keeps the local date for any zone within twelve hours of UTC.
    const sys_seconds written = sys_days{year{2026} / 12 / 12} + seconds{12 * 3600};
    std::filesystem::last_write_time(file, file_clock::from_sys(written));
    // From noon on the 12th to nine on the 15th is less than three full days, but the dates are
    // three apart, and that is what counts.
    host.now = {2026, 12, 15, 9, 0, 0, 0, 2};
    Set("FILE", file);

    struct Case {
        const char* Condition;
        bool Changed;
    };
    // The file is 3 days back, so a bare 3 holds just as =3 does. The last case takes both
    // operator and number from a variable.
    const Case cases[] = {
        {"3", true}, {"=3", true}, {"=2", false}, {"<4", true}, {"<3", false}, {">2", true}, {">3", false},
        {"%DAYS%", true},
    };
    Set("DAYS", "=3");
    Set("YES", "Yes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition);
        RunLine({std::string("IfFileChanged>%FILE%,") + c.Condition + ",%YES%,No", "Label>Yes", "Label>No"}, 0);
        EXPECT_EQ(ctx.LineIndex, c.Changed ? 2u : 3u);
    }
    EXPECT_TRUE(host.boxes.empty());

    RunLine({"IfFileChanged>" + folder.File("none.txt") + ",1", "Let>A=1", "EndIf"}, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 1 File specifed in IfFileChangedSince is not valid."});
    // A missing file gets an information box and the test counts as false, so its block is
    // skipped.
    EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(ctx.LineIndex, 3u);
}

// ---- Repeat and Until ----

TEST_F(FlowTest, UntilLoopsBackToItsRepeat)
{
    // The body runs three times, with K at 1, 2 and 3 when Until is reached.
    RunScript({"Let>K=0", "Repeat>K", "Let>K=K+1", "Until>K=3", "Let>DONE=1"});
    EXPECT_EQ(Value("K"), "3");
    EXPECT_EQ(Value("DONE"), "1");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FlowTest, UntilConditionsByOperator)
{
    struct Case {
        const char* Repeat;
        const char* Until;
        bool LoopsBack;
    };
    Set("K", "0");
    Set("S", "abc");
    Set("Q", "a\"b");
    // K is 0 here, and a comma means equality. Until>K has no condition to meet and so loops back.
    const Case cases[] = {
        {"Repeat>K", "Until>K,0", false},
        {"Repeat>K", "Until>K,1", true},
        {"Repeat>K", "Until>K<>0", true},
        {"Repeat>K", "Until>K<>1", false},
        {"Repeat>K", "Until>K<1", false},
        {"Repeat>K", "Until>K>-1", false},
        {"Repeat>S", "Until>S=abc", false},
        {"Repeat>S", "Until>S=abd", true},
        {"Repeat>K", "Until>K", true},
        // A condition the evaluator cannot read ends the loop.
        {"Repeat>Q", "Until>Q=x", false},
        // The sides are texts "K " and " 0"; the loop name is trimmed.
        {"Repeat>K", "Until>K = 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Until);
        RunLine({c.Repeat, "Let>X=1", c.Until, "Let>Y=1"}, 2);
        // Looping back goes to the Repeat line itself, index 0, not to the line after it.
        EXPECT_EQ(ctx.LineIndex, c.LoopsBack ? 0u : 3u);
    }
    EXPECT_TRUE(host.boxes.empty());
    // Only the condition with the quote inside its value reaches the evaluator's message; it
    // raises no script error box.
    EXPECT_EQ(host.expressionMessages.size(), 1u);
}

TEST_F(FlowTest, UntilScansBackOverBlockComments)
{
    Set("K", "0");
    RunLine({"Repeat>K", "/* old loop", "Repeat>K", "*/", "Until>K,1"}, 4);
    // Read upwards, the comment starts at its closing mark. Taking the Repeat inside it would have
    // given 2.
    EXPECT_EQ(ctx.LineIndex, 0u);
}

TEST_F(FlowTest, UntilWithoutItsRepeatEndsTheRun)
{
    Set("K", "0");
    // Repeat>k does not serve Until>K, since the loop names compare with letter case.
    const Lines script{"Repeat>k", "Let>X=1", "Until>K,1", "Let>Y=1"};
    RunLine(script, 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 3 Error - Repeat>K Not Found!"});
    EXPECT_EQ(ctx.LineIndex, script.size());

    // A condition true on its first pass does not look for the Repeat at all.
    host.boxes.clear();
    RunLine({"Until>K,0", "Let>Y=1"}, 0);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(ctx.LineIndex, 1u);
}

// ---- Subroutines ----

TEST_F(FlowTest, GoSubPushesReturnAndSetsArgumentVariables)
{
    Set("V", "two");
    const Lines script{"Let>A=1", "GoSub>Work,1,%V%,", "Let>B=1", "SRT>Work", "Let>C=1", "END>Work"};
    RunLine(script, 1);
    EXPECT_EQ(ctx.LineIndex, 4u);
    ASSERT_EQ(ctx.SubStack.size(), 1u);
    EXPECT_EQ(ctx.SubStack[0].Name, "Work");
    EXPECT_EQ(ctx.SubStack[0].ReturnIndex, 2u);
    EXPECT_EQ(Value("WORK_VAR_1"), "1");
    EXPECT_EQ(Value("WORK_VAR_2"), "two");
    // The trailing comma passes a third, empty argument: the variable exists and is empty,
    // otherwise Value would give "(unset)".
    EXPECT_EQ(Value("WORK_VAR_3"), "");
}

TEST_F(FlowTest, OnlyTheEndOfTheCurrentSubroutineReturns)
{
    const Lines script{"GoSub>Work", "SRT>Work", "END>Other", "EndIf", "END>Work"};
    RunLine(script, 0);
    // Neither the end of another subroutine nor an EndIf takes the call off the stack; both fall
    // through to the next line.
    for (const size_t index : {2u, 3u}) {
        SCOPED_TRACE(script[index]);
        RunLine(script, index);
        EXPECT_EQ(ctx.LineIndex, index + 1);
        ASSERT_EQ(ctx.SubStack.size(), 1u);
    }
    RunLine(script, 4);
    EXPECT_EQ(ctx.LineIndex, 1u);
    EXPECT_TRUE(ctx.SubStack.empty());
}

TEST_F(FlowTest, SubroutineArgumentsStayAfterTheReturn)
{
    RunScript({"GoSub>Show,a,b,c", "GoSub>Show,x", "Goto>Done", "SRT>Show", "Let>SEEN=%SHOW_VAR_1%", "END>Show",
               "Label>Done"});
    EXPECT_EQ(Value("SEEN"), "x");
    // The second call passes one argument and sets only the first variable, so the other two still
    // hold b and c from the first call. A subroutine cannot tell from them how many arguments it
    // was given.
    EXPECT_EQ(Value("SHOW_VAR_2"), "b");
    EXPECT_EQ(Value("SHOW_VAR_3"), "c");
}

TEST_F(FlowTest, SubroutineReachedInSequenceIsPassedOver)
{
    // Without a call, SRT jumps behind its own END, and the EndIf in between does not stop it.
    RunScript({"SRT>Work", "Let>A=1", "EndIf", "END>Work", "Let>B=1"});
    EXPECT_EQ(Value("A"), "(unset)");
    EXPECT_EQ(Value("B"), "1");

    const Lines script{"SRT>Work", "Let>A=1", "END>Other"};
    RunLine(script, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 1 Error - ENDSUB For Subroutine Work Not Found!"});
    EXPECT_EQ(ctx.LineIndex, script.size());
}

TEST_F(FlowTest, GoSubOfAMissingSubroutineEndsTheRun)
{
    Set("NAME", "Nowhere");
    const Lines script{"GoSub>%NAME%", "Let>A=1"};
    RunLine(script, 0);
    // The box shows the argument as written, not its value Nowhere. Nothing is left on the stack
    // by the failed call.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 1 Error - Subroutine/Label %NAME% Not Found!"});
    EXPECT_TRUE(ctx.SubStack.empty());
    EXPECT_EQ(ctx.LineIndex, script.size());
}

TEST_F(FlowTest, StepOverIsSetByTheCallAndClearedByTheEnd)
{
    int32_t mode = kDebugStep;
    int32_t cell = kContinueStepOver;
    args.DebugMode = &mode;
    args.ContinueCell = &cell;
    const Lines script{"GoSub>Work", "SRT>Work", "END>Work"};
    RunLine(script, 0);
    EXPECT_TRUE(ctx.StepOver);
    RunLine(script, 2);
    EXPECT_FALSE(ctx.StepOver);

    // The continue choice counts only while stepping: in run mode the same call leaves StepOver
    // off.
    mode = kDebugRun;
    RunLine(script, 0);
    EXPECT_FALSE(ctx.StepOver);
}

TEST_F(FlowTest, EndOfTheEventSubroutineResumesPolling)
{
    const Lines script{"Let>A=1", "SRT>OnFile", "GoSub>Inner", "END>OnFile", "SRT>Inner", "END>Inner"};
    ctx.Lines = script;
    // The poll puts the call in place of line 1 and moves the index back onto it.
    ctx.EventSubRunning = true;
    ctx.LineIndex = 0;
    RunFlowCommand("GOS", "OnFile", "Gosub>OnFile", ctx);
    RunLine(script, 2);
    RunLine(script, 5);
    // The end of a nested call must not end the event; only the END that returns from the event's
    // own call does.
    EXPECT_TRUE(ctx.EventSubRunning);
    EXPECT_EQ(ctx.LineIndex, 3u);
    RunLine(script, 3);
    EXPECT_FALSE(ctx.EventSubRunning);
    EXPECT_TRUE(ctx.SkipNextEventPoll);
    // The run is back on the line whose place the call took, which is still to be carried out.
    EXPECT_EQ(ctx.LineIndex, 0u);
}

// ---- Case ----

TEST_F(FlowTest, CaseLinesDoNothing)
{
    RunLine({"Case>1", "Let>A=1"}, 0);
    EXPECT_EQ(ctx.LineIndex, 1u);
    EXPECT_TRUE(host.boxes.empty());
}

// ---- The error box ----

TEST_F(FlowTest, ScriptErrorBoxIgnoredOrAborted)
{
    ctx.Vars.SetLineNumber(12);
    // One queued answer serves the first box only; the next one gets the fake's default.
    host.answers = {TModalResult::mrAbort};
    EXPECT_EQ(ShowScriptError(ctx, "Oops"), TModalResult::mrAbort);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Line: 12 Oops"});
    EXPECT_EQ(host.stopCalls, 1);

    EXPECT_EQ(ShowScriptError(ctx, "Fine"), TModalResult::mrOk);
    EXPECT_EQ(host.stopCalls, 1);

    Set("IGNOREERRORS", "1");
    // With errors ignored no box is shown, so the count stays at two and the answer is mrNone.
    EXPECT_EQ(ShowScriptError(ctx, "Hidden"), TModalResult::mrNone);
    EXPECT_EQ(host.boxes.size(), 2u);
}

} // namespace
