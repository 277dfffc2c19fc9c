// Tests of the run entries: the debugger handshake, nested runs, stops across runs and the Macro> command.
#include "interpreter/run_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/runner.h"
#include "tests/interpreter/fake_host.h"

namespace {

using Texts = std::vector<std::string>;
using Lines = std::vector<int32_t>;

// Runs whole scripts through RunMacro and DebugMacro against a fake host. With the probe bound,
// the arguments of the Message> lines that ran collect in host_.probes, which is how the tests see
// which lines ran and in what order. RunScript builds its own arguments, while arguments_ serves
// tests that must set more than a name, a script and parameters.
class RunEntriesTest : public testing::Test {
protected:
    RunEntriesTest()
    {
        BindCoreCommands(host_.dispatcher);
        BindProbe(host_.dispatcher);
        arguments_.Name = "test";
        arguments_.LogLevel = "0";
    }

    std::string Write(const std::string& script, const std::string& name = "script.scp")
    {
        // Returns the path of the written file, ready to be used as ScriptFile or inside another
        // script.
        return folder_.Write(name, script);
    }

    // A normal run of `script` with its own arguments.
    std::string RunScript(const std::string& script, const std::string& name = "script.scp",
                          const std::string& parameters = "0")
    {
        TRunArguments arguments;
        arguments.Name = name;
        arguments.ScriptFile = Write(script, name);
        arguments.LogLevel = "0";
        arguments.Parameters = parameters;
        return RunMacro(host_, arguments, kDebugOff);
    }

    FakeHost host_;
    ScratchFolder folder_;
    TRunArguments arguments_;
};

// A debugger following the run through its cells and callbacks; by default it answers "go" at every stop.
class DebugRunTest : public RunEntriesTest {
protected:
    DebugRunTest()
    {
        // The run reads and writes these cells through pointers into the fixture, so a test can
        // change them from a callback in the middle of a run.
        arguments_.DebugMode = &mode_;
        arguments_.ContinueCell = &continue_;
        arguments_.LineCell = &line_;
        arguments_.WatchList = &watch_;
        arguments_.OnLineChanged = [this] {
            // The line and the continue cell are recorded before onStop_ answers; the other way
            // round continueAtStops_ would show the answer and not the state at the stop.
            stops_.push_back(line_);
            continueAtStops_.push_back(continue_);
            if (onStop_) onStop_();
        };
        arguments_.OnReset = [this] { ++resets_; };
    }

    std::string Debug(const std::string& script)
    {
        // arguments_ and the cells carry over from one call to the next, so a test that calls this
        // in a loop clears what it compares.
        arguments_.ScriptFile = Write(script);
        return DebugMacro(host_, arguments_);
    }

    int32_t mode_ = kDebugStep;
    int32_t continue_ = kContinueGo;
    int32_t line_ = 0;
    std::vector<std::string> watch_;
    Lines stops_;
    Lines continueAtStops_;
    int32_t resets_ = 0;
    // A replacement must set continue_, throw, or leave the wait to be ended from onMessages;
    // otherwise the run stays at the stop.
    std::function<void()> onStop_ = [this] { continue_ = kContinueGo; };
};

TEST_F(DebugRunTest, StepStopsBeforeEveryLineWithTheContinueCellReset)
{
    std::vector<std::string> watchAtFirstStop;
    onStop_ = [&] {
        if (watchAtFirstStop.empty()) watchAtFirstStop = watch_;
        continue_ = kContinueGo;
    };

    Debug("Message>a\nMessage>b\nMessage>c");

    EXPECT_EQ(stops_, (Lines{1, 2, 3}));
    EXPECT_EQ(continueAtStops_, (Lines{kContinueWait, kContinueWait, kContinueWait}));
    EXPECT_EQ(host_.probes, (Texts{"a", "b", "c"}));
    EXPECT_EQ(resets_, 1);
    EXPECT_FALSE(host_.state.BlinkTray);
    // Guards front() and the step back of three entries from the end.
    ASSERT_GE(watchAtFirstStop.size(), 4u);
    EXPECT_EQ(watchAtFirstStop.front().rfind("SCRIPT_DIR=", 0), 0u) << watchAtFirstStop.front();
    // The watch list runs from the last variable down, so the entries created first, ending with
    // the line number, stand at its end.
    EXPECT_EQ(Texts(watchAtFirstStop.end() - 3, watchAtFirstStop.end()),
              (Texts{"IGNORESPACES=0", "VAREXPLICIT=0", "_LINE_NUM=1"}));
}

TEST_F(DebugRunTest, RunModeStopsFirstAtABreakpointAndThenSteps)
{
    const struct {
        const char* name;
        std::string script;
        Lines stops;
        int32_t modeAfter;
        Texts probes;
    } cases[] = {
        {"breakpoint", "Message>1\nMessage>2\n  **breakpoint** here\nMessage>4\nMessage>5", {3, 4, 5}, kDebugStep,
         {"1", "2", "4", "5"}},
        {"no breakpoint", "Message>1\nMessage>2\nMessage>3", {}, kDebugRun, {"1", "2", "3"}},
    };
    for (const auto& [name, script, stops, modeAfter, probes] : cases) {
        SCOPED_TRACE(name);
        // Set again for each case, because the breakpoint case leaves the cell at kDebugStep.
        mode_ = kDebugRun;
        stops_.clear();
        resets_ = 0;
        host_.probes.clear();
        Debug(script);
        EXPECT_EQ(stops_, stops);
        EXPECT_EQ(mode_, modeAfter);
        EXPECT_EQ(resets_, 1);
        EXPECT_EQ(host_.probes, probes);
    }
}

TEST_F(DebugRunTest, StartLinePassesOverTheLinesBeforeIt)
{
    arguments_.StartLine = 3;
    Debug("Message>%_LINE_NUM%\nMessage>%_LINE_NUM%\nMessage>%_LINE_NUM%\nMessage>%_LINE_NUM%\n"
          "Message>%_LINE_NUM%\nMessage>%_LINE_NUM%");
    EXPECT_EQ(stops_, (Lines{4, 5, 6}));
    EXPECT_EQ(host_.probes, (Texts{"4", "5", "6"}));
}

TEST_F(DebugRunTest, StepOverRunsTheSubroutineWithoutStopsUntilItReturns)
{
    const std::string simple = "Gosub>s\nMessage>after\nExit\nSRT>s\nMessage>in\nEND>s";
    const std::string nested = "Gosub>outer\nMessage>after\nExit\nSRT>outer\nGosub>inner\nMessage>outer\nEND>outer\n"
                               "SRT>inner\nMessage>inner\nEND>inner";
    const struct {
        const char* name;
        std::string script;
        int32_t answerAtCall;
        Lines stops;
    } cases[] = {
        {"step into", simple, kContinueGo, {1, 5, 6, 2, 3}},
        {"step over", simple, kContinueStepOver, {1, 2, 3}},
        // The inner subroutine returns inside the outer one, which is still stepped over.
        {"step over a call that calls", nested, kContinueStepOver, {1, 2, 3}},
    };
    for (const auto& [name, script, answerAtCall, stops] : cases) {
        SCOPED_TRACE(name);
        stops_.clear();
        onStop_ = [&, answer = answerAtCall] { continue_ = line_ == 1 ? answer : kContinueGo; };
        Debug(script);
        EXPECT_EQ(stops_, stops);
    }
}

TEST_F(DebugRunTest, ContinueStopEndsTheRunWithoutTheLine)
{
    onStop_ = [this] { continue_ = line_ == 2 ? kContinueStop : kContinueGo; };
    Debug("Message>a\nMessage>b\nMessage>c");
    EXPECT_EQ(stops_, (Lines{1, 2}));
    EXPECT_EQ(host_.probes, Texts{"a"});
    EXPECT_EQ(host_.stopCalls, 1);
    EXPECT_EQ(resets_, 1);
}

// The wait at a stop ends with the debugger's answer, a stop request, or the application closing
// (no debugger answers once the message loop has ended: the run stops rather than wait for ever).
TEST_F(DebugRunTest, WaitLetsMessagesRunUntilTheDebuggerAnswersOrAStopComes)
{
    enum class TEnd { Answer, StopRequest, ApplicationClosing };
    const struct {
        const char* name;
        TEnd end;
        Texts probes;
        size_t stops;
        int32_t stopCalls;
    } cases[] = {
        {"the debugger answers", TEnd::Answer, {"a", "b"}, 2, 0},
        {"a stop request", TEnd::StopRequest, {}, 1, 1},
        {"the application closing", TEnd::ApplicationClosing, {}, 1, 1},
    };
    for (const auto& [name, end, probes, stops, stopCalls] : cases) {
        SCOPED_TRACE(name);
        stops_.clear();
        resets_ = 0;
        host_.probes.clear();
        host_.stopCalls = 0;
        host_.applicationClosing = false;
        int32_t pumpsWhileStopped = 0;
        // Leaves the continue cell waiting, so only the message handler can end the stop. The
        // count restarts at each stop, which drops pumps counted earlier, when the cell could
        // still hold kContinueWait from the case before.
        onStop_ = [&] { pumpsWhileStopped = 0; };
        host_.onMessages = [&, end = end] {
            // Pumps outside a stop are ignored, and the third one at a stop acts, which shows that
            // the wait keeps letting messages run. For the answering case this happens at both
            // lines.
            if (continue_ != kContinueWait || ++pumpsWhileStopped < 3) return;
            switch (end) {
            case TEnd::Answer: continue_ = kContinueGo; break;
            case TEnd::StopRequest: host_.StopMacro(); break;
            case TEnd::ApplicationClosing: host_.applicationClosing = true; break;
            }
        };
        Debug("Message>a\nMessage>b");
        EXPECT_EQ(host_.probes, probes);
        EXPECT_EQ(stops_.size(), stops);
        EXPECT_EQ(host_.stopCalls, stopCalls);
        EXPECT_EQ(resets_, 1);
    }
}

TEST_F(RunEntriesTest, RunButtonWithoutADebuggerHaltsAtABreakpointUntilStop)
{
    TRunArguments arguments;  // no cells, watch list or notifications: the host form's are used
    arguments.ScriptFile = Write("Message>a\n**BREAKPOINT**\nMessage>b");
    arguments.LogLevel = "0";
    int32_t mode = kDebugRun;
    arguments.DebugMode = &mode;
    int32_t pumpsAtBreakpoint = 0;
    host_.onMessages = [&] {
        // Nobody answers this stop, so the fifth pump ends it; without that the test would not
        // return.
        if (host_.state.DebugLineCell == 2 && ++pumpsAtBreakpoint == 5) host_.StopMacro();
    };

    DebugMacro(host_, arguments);

    EXPECT_EQ(host_.probes, Texts{"a"});
    EXPECT_EQ(pumpsAtBreakpoint, 5);
    EXPECT_FALSE(host_.state.WatchList.empty());
}

TEST_F(DebugRunTest, ExceptionFromTheDebuggerNotificationEndsTheRun)
{
    onStop_ = [] { throw std::runtime_error("debugger failed"); };
    Debug("Message>a");
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text, "debugger failed");
    EXPECT_TRUE(host_.probes.empty());
    EXPECT_EQ(resets_, 1);
}

TEST_F(RunEntriesTest, NestedRunFromAMessageHandlerHasItsOwnVariables)
{
    const std::string nested = Write("Message>nested %A%", "nested.scp");
    std::vector<size_t> activeRuns;
    // Records how many runs are active at each probe: 2 inside the nested run, then 1 for both
    // outer lines.
    host_.onProbe = [&](TRunContext& ctx, const std::string&) { activeRuns.push_back(ctx.State.ActiveRuns.size()); };
    host_.onMessages = [&] {
        // Starts the nested run on the first pump only, which comes before the outer run's first
        // line. The nested run pumps messages too, and without this check it would start yet
        // another run.
        if (host_.processMessagesCalls != 1) return;
        TRunArguments arguments;
        arguments.ScriptFile = nested;
        arguments.LogLevel = "0";
        RunMacro(host_, arguments, kDebugOff);
    };

    // A is a parameter of the outer run alone, so the nested script finds no such variable and its
    // %A% stays as written.
    RunScript("Message>%A%\nMessage>%A%", "outer.scp", "A=outer");

    EXPECT_EQ(host_.probes, (Texts{"nested %A%", "outer", "outer"}));
    EXPECT_EQ(activeRuns, (std::vector<size_t>{2, 1, 1}));
    EXPECT_TRUE(host_.state.ActiveRuns.empty());
}

TEST_F(RunEntriesTest, StopInsideANestedRunEndsTheOuterRunToo)
{
    const std::string stopping = Write("Message>stop\nMessage>never", "stopping.scp");
    // Starts after the stop and clears the flag before the outer run looks again.
    const std::string later = Write("Message>later nested", "later.scp");
    host_.onProbe = [&](TRunContext& ctx, const std::string& argument) {
        if (argument == "stop") ctx.Host.StopMacro();
    };
    host_.onMessages = [&] {
        // Both nested runs start within the first pump, before the outer run has carried out a
        // line.
        if (host_.processMessagesCalls != 1) return;
        for (const std::string& script : {stopping, later}) {
            TRunArguments arguments;
            arguments.ScriptFile = script;
            arguments.LogLevel = "0";
            RunMacro(host_, arguments, kDebugOff);
        }
    };

    RunScript("Message>outer 1\nMessage>outer 2", "outer.scp");

    // Neither outer line appears: the outer run keeps the stop although the later nested run began
    // afresh and ran to its end.
    EXPECT_EQ(host_.probes, (Texts{"stop", "later nested"}));
    EXPECT_TRUE(host_.state.ActiveRuns.empty());
}

// Macro>: scripts named without ".scp" come from the program's folder.
class MacroCommandTest : public RunEntriesTest {
protected:
    MacroCommandTest()
    {
        // The folder must exist before a test writes program scripts into it.
        host_.programFolder = folder_.File("program");
        std::filesystem::create_directory(host_.programFolder);
    }

    // Builds the path with a backslash, as the messages and log lines that contain it are compared
    // character by character.
    std::string ProgramScript(const std::string& name) const { return host_.programFolder + "\\" + name + ".scp"; }

    void WriteProgramScript(const std::string& name, const std::string& script) const
    {
        ScratchFolder::WriteFileBytes(ProgramScript(name), script);
    }
};

TEST_F(MacroCommandTest, ChildResultComesBackInMacroResult)
{
    // A child that never sets MACRO_RESULT leaves the variable unknown in the parent too, so the
    // reference prints as written.
    const struct {
        std::string child;
        std::string result;
    } cases[] = {
        {"Let>MACRO_RESULT=from child", "from child"},
        {"Let>OTHER=1", "%MACRO_RESULT%"},
    };
    for (const auto& [child, result] : cases) {
        SCOPED_TRACE(child);
        host_.probes.clear();
        WriteProgramScript("child", child);
        RunScript("Macro>child\nMessage>%MACRO_RESULT%");
        EXPECT_EQ(host_.probes, Texts{result});
    }
}

TEST_F(MacroCommandTest, ChildSeesOnlyTheParametersAfterTheFirstSlash)
{
    WriteProgramScript("child", "Message>%P%|%Q%");
    WriteProgramScript("sub", "Let>MACRO_RESULT=%MACRO_PARMS%");

    // %P% is resolved in the parent before the child starts, so the child gets Q=parent but has no
    // P of its own. In the second call the first slash ends the script name: "sub" runs with the
    // parameters "dir/x.scp", later slashes included.
    RunScript("Let>P=parent\nMacro>child /Q=%P%\nMacro>sub/dir/x.scp\nMessage>%MACRO_RESULT%");

    EXPECT_EQ(host_.probes, (Texts{"%P%|parent", "dir/x.scp"}));
    // "dir/x.scp" is no assignment: the child's Let> error at line 0.
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text.rfind("Line: 0 ", 0), 0u) << host_.boxes[0].Text;
}

TEST_F(MacroCommandTest, MissingScriptShowsTheErrorAndTheParentGoesOnUnlessAborted)
{
    Write("Message>beside the parent", "absent.scp");  // the parent's folder is not searched
    // The answer is what the fake user clicks in the error box. Abort ends the parent, OK lets it
    // go on, and with IGNOREERRORS set no box appears, so the Abort prepared for that case has no
    // effect.
    const struct {
        std::string prefix;
        TModalResult answer;
        size_t boxes;
        Texts probes;
    } cases[] = {
        {"", TModalResult::mrOk, 1, {"after"}},
        {"", TModalResult::mrAbort, 1, {}},
        {"Let>IGNOREERRORS=1\n", TModalResult::mrAbort, 0, {"after"}},
    };
    for (const auto& [prefix, answer, boxes, probes] : cases) {
        SCOPED_TRACE(prefix + std::to_string(static_cast<int>(answer)));
        host_.probes.clear();
        host_.boxes.clear();
        host_.answers = {answer};
        RunScript(prefix + "Macro>absent\nMessage>after");
        EXPECT_EQ(host_.probes, probes);
        ASSERT_EQ(host_.boxes.size(), boxes);
        // Without a box there is nothing to index below.
        if (boxes == 0) continue;
        EXPECT_EQ(host_.boxes[0].Text,
                  "Line: 1 Macro, " + ProgramScript("absent") + ", specified in Macro> command Does Not Exist");
        EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(host_.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
    }
}

TEST_F(MacroCommandTest, ChildWritesIntoTheParentsLogAndItsOverwriteFlagEmptiesIt)
{
    WriteProgramScript("child", "Message>c1");
    arguments_.ScriptFile = Write("Message>p1\nMacro>child\nMessage>p2");
    arguments_.LogLevel = "1";
    // The child inherits the overwrite flag along with the log file and empties the file as it
    // starts. The parent's start line and "Message>p1" are therefore gone, and "Macro>child"
    // follows the child's lines because level 1 logs a line after it has run.
    arguments_.OverwriteLog = "1";
    arguments_.LogFile = folder_.File("shared.log");

    RunMacro(host_, arguments_, kDebugOff);

    const std::string child = ProgramScript("child");
    EXPECT_EQ(LoggedTexts(arguments_.LogFile),
              (Texts{"Started Macro : " + child, "Message>c1", "Finished Macro : " + child, "Macro>child",
                     "Message>p2", "Finished Macro : test"}));
}

TEST_F(MacroCommandTest, ChainThatCallsItselfEndsAtTheDepthCap)
{
    // Each run goes one level deeper before it could reach "back", so that line tells whether any
    // level went on after the error.
    WriteProgramScript("self", "Message>down\nMacro>self\nMessage>back");
    size_t deepest = 0;
    host_.onProbe = [&](TRunContext& ctx, const std::string&) {
        deepest = std::max(deepest, ctx.State.ActiveRuns.size());
    };

    TRunArguments arguments;
    arguments.ScriptFile = ProgramScript("self");
    arguments.LogLevel = "0";
    RunMacro(host_, arguments, kDebugOff);

    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_NE(host_.boxes[0].Text.find("Macro nesting too deep: "), std::string::npos) << host_.boxes[0].Text;
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtError);
    // The 32nd run still carries out its first line; its own Macro> is the one refused. The single
    // stop then ends the whole chain, so "back" is never probed.
    EXPECT_EQ(deepest, 32u);
    EXPECT_EQ(std::count(host_.probes.begin(), host_.probes.end(), "back"), 0);
    EXPECT_EQ(host_.stopCalls, 1);
    EXPECT_TRUE(host_.state.ActiveRuns.empty());
}

} // namespace
