// Tests of the script runner: start and end steps, the line loop, includes, logging, enciphered scripts and faults.
#include "interpreter/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/file_access.h"
#include "interpreter/run_entries.h"
#include "tests/interpreter/fake_host.h"

namespace {

using Texts = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Runs scripts from a scratch folder through RunMacro with one set of arguments that the tests
// adjust beforehand. The probe bound to Message> records the arguments of the lines that ran in
// host_.probes, and a test's onProbe can look into the running context, whose variables belong to
// that run. Logging is off by default, so a test of the log sets both a level and a file.
class RunnerTest : public testing::Test {
protected:
    RunnerTest()
    {
        BindCoreCommands(host_.dispatcher);
        BindProbe(host_.dispatcher);
        arguments_.Name = "test";
        arguments_.LogLevel = "0";
    }

    // Writes `script` to the file `name` of the scratch folder and runs it with the fixture's arguments.
    std::string Run(const std::string& script, const std::string& name = "script.scp")
    {
        // Run replaces only ScriptFile; the other arguments stay as the test or its previous case
        // left them.
        arguments_.ScriptFile = folder_.Write(name, script);
        return RunMacro(host_, arguments_, kDebugOff);
    }

    // A fresh host and arguments for the next case of a table.
    void Reset()
    {
        // Drops what was recorded and the callbacks, which often refer to locals of the case
        // before. The process parameters, the waited time, the call counters and arguments_ are
        // kept, so a test that depends on those sets them again itself.
        host_.probes.clear();
        host_.boxes.clear();
        host_.onProbe = nullptr;
        host_.onMessages = nullptr;
    }

    FakeHost host_;
    ScratchFolder folder_;
    TRunArguments arguments_;
};

Entries EntriesFrom(const tVarArray& vars, int32_t first)
{
    Entries entries;
    // Count() is the index of the last entry and not one past it, because entry 0, the line
    // number, is not counted; hence the inclusive bound.
    for (int32_t index = first; index <= vars.Count(); ++index)
        entries.emplace_back(vars[index].VarName, vars[index].VarValue);
    return entries;
}

TEST_F(RunnerTest, ResultIsMacroResultResolvedAtTheEnd)
{
    // The result is the text %MACRO_RESULT% resolved after the last line. A script that never sets
    // the variable therefore returns that text unchanged, not an empty string.
    const struct {
        std::string script;
        std::string result;
    } cases[] = {
        {"", "%MACRO_RESULT%"},
        {"Message>never sets it", "%MACRO_RESULT%"},
        {"Let>MACRO_RESULT=done", "done"},
        // Stored as %LATE% (unknown then), resolved once the run has ended.
        {"Let>MACRO_RESULT=%LATE%\nLet>LATE=resolved at the end", "resolved at the end"},
    };
    for (const auto& [script, result] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(script), result);
    }
}

TEST_F(RunnerTest, EmptyScriptRunsTheStartAndEndSteps)
{
    // With no line to run, what remains is the frame of a run: two log lines, the modifier keys
    // released, and the screen saver and form put back.
    arguments_.LogLevel = "1";
    arguments_.LogFile = folder_.File("run.log");
    host_.screenSaverActive = true;

    EXPECT_EQ(Run(""), "%MACRO_RESULT%");
    EXPECT_EQ(LoggedTexts(arguments_.LogFile), (Texts{"Started Macro : test", "Finished Macro : test"}));
    EXPECT_EQ(host_.modifierReleases, 1);
    EXPECT_EQ(host_.screenSaverRestores, 1);
    EXPECT_EQ(host_.hideCalls, 1);
    EXPECT_TRUE(host_.state.BlinkTray);
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(RunnerTest, RunStartClearsTheStopAndPauseFlags)
{
    host_.state.RequestStop();
    host_.state.Paused = true;
    Run("Message>a");
    EXPECT_EQ(host_.probes, Texts{"a"});
}

TEST_F(RunnerTest, UnreadableScriptShowsTheErrorAndRunsNoLine)
{
    arguments_.ScriptFile = folder_.File("missing.scp");
    arguments_.LogLevel = "1";
    arguments_.LogFile = folder_.File("run.log");
    host_.screenSaverActive = true;

    // An unreadable script returns an empty text, whereas an empty script returns
    // "%MACRO_RESULT%", so the two can be told apart.
    EXPECT_EQ(RunMacro(host_, arguments_, kDebugOff), "");
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text, "Error Attempting to Read : " + arguments_.ScriptFile);
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(host_.boxes[0].Buttons, TMsgDlgButtons::Ok);
    // Only the screen saver, the script control and the form are put back.
    EXPECT_FALSE(FileExists(arguments_.LogFile));
    EXPECT_EQ(host_.modifierReleases, 0);
    EXPECT_EQ(host_.screenSaverRestores, 1);
    EXPECT_EQ(host_.hideCalls, 1);
}

TEST_F(RunnerTest, SystemVariablesHoldTheirValuesVerbatimInTheirOrder)
{
    host_.state.OSVersion = "NT.6.1.7601";
    host_.state.WindowsFolder = "C:\\Windows";
    host_.state.SystemFolder = "C:\\Windows\\system32";
    host_.state.LogonUserName = "OS_VER";  // names a variable: through Let it would take that one's value
    host_.state.MachineName = "10-1";      // arithmetic through Let: "9"
    arguments_.Parameters = "A=1";
    Entries seen;
    // The table is copied while the line runs, because it belongs to the run and cannot be read
    // from the host afterwards.
    host_.onProbe = [&](TRunContext& ctx, const std::string&) { seen = EntriesFrom(ctx.Vars, 0); };

    const std::string script = folder_.File("script.scp");
    Run("Message>look");

    const Entries expected = {
        {"_LINE_NUM", "1"},
        {"VAREXPLICIT", "0"},
        {"IGNORESPACES", "0"},
        {"CWD", "C:\\work"},
        {"OS_VER", "NT.6.1.7601"},
        {"WIN_DIR", "C:\\Windows"},
        {"SYS_DIR", "C:\\Windows\\system32"},
        {"TEMP_DIR", "C:\\Temp\\"},
        {"USERDOCUMENTS_DIR", "C:\\Users\\tester\\Documents"},
        {"DESKTOP_DIR", "C:\\Users\\tester\\Desktop"},
        {"LF", "\n"},
        {"CR", "\r"},
        {"CRLF", "\r\n"},
        {"TAB", "\t"},
        {"SPACE", " "},
        {"USER_NAME", "OS_VER"},
        {"COMPUTER_NAME", "10-1"},
        {"MSG_STAYONTOP", "0"},
        {"SK_DELAY", "0"},
        {"CF_OVERWRITE", "0"},
        {"WF_TYPE", "1"},
        {"GAW_TYPE", "0"},
        {"MSG_HEIGHT", "200"},
        {"MSG_WIDTH", "273"},
        {"MSG_XPOS", "CENTER"},
        {"MSG_YPOS", "CENTER"},
        {"RND_SEED", "12345"},
        {"KOLVEX_VER", "10.1.02"},
        {"MACRO_PARMS", "A=1"},
        {"COMMAND_LINE", "kolvex.exe"},
        {"SCRIPT_FILE", script},
        {"SCRIPT_DIR", folder_.Path()},
        {"A", "1"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(RunnerTest, ParametersRunAsLetAssignments)
{
    // The parameters are split at slashes and each part runs as a Let>, so "A=5-3 /B=two" stores A
    // as 2. Blanks around a part are dropped, and an empty part after the last slash assigns
    // nothing. Both "0" and an empty text mean no parameters.
    const struct {
        std::string parameters;
        Entries assigned;
    } cases[] = {
        {"A=5-3 /B=two", {{"A", "2"}, {"B", "two"}}},
        {"A=1 / B=2 /", {{"A", "1"}, {"B", "2"}}},
        {"/X=1", {{"/X", "1"}}},  // the leading slash is the caller's to remove
        {"0", {}},
        {"", {}},
    };
    for (const auto& [parameters, assigned] : cases) {
        SCOPED_TRACE(parameters);
        arguments_.Parameters = parameters;
        Entries seen;
        host_.onProbe = [&](TRunContext& ctx, const std::string&) {
            // SCRIPT_DIR is the last system variable, so whatever follows it came from the
            // parameters.
            seen = EntriesFrom(ctx.Vars, *ctx.Vars.IndexOf("SCRIPT_DIR") + 1);
        };
        Run("Message>look");
        EXPECT_EQ(seen, assigned);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

TEST_F(RunnerTest, ParameterWithoutEqualsShowsTheLetErrorAtLineZero)
{
    arguments_.Parameters = "A=1 /C";
    Run("Message>%A%");
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text.rfind("Line: 0 ", 0), 0u) << host_.boxes[0].Text;
    EXPECT_NE(host_.boxes[0].Text.find("Let>C"), std::string::npos) << host_.boxes[0].Text;
    // The assignment before the faulty part is kept and the run still goes on to its lines.
    EXPECT_EQ(host_.probes, Texts{"1"});
}

TEST_F(RunnerTest, LinesThatRunAndLinesPassedOver)
{
    // Each row shows by its probes which lines were carried out. An unclosed comment hides the
    // rest of the script, a dialog block ends only at an end line with its own name, whatever its
    // case, and a missing include file or an unknown word is passed over without a box.
    const struct {
        const char* name;
        std::string script;
        Texts probes;
    } cases[] = {
        {"lines in order", "Message>a\nMessage>b", {"a", "b"}},
        {"CR LF, LF and CR line ends", "Message>a\r\nMessage>b\nMessage>c\rMessage>d\r\n", {"a", "b", "c", "d"}},
        {"exit", "Message>a\nExit\nMessage>b", {"a"}},
        {"exit in a subroutine ends the run", "Gosub>s\nMessage>after\nSRT>s\nMessage>in\nExit\nEND>s", {"in"}},
        {"closed block comment", "/*\nMessage>hidden\n*/\nMessage>after", {"after"}},
        {"block comment on one line", "/* note */\nMessage>after", {"after"}},
        {"unclosed block comment", "Message>a\n/*\nMessage>b\nMessage>c", {"a"}},
        {"comment lines", "// one\n  // two\nMessage>a\n// last", {"a"}},
        {"dialog block", "Dialog>D1\nCaption=x\nMessage>inside\nEndDialog>D1\nMessage>after", {"after"}},
        {"dialog block ends at its own name", "Dialog>D1\nEndDialog>D2\nMessage>in\nenddialog>D1\nMessage>after",
         {"after"}},
        {"VBScript block", "VBSTART\nSub Foo\nMessage>inside\n  vbend\nMessage>after", {"after"}},
        {"words that name no command", "Remark>x\nLabel>y\nFoo\n\nMessage>a", {"a"}},
        {"missing include file", "Include>" + folder_.File("none.scp") + "\nMessage>a", {"a"}},
    };
    for (const auto& [name, script, probes] : cases) {
        SCOPED_TRACE(name);
        Reset();
        Run(script);
        EXPECT_EQ(host_.probes, probes);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

TEST_F(RunnerTest, DialogAndVBScriptBlocksArePassedOverUpToTheirEnds)
{
    // An end line inside a block comment does not count, the dialog's name may come from a
    // variable, and a blank after the name on the end line makes it a different name. A block that
    // finds no end passes over the rest of the script.
    const struct {
        const char* name;
        std::string script;
        Texts probes;
    } cases[] = {
        {"dialog end of another name, in a comment, in lower case",
         "Dialog>Dlg\nCaption=x\nEndDialog>Other\nMessage>in 1\n/*\nEndDialog>Dlg\n*/\nMessage>in 2\n"
         "enddialog>Dlg\nMessage>after",
         {"after"}},
        {"dialog name resolved", "Let>D=Dlg\nDialog>%D%\nMessage>in\nEndDialog>Dlg\nMessage>after", {"after"}},
        {"dialog end with a blank after the name is none", "Dialog>Dlg\nEndDialog>Dlg \nMessage>in", {}},
        {"VBEND followed by more is no end", "VBSTART\nSub X\nVBEND x\nMessage>in\n  vbend\nMessage>after",
         {"after"}},
        {"VBScript end in a comment", "VBSTART\n/*\nVBEND\n*/\nMessage>in\nVBEND\nMessage>after", {"after"}},
        {"VBScript block without end", "VBSTART\nSub X\nMessage>in", {}},
    };
    // The table runs with and without VBScript, since the lines passed over must be the same in
    // both.
    for (const bool vbscriptAvailable : {false, true}) {
        host_.state.VBScriptAvailable = vbscriptAvailable;
        for (const auto& [name, script, probes] : cases) {
            SCOPED_TRACE(std::string(name) + (vbscriptAvailable ? ", VBScript available" : ""));
            Reset();
            Run(script);
            EXPECT_EQ(host_.probes, probes);
            EXPECT_TRUE(host_.boxes.empty());
        }
    }
}

TEST_F(RunnerTest, IncludeSplicesItsLinesInPlaceAndLinesAreNumberedInTheSplicedList)
{
    const std::string inner = folder_.Write("inner.scp", "Message>%_LINE_NUM%");
    const std::string include = folder_.Write(
        "include.scp", "Message>%_LINE_NUM%\nMessage>%_LINE_NUM%\nInclude>" + inner + "\nMessage>%_LINE_NUM%\n"
                       "Message>%_LINE_NUM%\n");
    std::string script;
    for (int line = 1; line <= 9; ++line) script += "Let>x=1\n";
    script += "Include>" + include + "\nMessage>%_LINE_NUM%\n";
    Texts lines;
    // Overwritten at each probe, so the list left at the end is the one after both splices.
    host_.onProbe = [&](TRunContext& ctx, const std::string&) { lines = ctx.Lines; };

    Run(script);

    EXPECT_EQ(host_.probes, (Texts{"10", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(lines.size(), 15u);
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Include"); }));
}

TEST_F(RunnerTest, LinesBelowAnIncludeThatRanBeforeItRunAsTheyStandAfterTheSplice)
{
    const std::string include = folder_.Write("two.scp", "Message>inc a\nMessage>inc b");
    const std::string script = "Let>n=0\nLabel>top\nLet>n=n+1\nIf>n=2,inc\nGoto>body\nLabel>inc\nInclude>" + include +
                               "\nLabel>body\nMessage>body %n%\nIf>n<3,top";

    Run(script);

    EXPECT_EQ(host_.probes, (Texts{"body 1", "inc a", "inc b", "body 2", "body 3"}));
    EXPECT_TRUE(host_.boxes.empty());
}

// A call stands in a subroutine whose Include splices lines in above the call's return point: the
// return lands on the line after the call as it stands after the splice.
TEST_F(RunnerTest, ACallReturnsToTheLineAfterItWhenAnIncludeInTheSubroutineMovedIt)
{
    const std::string three = folder_.Write("three.scp", "Message>one\nMessage>two\nMessage>three");
    const std::string empty = folder_.Write("empty.scp", "");
    const std::string nested = folder_.Write("nested.scp", "Message>nested\nInclude>" + three);
    const struct {
        const char* what;
        std::string script;
        Texts probes;
    } cases[] = {
        {"the call below the subroutine",
         "SRT>Pull\nInclude>" + three + "\nEND>Pull\nMessage>before\nGoSub>Pull\nMessage>after",
         {"before", "one", "two", "three", "after"}},
        {"a call from a subroutine below it, both returns below the Include",
         "SRT>Pull\nInclude>" + three + "\nEND>Pull\nSRT>Outer\nGoSub>Pull\nMessage>outer back\nEND>Outer\n"
         "GoSub>Outer\nMessage>after",
         {"one", "two", "three", "outer back", "after"}},
        {"an include that includes another",
         "SRT>Pull\nInclude>" + nested + "\nEND>Pull\nMessage>before\nGoSub>Pull\nMessage>after",
         {"before", "nested", "one", "two", "three", "after"}},
        {"an empty include file, whose splice takes a line out",
         "SRT>Pull\nInclude>" + empty + "\nMessage>in\nEND>Pull\nMessage>before\nGoSub>Pull\nMessage>after",
         {"before", "in", "after"}},
        {"a return point above the Include, which stays",
         "GoSub>Pull\nMessage>after\nGoto>end\nSRT>Pull\nInclude>" + three + "\nEND>Pull\nLabel>end",
         {"one", "two", "three", "after"}},
    };
    for (const auto& [what, script, probes] : cases) {
        SCOPED_TRACE(what);
        Reset();
        Run(script);
        EXPECT_EQ(host_.probes, probes);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

// A line that runs again keeps what it read of its argument from one pass to the next: each case
// changes between two passes something that reading depends on, and the second pass must see it.
TEST_F(RunnerTest, LinesThatRunAgainSeeWhatChangedSinceTheirLastPass)
{
    // Replaces one line by three, so labels below the Include move down by two. It ends in its own
    // jump, because the script passes through it just once, when k is 2.
    const std::string include = folder_.Write("three.scp", "Let>a=1\nLet>b=2\nGoto>top");
    // In the first case x is unknown on the first pass, so r holds the text "x+1"; on the second x
    // is 10 and r becomes 11. In the Goto> case a target remembered from the first pass would loop
    // until the k>3 check and show 4 instead of 2, so a failure ends in a wrong value and not in
    // an endless run.
    const struct {
        const char* what;
        std::string script;
        Texts values;  // the variables that the Message> lines name, as they stand
    } cases[] = {
        {"a literal operand that a later line makes a variable",
         "Let>k=0\nLabel>top\nLet>r=x+1\nLet>x=10\nLet>k=k+1\nIf>k<2,top\nMessage>r", {"11"}},
        {"a bare name once VAREXPLICIT is on",
         "Let>x=5\nLet>r=0\nLet>k=0\nLabel>top\nLet>r=x\nLet>VAREXPLICIT=1\nLet>k=%k%+1\nIf>%k%<2,top\nMessage>r",
         {"x"}},
        {"a name and a value once IGNORESPACES is on",
         "Let> v =0\nLet>v=0\nLet>k=0\nLabel>top\nLet> v = a b \nLet>IGNORESPACES=1\nLet>k=k+1\nIf>k<2,top\n"
         "Let>IGNORESPACES=0\n"
         "Message>v\nMessage> v ",
         {"a b", " a b "}},
        {"a Goto> target whose variable changes in place",
         "Let>t=one\nLet>k=0\nLabel>top\nLet>k=k+1\nIf>k>3,two\nGoto>t\nLabel>one\nLet>t=two\nGoto>top\n"
         "Label>two\nMessage>k",
         {"2"}},
        {"a variable holding percent signs, read bare and between them",
         "Let>v=%x%\nLet>x=in\nLet>k=0\nLabel>top\nLet>r=v\nLet>s=%v%\nLet>x=out\nLet>k=k+1\nIf>k<2,top\n"
         "Message>r\nMessage>s",
         {"%x%", "out"}},
        {"a label that an Include above it moved",
         "Let>k=0\nGoto>start\nLabel>inc\nInclude>" + include +
             "\nLabel>start\nLabel>top\nLet>k=k+1\nIf>k<4,next\nGoto>done\nLabel>next\nIf>k=2,inc\nGoto>top\n"
             "Label>done\nMessage>k\nMessage>a",
         {"4", "1"}},
    };
    for (const auto& [what, script, values] : cases) {
        SCOPED_TRACE(what);
        Reset();
        Texts seen;
        // Here the Message> argument is the name of a variable and the test reads its stored
        // value. That keeps percent signs and outer blanks visible, and a missing variable shows
        // as "(none)".
        host_.onProbe = [&](TRunContext& ctx, const std::string& name) {
            const TVariableTable* variable = ctx.Vars.Find(name);
            seen.push_back(variable ? variable->VarValue : "(none)");
        };
        Run(script);
        EXPECT_EQ(seen, values);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

TEST_F(RunnerTest, IncludeThatNeverEndsShowsAnErrorAndEndsTheRun)
{
    // The paths are fixed before any file is written, because a.scp and b.scp name each other.
    const std::string self = folder_.File("self.scp");
    const std::string a = folder_.File("a.scp");
    const std::string b = folder_.File("b.scp");
    folder_.Write("self.scp", "Include>" + self);
    folder_.Write("a.scp", "Include>" + b);
    folder_.Write("b.scp", "Include>" + a);
    const struct {
        const char* name;
        std::string included;
    } cases[] = {
        {"includes itself", self},
        {"two include each other", a},
    };
    for (const auto& [name, included] : cases) {
        SCOPED_TRACE(name);
        Reset();
        Run("Include>" + included + "\nMessage>never");
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_EQ(host_.boxes[0].Text.rfind("Line: 1 Include nesting too deep: ", 0), 0u) << host_.boxes[0].Text;
        EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtError);
        EXPECT_TRUE(host_.probes.empty());
    }
}

TEST_F(RunnerTest, LogLevelsWriteTheLinesBeforeAndAfterTheyRun)
{
    // The second line reads the variable it changes, so the log shows when it was written. Level 1
    // logs after the line has run, with A already 2, giving "A=2+1"; level 2 logs before it,
    // giving "A=1+1"; level 3 does both. An unknown level keeps just the start and finish lines,
    // and level 0 writes nothing.
    const std::string counting = "  Let>A=1\nLet>A=%A%+1";
    const struct {
        std::string level;
        std::string script;
        Texts logged;
    } cases[] = {
        {"0", counting, {}},
        {"1", counting, {"Started Macro : test", "Let>A=1", "Let>A=2+1", "Finished Macro : test"}},
        {"2", counting, {"Started Macro : test", "Let>A=1", "Let>A=1+1", "Finished Macro : test"}},
        {"3", counting,
         {"Started Macro : test", "START: Let>A=1", "  END: Let>A=1", "START: Let>A=1+1", "  END: Let>A=2+1",
          "Finished Macro : test"}},
        {"x", counting, {"Started Macro : test", "Finished Macro : test"}},
        {"3", "Goto>next\nLabel>next", {"Started Macro : test", "START: Goto>next", "  END: Goto>next",
                                        "Finished Macro : test"}},
    };
    int run = 0;
    for (const auto& [level, script, logged] : cases) {
        SCOPED_TRACE(level + ": " + script);
        arguments_.LogLevel = level;
        // Runs append to an existing log, so each case gets a file of its own.
        arguments_.LogFile = folder_.File("run" + std::to_string(++run) + ".log");
        Run(script);
        EXPECT_EQ(LoggedTexts(arguments_.LogFile), logged);
    }
}

TEST_F(RunnerTest, OverwriteFlagEmptiesTheLogFirst)
{
    arguments_.LogLevel = "1";
    // The file exists with a line in it before the run, and that line must be gone afterwards.
    arguments_.LogFile = folder_.Write("run.log", "earlier\r\n");
    arguments_.OverwriteLog = "1";
    Run("");
    EXPECT_EQ(LoggedTexts(arguments_.LogFile), (Texts{"Started Macro : test", "Finished Macro : test"}));
}

TEST_F(RunnerTest, DumpVarsWritesEveryVariableAfterTheLine)
{
    arguments_.LogLevel = "1";
    arguments_.LogFile = folder_.File("run.log");
    Run("Let>_DUMP_VARS=1");

    const Texts logged = LoggedTexts(arguments_.LogFile);
    // The two ranges below take four entries from the front and five from the back, which needs at
    // least nine.
    ASSERT_GE(logged.size(), 9u);
    // The dump comes after the line that switched it on, and begins with the variable created
    // last, here _DUMP_VARS itself.
    EXPECT_EQ(Texts(logged.begin(), logged.begin() + 4),
              (Texts{"Started Macro : test", "Let>_DUMP_VARS=1", "*** START VARIABLES ***", "_DUMP_VARS=1"}));
    EXPECT_EQ(Texts(logged.end() - 5, logged.end()), (Texts{"IGNORESPACES=0", "VAREXPLICIT=0", "_LINE_NUM=1",
                                                             "*** END VARIABLES ***", "Finished Macro : test"}));
}

TEST_F(RunnerTest, LogFileNamedOnTheScriptSideLogsEveryLineWhateverTheCallerAsked)
{
    const std::string log = folder_.File("script-side.log");
    const struct {
        const char* name;
        std::vector<std::string> processParameters;
        std::string parameters;
    } cases[] = {
        {"process parameter", {"/LOGFILE=" + log}, "0"},
        {"run parameter", {}, "LOGFILE=" + log},
    };
    for (const auto& [name, processParameters, parameters] : cases) {
        SCOPED_TRACE(name);
        // Written again for each case: the "earlier" line must survive, which shows that the
        // overwrite flag does not touch a log named on the script side.
        ScratchFolder::WriteFileBytes(log, "earlier\r\n");
        host_.processParameters = processParameters;
        arguments_.Parameters = parameters;
        // Level 0 asks for no log at all, yet START and END lines are expected, as with level 3.
        arguments_.LogLevel = "0";
        arguments_.OverwriteLog = "1";
        Run("Message>a");
        EXPECT_EQ(LoggedTexts(log), (Texts{"earlier", "Started Macro : test", "START: Message>a", "  END: Message>a",
                                           "Finished Macro : test"}));
    }
}

TEST_F(RunnerTest, StepDelayWaitsBeforeEachLineAndAStopEndsTheWait)
{
    const struct {
        const char* name;
        std::string processParameter;
        std::string firstLine;
        int64_t stopAtMillisecond;  // 0: no stop
        Texts probes;
        int64_t waited;
    } cases[] = {
        {"set by the script", "", "Let>STEP_DELAY=500", 0, {"a", "b"}, 1000},
        {"stop during the wait", "", "Let>STEP_DELAY=500", 600, {"a"}, 601},
        {"process parameter", "/step_delay=250", "Let>x=1", 0, {"a", "b"}, 750},
        {"not a whole number", "", "Let>STEP_DELAY=soon", 0, {"a", "b"}, 0},
    };
    for (const auto& [name, processParameter, firstLine, stopAt, probes, waited] : cases) {
        SCOPED_TRACE(name);
        Reset();
        // Reset leaves the waited time and the process parameters alone, so they are cleared here.
        host_.waitedMilliseconds = 0;
        host_.processParameters.clear();
        if (!processParameter.empty()) host_.processParameters.push_back(processParameter);
        host_.onMessages = [&, stopAt = stopAt] {
            if (stopAt != 0 && host_.waitedMilliseconds == stopAt) host_.StopMacro();
        };
        Run(firstLine + "\nMessage>a\nMessage>b");
        EXPECT_EQ(host_.probes, probes);
        EXPECT_EQ(host_.waitedMilliseconds, waited);
    }
}

TEST_F(RunnerTest, PausedHoldsTheRunBeforeItsNextLineAndLeavesTheDebuggerCells)
{
    for (const bool stopWhilePaused : {false, true}) {
        SCOPED_TRACE(stopWhilePaused);
        Reset();
        int32_t mode = kDebugStep;
        int32_t continueCell = kContinueWait;
        int32_t lineCell = 0;
        arguments_.DebugMode = &mode;
        arguments_.ContinueCell = &continueCell;
        arguments_.LineCell = &lineCell;
        // The debugger answers at once, so what holds the run afterwards is the pause and not a
        // debugger stop.
        arguments_.OnLineChanged = [&] { continueCell = kContinueGo; };
        arguments_.ScriptFile = folder_.Write("script.scp", "Message>pause\nMessage>after");

        std::vector<std::pair<int32_t, int32_t>> cellsWhilePaused;
        size_t pausedPumpsBeforeAfter = 0;
        host_.onProbe = [&](TRunContext& ctx, const std::string& argument) {
            // The first line pauses the run from within. When "after" is reached, the number of
            // pumps seen so far tells how long the run was held.
            if (argument == "pause") ctx.State.Paused = true;
            else pausedPumpsBeforeAfter = cellsWhilePaused.size();
        };
        host_.onMessages = [&] {
            if (!host_.state.Paused) return;
            cellsWhilePaused.emplace_back(continueCell, lineCell);
            // Ends the pause either by a stop on the first pump or by clearing the flag on the
            // third; without one of them the run would stay held.
            if (stopWhilePaused) host_.StopMacro();
            else if (cellsWhilePaused.size() == 3) host_.state.Paused = false;
        };

        DebugMacro(host_, arguments_);

        if (stopWhilePaused) {
            EXPECT_EQ(host_.probes, Texts{"pause"});
        } else {
            EXPECT_EQ(host_.probes, (Texts{"pause", "after"}));
            EXPECT_EQ(pausedPumpsBeforeAfter, 3u);
        }
        for (const auto& cells : cellsWhilePaused) EXPECT_EQ(cells, std::make_pair(kContinueGo, 1));
    }
}

TEST_F(RunnerTest, EncipheredScriptRunsFromMemoryAndItsLinesStayOutOfTheLog)
{
    host_.state.ScriptKeyPrefix = "KVX";
    host_.state.MacroPassword = "pass";
    const std::string plain = folder_.Write("plain.scp", "Let>MACRO_RESULT=secret words\nLet>_DUMP_VARS=1\n");
    const std::string enciphered = folder_.File("enciphered.scp");
    TDAVizov cipher;
    cipher.EncryptionLevel = TEncryptionLevel::elMedium64bit;
    // The key is the host's prefix followed by the macro password, the two values set above; the
    // run has to build the same one to read the file.
    cipher.Key = "KVXpass";
    ASSERT_TRUE(cipher.EncryptFile(plain, enciphered));
    // Kept to show at the end that the run has not written a deciphered script back to the file.
    const std::string stored = ScratchFolder::ReadFileBytes(enciphered);

    arguments_.ScriptFile = enciphered;
    arguments_.EncryptionMode = "3";
    arguments_.LogLevel = "3";
    arguments_.LogFile = folder_.File("run.log");
    EXPECT_EQ(RunMacro(host_, arguments_, kDebugOff), "secret words");

    const Texts logged = LoggedTexts(arguments_.LogFile);
    ASSERT_GE(logged.size(), 6u);
    // The log gives line numbers in place of the text of an enciphered script, even at level 3.
    EXPECT_EQ(Texts(logged.begin(), logged.begin() + 5), (Texts{"Started Macro : test", "START: Line 1",
                                                                 "  END: Line 1", "START: Line 2", "  END: Line 2"}));
    // The variable dump is reduced to names, so MACRO_RESULT appears as an entry without its
    // value.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "MACRO_RESULT"), logged.end());
    for (const std::string& text : logged) EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(ScratchFolder::ReadFileBytes(enciphered), stored);
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(RunnerTest, WrongPasswordOfAnEncipheredScriptIsNotReported)
{
    host_.state.ScriptKeyPrefix = "KVX";
    // Differs from the password in the cipher's key below, so the text deciphered by the run is
    // not the script that was written.
    host_.state.MacroPassword = "wrong";
    const std::string plain = folder_.Write("plain.scp", "Let>MACRO_RESULT=secret\n");
    TDAVizov cipher;
    cipher.Key = "KVXright";
    ASSERT_TRUE(cipher.EncryptFile(plain, folder_.File("enciphered.scp")));

    arguments_.ScriptFile = folder_.File("enciphered.scp");
    arguments_.EncryptionMode = "1";
    // The run cannot tell a wrong password from a script of unknown words: it shows no box, and
    // just the result differs.
    EXPECT_NE(RunMacro(host_, arguments_, kDebugOff), "secret");
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(RunnerTest, ExceptionFromACommandEndsTheRunThroughItsEndSteps)
{
    arguments_.LogLevel = "1";
    arguments_.LogFile = folder_.File("run.log");
    size_t activeRunsInside = 0;
    host_.onProbe = [&](TRunContext& ctx, const std::string& argument) {
        activeRunsInside = ctx.State.ActiveRuns.size();
        // The record is taken before the throw, so the count of active runs is that of the failing
        // run.
        if (argument == "boom") throw std::runtime_error("probe failed");
    };

    // The result is still resolved after the exception, so what earlier lines stored reaches the
    // caller.
    EXPECT_EQ(Run("Let>MACRO_RESULT=kept\nMessage>boom\nMessage>after"), "kept");

    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text, "probe failed");
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(host_.boxes[0].Buttons, TMsgDlgButtons::Ok);
    EXPECT_EQ(host_.probes, Texts{"boom"});
    // "Message>boom" is missing because level 1 logs a line after it has run, which this one never
    // finished. The finish line shows that the end steps were still taken.
    EXPECT_EQ(LoggedTexts(arguments_.LogFile),
              (Texts{"Started Macro : test", "Let>MACRO_RESULT=kept", "Finished Macro : test"}));
    EXPECT_EQ(host_.modifierReleases, 1);
    EXPECT_EQ(activeRunsInside, 1u);
    EXPECT_TRUE(host_.state.ActiveRuns.empty());
}

TEST_F(RunnerTest, MessagesRunBeforeTheFirstLineButNotOnEveryLine)
{
    constexpr int kLines = 20000;
    std::string script = "Message>first\n";
    for (int line = 1; line < kLines; ++line) script += "Remark>x\n";
    // Starts at 1 so that a run that never pumps messages fails the check for 0 below.
    size_t probesAtFirstPump = 1;
    host_.onMessages = [&] {
        if (host_.processMessagesCalls == 1) probesAtFirstPump = host_.probes.size();
    };

    Run(script);

    EXPECT_EQ(probesAtFirstPump, 0u);
    // The bound is loose on purpose of timing: it rules out one pump per line, 20000 here, without
    // fixing how often messages do run.
    EXPECT_LT(host_.processMessagesCalls, kLines / 2);
}

} // namespace
