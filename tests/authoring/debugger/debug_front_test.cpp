// The editor's debugger actions over the dialog's debugger and a runner with the run entries'
// handshake: each user action is played in a turn of the run's wait, nested inside the run as the
// window's messages are.
#include <deque>

#include <gtest/gtest.h>

#include "tests/authoring/debugger/fake_debug_run.h"

namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<int32_t>;

// What the editor showed at a stop.
struct TStopSeen {
    // Counted from 1, while Caret and Markers count from 0.
    int32_t Line = 0;          // the line cell
    std::string RunLine;       // the run's line there
    // Differs from RunLine at an Include line, where the editor already shows the first of the
    // included lines.
    std::string EditorLine;    // the editor's line there
    int32_t Caret = 0;
    std::set<int32_t> Markers;
    bool StepOver = false;
    std::string WatchTop;      // the item at the top of the watch list
    Texts Watch;
};

// Front, debugger and fakes wired into one loop. An action given by the test calls `front`, which
// drives `debugger`, whose services lead to the runner; while the run waits the runner calls Turn,
// which plays the next queued action from inside the run. See records what the editor shows after
// a stop. A test therefore queues its actions first, and the call that starts the run returns when
// the run has ended.
class EditorDebugTest : public ::testing::Test {
protected:
    EditorDebugTest()
    {
        // The hooks are set in the body, when all members exist; they refer to `user`, `stops` and
        // `debugger`, which are built after `runner`.
        runner.Pump = [this] { Turn(); };
        runner.AfterStop = [this] { See(); };
        editor.ModalActive = [this] { return runner.BoxOpen; };
    }

    // Called while `debugger` is still being built, so the functions hold nothing but `this` and
    // read the members when they are called.
    TDebuggerServices Services()
    {
        return {
            .RunDebug = [this](TRunArguments& arguments, intptr_t excluded1,
                               intptr_t excluded2) { runner.Run(arguments, excluded1, excluded2); },
            .StopMacro = [this] { runner.RequestStop(); },
            .ForegroundWindow = [this] { return desktop.Foreground; },
            .IsProgramBox = [](intptr_t) { return false; },
            .IsWindowVisible = [this](intptr_t window) { return desktop.Visible.contains(window); },
            .WaitReady = [this] { ++desktop.WaitReadies; },
            .ForceForeground =
                [this](intptr_t window) {
                    desktop.Foreground = window;
                    // The debugger's line is noted with the window, so that a test can tell before
                    // which line it was raised.
                    desktop.Raised.emplace_back(window, debugger.DebugCurrentLine);
                },
            .FileExists = [this](const std::string& path) { return files.contains(path); },
            .ReadLines = [this](const std::string& path) -> std::optional<Texts> {
                const auto file = files.find(path);
                if (file == files.end()) return std::nullopt;
                return SplitFakeLines(file->second);
            },
            .DeleteOneFile = [this](const std::string& path) { files.erase(path); },
            .ShowInformation = [this](const std::string& text) { informations.push_back(text); },
            .Setting = [this](const std::string& name) -> std::string {
                // Word wrap comes from the editor so that the debugger sees what the fake holds; a
                // name absent from `settings` reads as empty.
                if (name == "WordWrap") return editor.WordWrapSetting ? "1" : "0";
                const auto setting = settings.find(name);
                return setting == settings.end() ? std::string() : setting->second;
            },
        };
    }

    // The user's next action, played while the run waits.
    void Turn()
    {
        // A test with too few actions fails with the line it waits at, and the stop request keeps
        // the run from waiting on.
        if (user.empty()) {
            ADD_FAILURE() << "the run waits at line " << debugger.DebugCurrentLine << " for an action the test did not give";
            runner.RequestStop();
            return;
        }
        // Taken off the queue before it is called, so that a Turn reached from within the action
        // finds the next one.
        const std::function<void()> action = std::move(user.front());
        user.pop_front();
        action();
    }

    void See()
    {
        // Caret, markers and watch are copied, since the editor changes them before the test looks
        // at them after the run. The top item reads as empty when the list has none at that place.
        TStopSeen seen{.Line = debugger.DebugCurrentLine,
                       .RunLine = runner.StopLine,
                       .EditorLine = EditorLine(debugger.DebugCurrentLine),
                       .Caret = editor.Caret,
                       .Markers = editor.Markers,
                       .StepOver = editor.StepOverOn,
                       .WatchTop = editor.WatchTop < static_cast<int32_t>(editor.Watch.size()) ? editor.Watch[static_cast<size_t>(editor.WatchTop)] : "",
                       .Watch = editor.Watch};
        stops.push_back(seen);
    }

    std::string EditorLine(int32_t line) const
    {
        return line >= 1 && line <= editor.LineCount() ? editor.Line(line - 1) : std::string();
    }

    // One action is used up by each wait, a box of the script included, and the actions are played
    // in the order in which the test queues them.
    void AtStops(size_t count, const std::function<void()>& action) { user.insert(user.end(), count, action); }
    void Steps(size_t count) { AtStops(count, [this] { front.Step(); }); }

    void Open(Texts lines, int32_t caret = 0)
    {
        editor.Lines = std::move(lines);
        editor.Caret = editor.Insertion = caret;
    }

    Numbers StopLines() const
    {
        Numbers lines;
        for (const TStopSeen& stop : stops) lines.push_back(stop.Line);
        return lines;
    }

    // Nothing of a run is left: the editor is idle again and the copy is gone.
    void ExpectIdle()
    {
        EXPECT_TRUE(debugger.NotDebugging);
        EXPECT_FALSE(debugger.Running());
        EXPECT_FALSE(front.Debugging());
        EXPECT_FALSE(editor.ResetOn);
        EXPECT_TRUE(editor.TraceOn);
        EXPECT_TRUE(editor.RunOn);
        EXPECT_FALSE(editor.ReadOnly);
        EXPECT_FALSE(editor.FocusLineDisplay);
        EXPECT_TRUE(editor.WordWrap);
        EXPECT_TRUE(editor.WordWrapItem);
        EXPECT_TRUE(editor.Markers.empty());
        EXPECT_EQ(debugger.MarkedLine, 0);
        // The copy may lie in the folder of `CopyPath` or in the temporary one, so both are looked
        // at.
        EXPECT_FALSE(files.contains(editor.CopyPath));
        EXPECT_FALSE(files.contains("C:\\Temp\\__debug.dbg"));
        EXPECT_TRUE(user.empty()) << user.size() << " actions were never played";
    }

    TFakeFiles files;
    TFakeDesktop desktop;
    std::map<std::string, std::string> settings{{"WatchLock", "False"}};
    Texts informations;
    // The order matters: the fakes are built from `files` and `desktop`, and `front` from `editor`
    // and `debugger`, so each must be declared after what it is built from.
    TFakeRunner runner{files, desktop};
    TFakeEditor editor{files};
    TMacroDebugger debugger{Services(), [this] { return static_cast<TDebugEditorView*>(&editor); }};
    TEditorDebugFront front{editor, debugger};
    std::deque<std::function<void()>> user;
    std::vector<TStopSeen> stops;
};

TEST_F(EditorDebugTest, StepStartsAtTheCaretLineAndRunsOneLineAtEachStep)
{
    const Texts script{"Let>A=1", "Let>B=2", "Let>C=3", "Let>D=4", "Let>E=5"};
    Open(script, 2);
    AtStops(1, [this] {
        EXPECT_TRUE(files.contains(editor.CopyPath));
        EXPECT_EQ(files[editor.CopyPath], JoinFakeLines(editor.Lines));
        EXPECT_TRUE(front.Debugging());
        EXPECT_TRUE(editor.ReadOnly);
        EXPECT_TRUE(editor.ResetOn);
        EXPECT_FALSE(editor.TraceOn);
        EXPECT_FALSE(editor.WordWrap);
        front.Step();
    });
    Steps(2);
    front.Step();

    EXPECT_EQ(StopLines(), (Numbers{3, 4, 5}));
    EXPECT_EQ(runner.CarriedOut, (Texts{"Let>C=3", "Let>D=4", "Let>E=5"}));
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].Watch, Texts{});
    EXPECT_EQ(stops[1].Watch, Texts{"C=3"});
    EXPECT_EQ(stops[2].Watch, (Texts{"D=4", "C=3"}));
    for (const TStopSeen& stop : stops) {
        EXPECT_EQ(stop.Caret, stop.Line - 1);
        EXPECT_EQ(stop.Markers, std::set<int32_t>{stop.Line - 1});
    }
    ASSERT_EQ(runner.Runs.size(), 1u);
    EXPECT_EQ(runner.Runs[0].StartLine, 2);
    EXPECT_EQ(runner.Runs[0].Name, "Sample");
    EXPECT_EQ(runner.Excluded[0], std::pair(kEditorWindow, kDialogWindow));
    EXPECT_TRUE(editor.WatchShown);
    EXPECT_EQ(editor.Lines, script);
    ExpectIdle();
}

TEST_F(EditorDebugTest, RunStopsBeforeBreakpointLinesOnly)
{
    const struct {
        const char* name;
        Texts script;
        bool runFromTop;
        int32_t caret;
        const char* atStops;  // S: Step, R: Run
        Numbers stops;
        Texts carriedOut;
    } cases[] = {
        {"no breakpoint: to the end", {"Let>A=1", "Let>B=2"}, true, 1, "", {}, {"Let>A=1", "Let>B=2"}},
        {"before the breakpoint, then line by line",
         {"Let>A=1", "  **breakpoint** here", "Let>B=2", "Let>C=3"},
         true, 3, "SSS", {2, 3, 4},
         {"Let>A=1", "  **breakpoint** here", "Let>B=2", "Let>C=3"}},
        {"from one breakpoint to the next",
         {"Let>A=1", "**BREAKPOINT**", "Let>B=2", "**BREAKPOINT**", "Let>C=3"},
         true, 0, "RR", {2, 4},
         {"Let>A=1", "**BREAKPOINT**", "Let>B=2", "**BREAKPOINT**", "Let>C=3"}},
        {"from the caret's line",
         {"Let>A=1", "Let>B=2", "Let>C=3", "Let>D=4", "Let>E=5", "**BREAKPOINT**", "Let>F=6"},
         false, 4, "SS", {6, 7},
         {"Let>E=5", "**BREAKPOINT**", "Let>F=6"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        stops.clear();
        runner.CarriedOut.clear();
        Open(test.script, test.caret);
        editor.RunFromTopOn = test.runFromTop;
        for (const char* action = test.atStops; *action; ++action)
            AtStops(1, [this, run = *action == 'R'] { run ? front.Run() : front.Step(); });
        front.Run();

        EXPECT_EQ(StopLines(), test.stops);
        EXPECT_EQ(runner.CarriedOut, test.carriedOut);
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, StepOverRunsTheWholeCallAndIsOfferedOnCallLinesOnly)
{
    Open({"Let>A=1", "GoSub>Outer", "Let>B=2", "Exit", "SRT>Outer", "GoSub>Inner", "Let>C=3", "END>Outer",
          "SRT>Inner", "Let>D=4", "END>Inner"});
    Steps(1);
    AtStops(1, [this] { front.StepOver(); });
    Steps(2);
    // From idle, Step Over starts the run as Step does.
    front.StepOver();

    EXPECT_EQ(StopLines(), (Numbers{1, 2, 3, 4}));
    std::vector<bool> offered;
    for (const TStopSeen& stop : stops) offered.push_back(stop.StepOver);
    EXPECT_EQ(offered, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(runner.CarriedOut, (Texts{"Let>A=1", "GoSub>Outer", "GoSub>Inner", "Let>D=4", "END>Inner", "Let>C=3",
                                        "END>Outer", "Let>B=2", "Exit"}));
    ExpectIdle();
}

TEST_F(EditorDebugTest, AnIncludeIsShownAtEachStopAndGoneAfterTheRun)
{
    files["C:\\Macros\\four.scp"] = "Let>I1=1\r\nLet>I2=2\r\nLet>I3=3\r\nLet>I4=4";
    const Texts script{"Let>A=1", "Let>B=2", "Include>C:\\Macros\\four.scp", "Let>Z=9"};
    Open(script);
    Steps(2);
    AtStops(1, [this] {
        ASSERT_EQ(debugger.IncludeExpansions.size(), 1u);
        EXPECT_EQ(debugger.IncludeExpansions[0].Text, "Include>C:\\Macros\\four.scp");
        EXPECT_EQ(debugger.IncludeExpansions[0].Index, 2);
        EXPECT_EQ(debugger.IncludeExpansions[0].Count, 4);
        front.Step();
    });
    Steps(5);
    front.Step();

    // At the Include line the editor shows the included lines already; the run reads them next.
    std::vector<std::pair<int32_t, std::string>> shown;
    for (const TStopSeen& stop : stops) {
        shown.emplace_back(stop.Line, stop.EditorLine);
        // The run still has the Include line here while the editor shows `Let>I1=1`; at every
        // other stop both must agree.
        if (stop.RunLine.starts_with("Include>")) continue;
        EXPECT_EQ(stop.EditorLine, stop.RunLine) << "at line " << stop.Line;
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{{1, "Let>A=1"}, {2, "Let>B=2"}, {3, "Let>I1=1"},
                                                                   {3, "Let>I1=1"}, {4, "Let>I2=2"}, {5, "Let>I3=3"},
                                                                   {6, "Let>I4=4"}, {7, "Let>Z=9"}}));
    EXPECT_EQ(editor.Splices, 1);
    EXPECT_EQ(editor.Lines, script);
    EXPECT_TRUE(debugger.IncludeExpansions.empty());
    EXPECT_TRUE(informations.empty());
    ExpectIdle();
}

TEST_F(EditorDebugTest, AMissingIncludeFileIsReportedAndTheLineStays)
{
    const Texts script{"Include>C:\\Macros\\none.scp", "Let>A=1"};
    Open(script);
    Steps(2);
    front.Step();

    EXPECT_EQ(StopLines(), (Numbers{1, 2}));
    EXPECT_EQ(stops[0].EditorLine, script[0]);
    EXPECT_EQ(informations, Texts{kIncludeMissing});
    EXPECT_EQ(editor.Splices, 0);
    EXPECT_EQ(editor.Restores, 0);
    EXPECT_EQ(editor.Lines, script);
    ExpectIdle();
}

TEST_F(EditorDebugTest, StopDebugEndsTheRunFromItsWaitAndFromABoxOfTheScript)
{
    files["C:\\Macros\\two.scp"] = "Let>I1=1\r\nLet>I2=2";
    // `stepsFirst` counts the waits before the one that stops the run. In the box case it is 2 but
    // the third wait is inside the box, so only two stops are seen.
    const struct {
        const char* name;
        Texts script;
        size_t stepsFirst;
        Numbers stops;
        Texts carriedOut;
    } cases[] = {
        {"at a stop", {"Let>A=1", "Let>B=2", "Let>C=3"}, 1, {1, 2}, {"Let>A=1"}},
        {"after an include", {"Include>C:\\Macros\\two.scp", "Let>Z=9"}, 1, {1, 1}, {}},
        {"in a box", {"Let>A=1", "Message>hello", "Let>B=2"}, 2, {1, 2}, {"Let>A=1", "Message>hello"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        stops.clear();
        runner.CarriedOut.clear();
        const int32_t stopCalls = runner.StopCalls;
        Open(test.script);
        // A Trace tick steps at a stop, and waits while a box of the script is open.
        AtStops(test.stepsFirst, [this] { front.TraceTick(); });
        AtStops(1, [this] {
            // This count serves as the sign that a tick went on to step: with a box open it must
            // stay the same.
            const int32_t fits = editor.WatchWidthFits;
            front.TraceTick();
            if (runner.BoxOpen) {
                EXPECT_EQ(editor.WatchWidthFits, fits) << "a trace tick stepped over an open box";
            }
            // At a stop the tick has just asked for a step, and the stop replaces it: `Let>B=2` of
            // the first case is not among its carried-out lines.
            front.StopDebug();
        });
        front.Step();

        EXPECT_EQ(StopLines(), test.stops);
        EXPECT_EQ(runner.CarriedOut, test.carriedOut);
        EXPECT_GT(runner.StopCalls, stopCalls);
        EXPECT_EQ(debugger.DebugCommand, kContinueStop);
        EXPECT_EQ(editor.Lines, test.script);
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, TheDebugCopyGoesHoweverTheRunEnds)
{
    Open({"Let>A=1", "Fail>", "Let>B=2"});
    Steps(2);
    // The exception passes through front.Step, and the checks after it show that the copy and the
    // editor's state are put right on that path as well.
    EXPECT_THROW(front.Step(), std::runtime_error);
    EXPECT_EQ(runner.CarriedOut, (Texts{"Let>A=1", "Fail>"}));
    ExpectIdle();

    // A refused run's copy goes too, and the run going on keeps its own.
    const std::string dialogCopy = "C:\\Data\\__debug.dbg";
    stops.clear();
    Open({"Let>A=1", "Let>B=2"});
    AtStops(1, [&] {
        files[dialogCopy] = "Let>X=1";
        // Another run is going on, so this one is refused, yet the file it was given is removed;
        // the copy of the current run has another path and stays.
        EXPECT_FALSE(debugger.Run({.Name = "Sample", .ScriptFile = dialogCopy, .WithDebugger = false}));
        EXPECT_FALSE(files.contains(dialogCopy));
        EXPECT_TRUE(files.contains(editor.CopyPath));
        front.Step();
    });
    Steps(1);
    front.Step();
    EXPECT_EQ(runner.Runs.size(), 2u);
    ExpectIdle();
}

TEST_F(EditorDebugTest, TheCopyFallsBackToTheTemporaryFolderAndAnUnwrittenCopyStartsNothing)
{
    const struct {
        const char* name;
        std::set<std::string> unwritable;
        std::string copyMode;
        std::optional<std::string> ranFile;
    } cases[] = {
        {"its folder", {}, "0", "C:\\Macros\\__debug.dbg"},
        {"enciphered, run with its mode", {}, "3", "C:\\Macros\\__debug.dbg"},
        {"the temporary folder", {"C:\\Macros"}, "0", "C:\\Temp\\__debug.dbg"},
        {"nowhere", {"C:\\Macros", "C:\\Temp"}, "0", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        runner.Runs.clear();
        runner.CarriedOut.clear();
        Open({"Let>A=1"});
        editor.UnwritableFolders = test.unwritable;
        editor.CopyMode = test.copyMode;
        // An unstarted run has no stop, and an action queued for it would be left for ExpectIdle
        // to report.
        if (test.ranFile) Steps(1);
        front.Step();

        if (!test.ranFile) {
            EXPECT_TRUE(runner.Runs.empty());
        } else {
            ASSERT_EQ(runner.Runs.size(), 1u);
            EXPECT_EQ(runner.Runs[0].ScriptFile, *test.ranFile);
            // The run is given the mode the copy was written with.
            EXPECT_EQ(runner.Runs[0].EncryptionMode, test.copyMode);
            EXPECT_EQ(runner.CarriedOut, Texts{"Let>A=1"});
        }
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, WatchLockKeepsTheTopVariableAtTheTop)
{
    const struct {
        const char* name;
        std::string lock;
        bool sorted;
        std::string topAfter;
    } cases[] = {
        {"locked", "True", false, "B=1"},
        {"locked as a number", "-1", false, "B=1"},
        {"locked and sorted", "True", true, "B=1"},
        {"free", "False", false, "C=3"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        stops.clear();
        settings["WatchLock"] = test.lock;
        editor.WatchSorted = test.sorted;
        Open({"Let>B=1", "Let>BB=2", "Let>A=0", "Let>C=3", "Let>D=4"});
        Steps(3);
        AtStops(1, [this] {
            // The user scrolls the list to B; BB, whose name begins alike, lies before it when unsorted.
            const auto b = std::find(editor.Watch.begin(), editor.Watch.end(), "B=1");
            ASSERT_NE(b, editor.Watch.end());
            editor.WatchTop = static_cast<int32_t>(b - editor.Watch.begin());
            front.Step();
        });
        Steps(1);
        front.Step();

        ASSERT_EQ(stops.size(), 5u);
        // At the fourth stop the unsorted list reads A=0, BB=2, B=1, so B lies at 2; after
        // `Let>C=3` it moves to 3, and the lock has to follow it there. Unlocked, the new C=3 is
        // at the top.
        EXPECT_EQ(stops[4].WatchTop, test.topAfter);
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, RefocusBringsTheScriptsWindowToTheFrontBeforeEachLine)
{
    for (const bool refocus : {true, false}) {
        SCOPED_TRACE(refocus);
        // `desktop` and the debugger's remembered windows outlive a round and would bring the
        // first round's targets into the second.
        desktop = {};
        debugger.LastTargetWnd = debugger.PreviousTargetWnd = 0;
        editor.Refocus = refocus;
        Open({"Activate>100", "Activate>200", "Close>200", "Let>A=1"});
        Steps(4);
        front.Step();

        std::vector<std::pair<intptr_t, int32_t>> targets;
        int32_t editorRaised = 0;
        for (const auto& [window, line] : desktop.Raised) {
            if (window == kEditorWindow) ++editorRaised;
            else targets.emplace_back(window, line);
        }
        if (refocus) {
            // At line 4 the window closed on line 3 is gone: the one before it comes back.
            EXPECT_EQ(targets, (std::vector<std::pair<intptr_t, int32_t>>{{100, 2}, {200, 3}, {100, 4}}));
            EXPECT_EQ(editorRaised, 4);
            EXPECT_EQ(desktop.WaitReadies, 2);
        } else {
            EXPECT_TRUE(desktop.Raised.empty());
            EXPECT_EQ(desktop.WaitReadies, 0);
        }
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, StepOrRunFromBeyondTheTextStartsNothing)
{
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "Run" : "Step");
        Open({"Let>A=1", "Let>B=2"}, 2);
        editor.RunFromTopOn = false;
        run ? front.Run() : front.Step();
        EXPECT_TRUE(runner.Runs.empty());
        EXPECT_TRUE(files.empty());
        ExpectIdle();
    }
}

TEST_F(EditorDebugTest, ASecondRunIsRefusedWhileOneGoesOn)
{
    const Texts script{"Let>A=1", "Let>B=2", "Let>C=3"};
    Open(script);
    AtStops(1, [this] {
        // The dialog's Run button, the editor's Run (it goes on to the end instead) and Insert Breakpoint.
        files["C:\\Data\\__debug.dbg"] = "Let>X=1";
        EXPECT_FALSE(debugger.Run({.Name = "Sample", .ScriptFile = "C:\\Data\\__debug.dbg", .WithDebugger = false}));
        // While a run goes on the text is left as it is, so no breakpoint is put in.
        front.InsertBreakpoint();
        EXPECT_EQ(editor.Lines, (Texts{"Let>A=1", "Let>B=2", "Let>C=3"}));
        front.Run();
        EXPECT_FALSE(editor.RunOn);
    });
    front.Step();

    EXPECT_EQ(runner.Runs.size(), 1u);
    EXPECT_EQ(StopLines(), Numbers{1});
    EXPECT_EQ(runner.CarriedOut, script);
    ExpectIdle();
}

TEST_F(EditorDebugTest, AnInsertedBreakpointHaltsTheNextRun)
{
    Open({"Let>A=1", "Let>B=2", "Let>C=3"}, 0);
    front.InsertBreakpoint();
    EXPECT_EQ(editor.Lines, (Texts{"Let>A=1", kBreakpointText, "Let>B=2", "Let>C=3"}));
    Steps(1);
    AtStops(1, [this] { front.Run(); });
    front.Run();
    EXPECT_EQ(StopLines(), (Numbers{2, 3}));
    ExpectIdle();
}

TEST_F(EditorDebugTest, TheDialogsRunUsesTheHostCellsAndHaltsAtABreakpointUntilStopped)
{
    const Texts script{"Let>A=1", "**BREAKPOINT**", "Let>B=2"};
    Open(script);
    const std::string copy = "C:\\Data\\__debug.dbg";
    files[copy] = JoinFakeLines(script);
    // The test sets these cells by hand, as `front` has no part in starting this run.
    debugger.NotDebugging = false;
    debugger.DebugCommand = kContinueGo;
    debugger.DebugMode = kDebugRun;
    AtStops(1, [this] {
        EXPECT_TRUE(front.Debugging());
        debugger.Services().StopMacro();
    });
    EXPECT_TRUE(debugger.Run({.Name = "Sample", .ScriptFile = copy, .WithDebugger = false,
                              .Excluded1 = kEditorWindow, .Excluded2 = kDialogWindow}));

    ASSERT_EQ(runner.Runs.size(), 1u);
    // This run gets neither a continue cell nor a line callback; its line is found in the runner's
    // HostLine instead, while the debug mode is the debugger's own cell, compared by address.
    EXPECT_EQ(runner.Runs[0].ContinueCell, nullptr);
    EXPECT_FALSE(runner.Runs[0].OnLineChanged);
    EXPECT_EQ(runner.Runs[0].DebugMode, &debugger.DebugMode);
    EXPECT_EQ(runner.HostLine, 2);
    EXPECT_EQ(runner.CarriedOut, Texts{"Let>A=1"});
    EXPECT_FALSE(files.contains(copy));
    EXPECT_EQ(editor.Lines, script);
    ExpectIdle();
}

TEST(DebugFrontRules, StepOverAppliesToCallsAndConditions)
{
    // The command before the first `>` decides, with blanks and letter case ignored:
    // `Let>X=GoSub>Work` is a Let, and `GoSub Work` has no `>` at all.
    const struct {
        const char* line;
        bool applies;
    } cases[] = {
        {"GoSub>Work", true},
        {"  gosub > Work", true},
        {"If>A=1,Done", true},
        {"IfWindowOpen>Notepad*", true},
        {"Let>X=GoSub>Work", false},
        {"GoSub Work", false},
        {"Message>if", false},
        {"", false},
    };
    for (const auto& test : cases) EXPECT_EQ(StepOverApplies(test.line), test.applies) << test.line;
}

TEST(DebugFrontRules, TheDebugCopyLiesByTheEditorsMode)
{
    // File mode is decided first, so its first case passes over the group folder; the last case
    // has a file and a group but neither mode, and both are ignored. Folders come with and without
    // a closing backslash, and the path has one either way.
    const struct {
        const char* name;
        TDebugFileInputs inputs;
        const char* path;
    } cases[] = {
        {"file mode: the file's folder", {true, "D:\\Work\\a.scp", true, "G:\\Group", "C:\\Data", "C:\\Temp\\"},
         "D:\\Work\\__debug.dbg"},
        {"file mode without a file", {true, "", false, "", "C:\\Data", "C:\\Temp\\"}, "C:\\Temp\\__debug.dbg"},
        {"a macro: its group's folder", {false, "", true, "G:\\Group\\", "C:\\Data", "C:\\Temp"}, "G:\\Group\\__debug.dbg"},
        {"a macro without a group folder", {false, "", true, "", "C:\\Data", "C:\\Temp"}, "C:\\Data\\__debug.dbg"},
        {"neither", {false, "D:\\Work\\a.scp", false, "G:\\Group", "C:\\Data", "C:\\Temp"}, "C:\\Data\\__debug.dbg"},
    };
    for (const auto& test : cases) EXPECT_EQ(DebugFilePath(test.inputs), test.path) << test.name;
}

} // namespace
