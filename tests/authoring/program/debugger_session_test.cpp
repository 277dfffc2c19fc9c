// The script editor's debugger in the real program with the real interpreter, worked from outside as a user works it: steps with the watch list, runs to breakpoint lines, a subroutine stepped over, a trace through a script's message, Stop Debug from inside a wait, the user's text and the debug copy after each run, and an enciphered macro that never lies plain on disk, debugged in the editor or run by its properties dialog's Run button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "authoring/debugger/trace_form.h"
#include "authoring/editor/editor_ids.h"
#include "authoring/find/find_dialog_ids.h"
#include "authoring/find/find_dialogs.h"
#include "interpreter/cipher.h"
#include "interpreter/interpreter_state.h"
#include "manager/dialogs/password_form.h"
#include "manager/library/macro_line.h"
#include "manager/properties/macro_debugger.h"
#include "manager/properties/macro_form.h"
#include "manager/runs/macro_passwords.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/remote_editor.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStartTimeout = 30s;
// A run that Stop Debug ends is over well before a wait of this script would be.
constexpr auto kStopTimeout = 10s;
constexpr char kMessageFormClass[] = "TfrmMessage";

std::string FileText(const fs::path& path) { return ScratchFolder::ReadFileBytes(path.string()); }

bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

HWND Control(HWND window, int id) { return FindChildWithId(window, id); }

// The visible window of that class of the process, once it shows and takes input; null when none does.
HWND WaitForWindowOf(DWORD processId, const char* className, std::chrono::milliseconds timeout = 20s)
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window = ::FindWindowExA(nullptr, nullptr, className, nullptr); window;
                 window = ::FindWindowExA(nullptr, window, className, nullptr)) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                if (owner != processId || !Shown(window) || !::IsWindowEnabled(window)) continue;
                found = window;
                return true;
            }
            return false;
        },
        timeout);
    return found;
}

// Presses the button of that caption ("&" marks ignored) as the kit answers a box.
bool Press(HWND window, const std::string& caption)
{
    TBoxSeen box{};
    box.Window = window;
    return AnswerBox(box, caption);
}

// A window's text as WM_GETTEXT gives it (the system carries it between processes).
std::string Caption(HWND window)
{
    char text[256] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                          &copied);
    return text;
}

bool Holds(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
    return text;
}

// ---- The debugger's items as the menu bar shows them.

// Where a debug run is: none, stopped at a line, or going on to the next breakpoint line.
enum class TRunPhase { Idle, Stopped, RunningOn };

struct TRunItem {
    const char* Menu;
    const char* Caption;
    bool On[3];  // enabled in each phase
};

// The items a debug run turns on and off: the debugger's (a stopped run can be stepped, run on and
// stopped, and no trace starts over it), and the file actions that would take the text away from
// under a run (the editor on a macro has no New).
constexpr TRunItem kRunItems[] = {
    {"&Debug", "&Step", {true, true, true}},         {"&Debug", "Sto&p Debug", {false, true, true}},
    {"&Debug", "&Trace...", {true, false, false}},   {"&Debug", "&Run", {true, true, false}},
    {"&File", "&New", {true, false, false}},         {"&File", "&Open...", {true, false, false}},
    {"&File", "Save &As", {true, false, false}},     {"&Tools", "Create &Exe", {true, false, false}},
};

// The captions of the items the editor has, each marked " (off)" while disabled: as the editor shows
// them, or as they are in `phase`.
using TItemStates = std::vector<std::string>;

TItemStates ItemStates(const TRemoteEditor& editor, std::optional<TRunPhase> phase = std::nullopt)
{
    const std::vector<TRemoteMenu> bar = ReadMenuBar(editor.Handle());
    TItemStates states;
    for (const TRunItem& entry : kRunItems) {
        const TRemoteMenuItem* item = FindMenuItem(bar, entry.Menu, entry.Caption);
        if (!item) continue;
        const bool on = phase ? entry.On[static_cast<size_t>(*phase)] : item->Enabled;
        states.push_back(std::string(entry.Caption) + (on ? "" : " (off)"));
    }
    return states;
}

class DebuggerSession : public testing::Test {
protected:
    void SetUp() override
    {
        scripts = fs::path(program.DataFolder()) / "My Scripts";
        fs::create_directories(scripts);
        journal = fs::path(program.DataFolder()) / "journal.txt";
    }

    // The editor alone on a script of `lines` in a folder of its own.
    TRemoteEditor StartOn(const std::vector<std::string>& lines, std::vector<std::string> answers = {})
    {
        script = scripts / "debugged.scp";
        ScratchFolder::WriteFileBytes(script.string(), Text(lines));
        program.LeftToTest = {kTraceFormClass, kMessageFormClass, kReplaceDialogClass};
        program.Start({"-EDITOR", script.string()}, std::move(answers));
        return TRemoteEditor::WaitForShown(program.ProcessId());
    }

    static std::string Text(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
        return text;
    }

    // A script line that writes `text` as a line of the journal, which shows how far a run went.
    std::string Journal(const std::string& text) const { return "WriteLn>" + journal.string() + ",WLN_RESULT," + text; }
    std::string Journaled() const { return FileText(journal); }

    // The debug copies left in the data folder (the script's folder in it) and the temporary folder.
    std::vector<std::string> DebugCopies() const
    {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(program.DataFolder(), error))
            if (entry.path().filename() == kDebugCopyName) found.push_back(entry.path().string());
        const fs::path temporary = fs::temp_directory_path() / kDebugCopyName;
        if (fs::exists(temporary)) found.push_back(temporary.string());
        return found;
    }

    // The state of the debugger's items once it is that of `phase`, or as they are after the time-out.
    static testing::AssertionResult ItemsAre(const TRemoteEditor& editor, TRunPhase phase,
                                             std::chrono::milliseconds timeout = 10s)
    {
        const TItemStates expected = ItemStates(editor, phase);
        TItemStates states;
        if (WaitFor([&] { return (states = ItemStates(editor)) == expected; }, timeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the items read " << Joined(states) << ", not " << Joined(expected);
    }

    // The run has ended: no line marked, the items back to idle and the memo open to typing again.
    static testing::AssertionResult RunEnded(const TRemoteEditor& editor, std::chrono::milliseconds timeout = 20s)
    {
        if (testing::AssertionResult idle = ItemsAre(editor, TRunPhase::Idle, timeout); !idle) return idle;
        if (!editor.MarkedLines().empty())
            return testing::AssertionFailure() << "still marked: " << testing::PrintToString(editor.MarkedLines());
        if (editor.ReadOnly()) return testing::AssertionFailure() << "the memo stays read-only";
        return testing::AssertionSuccess();
    }

    // The run's next stop is at `line` (from 0): the line marked, the caret on it, the items as they
    // are at a stop, and the memo closed to typing (the user types into no text a run stands in).
    static testing::AssertionResult StopsAt(const TRemoteEditor& editor, int line)
    {
        if (!editor.WaitForMarkedLine(line))
            return testing::AssertionFailure() << "marked: " << testing::PrintToString(editor.MarkedLines());
        if (editor.CaretLine() != line) return testing::AssertionFailure() << "the caret is on line " << editor.CaretLine();
        if (testing::AssertionResult stopped = ItemsAre(editor, TRunPhase::Stopped); !stopped) return stopped;
        if (!editor.ReadOnly()) return testing::AssertionFailure() << "the memo takes typing";
        return testing::AssertionSuccess();
    }

    void CloseEditor(const TRemoteEditor& editor)
    {
        editor.Close();
        EXPECT_EQ(program.WaitForExit(20s), 0) << "the editor's close ends the program";
    }

    TProgramHarness program;
    fs::path scripts;
    fs::path script;
    fs::path journal;
};

// Three steps from the first line: each stop marks the line the run stands at, and the watch list,
// read from outside, holds the variables set by the lines before it. The window stays while a run
// stands at a line; Run then takes the script to its end, and the text, the file and the folders are
// as they were.
TEST_F(DebuggerSession, StepsShowEachLineAndTheVariablesSetSoFar)
{
    const std::vector<std::string> lines = {"Let>A=1", "Let>B=2", "Let>C=3", Journal("end")};
    const TRemoteEditor editor = StartOn(lines);
    ASSERT_TRUE(ItemsAre(editor, TRunPhase::Idle));

    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    EXPECT_FALSE(Holds(editor.WatchItems(), "A=1")) << "the first line has not run yet";
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 1));
    EXPECT_TRUE(Holds(editor.WatchItems(), "A=1")) << Joined(editor.WatchItems());
    EXPECT_FALSE(Holds(editor.WatchItems(), "B=2"));
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 2));
    const std::vector<std::string> watched = editor.WatchItems();
    EXPECT_TRUE(Holds(watched, "A=1") && Holds(watched, "B=2")) << Joined(watched);
    EXPECT_FALSE(Holds(watched, "C=3")) << Joined(watched);
    EXPECT_EQ(editor.Text(), Text(lines)) << "stepping leaves the text alone";

    // The close is refused: the Step posted after it still finds the window and steps.
    editor.Close();
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 3));
    EXPECT_TRUE(editor.Shows());
    EXPECT_TRUE(Holds(editor.WatchItems(), "C=3")) << Joined(editor.WatchItems());
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    EXPECT_EQ(Journaled(), "");

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(RunEnded(editor));
    EXPECT_EQ(Journaled(), "end\r\n") << "the run went on to its end";
    EXPECT_EQ(editor.Text(), Text(lines));
    EXPECT_EQ(editor.Status().at(EditorPanel::Modified), "");
    EXPECT_EQ(FileText(script), Text(lines));
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    CloseEditor(editor);
}

// Run from the top stops before each breakpoint line (left blanks and letter case aside) with the lines
// after it not yet run; Run again goes on to the next one, and past the last to the end.
TEST_F(DebuggerSession, RunStopsBeforeEachBreakpointLine)
{
    const std::vector<std::string> lines = {"Let>A=1", Journal("first"), "**BREAKPOINT**", "Let>B=2",
                                            "  **breakpoint** once more", "Let>C=3", Journal("end")};
    const TRemoteEditor editor = StartOn(lines);
    ASSERT_TRUE(ItemsAre(editor, TRunPhase::Idle));

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(StopsAt(editor, 2));
    EXPECT_TRUE(Holds(editor.WatchItems(), "A=1")) << Joined(editor.WatchItems());
    EXPECT_FALSE(Holds(editor.WatchItems(), "B=2"));
    EXPECT_EQ(Journaled(), "first\r\n");

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(StopsAt(editor, 4));
    EXPECT_TRUE(Holds(editor.WatchItems(), "B=2")) << Joined(editor.WatchItems());
    EXPECT_FALSE(Holds(editor.WatchItems(), "C=3"));

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(RunEnded(editor));
    EXPECT_EQ(Journaled(), "first\r\nend\r\n");
    EXPECT_EQ(editor.Text(), Text(lines));
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    CloseEditor(editor);
}

// Step Over on the stop at a GoSub line runs the whole subroutine as one step: the run stops next at
// the line after the call, with the subroutine's variable set.
TEST_F(DebuggerSession, StepOverRunsTheSubroutineAsOneStep)
{
    const std::vector<std::string> lines = {"Let>A=1", "GoSub>Fill", "Let>C=3", Journal("end"),
                                            "SRT>Fill", "Let>B=2", "Let>B=%B%%B%", "END>Fill"};
    const TRemoteEditor editor = StartOn(lines);
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 1));
    ASSERT_TRUE(WaitFor([&] { return editor.MenuItem("&Debug", "Step &Over").Enabled; }))
        << "Step Over is offered at a stop on a GoSub line";

    editor.Run(TEditorAction::StepOver);
    ASSERT_TRUE(StopsAt(editor, 2));
    const std::vector<std::string> watched = editor.WatchItems();
    EXPECT_TRUE(Holds(watched, "A=1") && Holds(watched, "B=22")) << Joined(watched);
    EXPECT_FALSE(Holds(watched, "C=3")) << Joined(watched);
    EXPECT_FALSE(editor.MenuItem("&Debug", "Step &Over").Enabled) << "no Step Over for a Let line";

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(RunEnded(editor));
    EXPECT_EQ(Journaled(), "end\r\n");
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    CloseEditor(editor);
}

// Trace at one second steps by itself; while the script's message waits for its user the trace waits
// too, and once the message is answered it goes on to the script's end.
TEST_F(DebuggerSession, TraceWaitsForTheScriptsMessageAndGoesOnToTheEnd)
{
    const std::vector<std::string> lines = {"Let>A=1", "MessageModal>Traced", "Let>B=2", Journal("end")};
    const TRemoteEditor editor = StartOn(lines);
    ASSERT_TRUE(ItemsAre(editor, TRunPhase::Idle));

    editor.Run(TEditorAction::Trace);
    const HWND trace = WaitForWindowOf(program.ProcessId(), kTraceFormClass);
    ASSERT_NE(trace, nullptr) << "no Trace dialog";
    EXPECT_EQ(Caption(Control(trace, TraceFormIds::txtInterval)), "1");
    ASSERT_TRUE(Press(trace, "Go")) << "the interval stays at its first value, one second";
    ASSERT_TRUE(WaitFor([&] { return !Shown(trace); }));

    const HWND message = WaitForWindowOf(program.ProcessId(), kMessageFormClass, 30s);
    ASSERT_NE(message, nullptr) << "the trace did not reach the message; marked: "
                                << testing::PrintToString(editor.MarkedLines());
    // Two ticks and more of the trace's timer go by while the message is open: the run stays at its line.
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(Shown(message));
    EXPECT_EQ(editor.MarkedLines(), std::vector<int>{1});
    EXPECT_EQ(Journaled(), "");

    ASSERT_TRUE(Press(message, "OK"));
    ASSERT_TRUE(RunEnded(editor, 30s));
    EXPECT_EQ(Journaled(), "end\r\n") << "the trace went on to the end by itself";
    EXPECT_EQ(editor.Text(), Text(lines));
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    CloseEditor(editor);
}

// Stop Debug while a line of the run waits ends the run at once. The include spliced into the editor
// at its stop goes again, and the text is the user's as it was before the run, unsaved edit and all.
TEST_F(DebuggerSession, StopDebugEndsAWaitAndGivesTheUsersTextBack)
{
    const fs::path included = scripts / "waits.scp";
    ScratchFolder::WriteFileBytes(included.string(), Text({"Let>INNER=1", Journal("waiting"), "Wait>30"}));
    const std::vector<std::string> lines = {"Let>A=1", "**BREAKPOINT**", "Include>" + included.string(),
                                            Journal("after")};
    const TRemoteEditor editor = StartOn(lines, {"No"});
    // The user's edit, not saved.
    const std::string users = Text(lines) + "\r\n// mine";
    editor.SetText(users);
    ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(StopsAt(editor, 1));
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 2));
    EXPECT_EQ(editor.Text(), Text({"Let>A=1", "**BREAKPOINT**", "Let>INNER=1", Journal("waiting"), "Wait>30",
                                   Journal("after"), "// mine"}))
        << "the included lines shown in the include line's place";

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(WaitFor([&] { return Journaled() == "waiting\r\n"; })) << "the run did not reach its wait";
    EXPECT_TRUE(ItemsAre(editor, TRunPhase::RunningOn));
    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    EXPECT_EQ(editor.Text(), users);
    EXPECT_EQ(editor.Status().at(EditorPanel::Modified), "Modified") << "the edit is still the user's to save";
    EXPECT_EQ(FileText(script), Text(lines));
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    EXPECT_EQ(Journaled(), "waiting\r\n") << "nothing after the wait ran";
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();

    // Closed without saving: the file keeps its text.
    editor.Close();
    EXPECT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; })) << "the question about the unsaved edit";
    EXPECT_EQ(program.WaitForExit(20s), 0);
    EXPECT_EQ(FileText(script), Text(lines));
}

// F8 steps with Ctrl or Alt held too, as it does alone: the first press starts the run, each next one
// runs a line.
TEST_F(DebuggerSession, F8WithCtrlOrAltStepsAsF8Does)
{
    const std::vector<std::string> lines = {"Let>A=1", "Let>B=2", "Let>C=3", Journal("end")};
    const TRemoteEditor editor = StartOn(lines);
    const std::vector<WORD> chords[] = {{VK_CONTROL, VK_F8}, {VK_MENU, VK_F8}, {VK_CONTROL, VK_MENU, VK_F8}};
    int line = 0;
    for (const std::vector<WORD>& chord : chords) {
        SCOPED_TRACE("chord " + std::to_string(line));
        ASSERT_TRUE(PressRemoteKeys(editor.Memo(), chord));
        ASSERT_TRUE(StopsAt(editor, line));
        ++line;
    }
    EXPECT_TRUE(Holds(editor.WatchItems(), "B=2")) << Joined(editor.WatchItems());
    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    EXPECT_EQ(Journaled(), "");
    CloseEditor(editor);
}

// An Include the run carries out without stopping at it (run past it to a breakpoint, or inside a
// subroutine stepped over) puts the file's lines in the editor as in the run: the stop after it marks
// the line the run stands at, and the run's end gives the text back as it was.
TEST_F(DebuggerSession, AnIncludeRunWithoutAStopKeepsTheEditorsLinesInStep)
{
    const fs::path included = scripts / "three.scp";
    const std::vector<std::string> inner = {"Let>I1=1", "Let>I2=2", "Let>I3=3"};
    ScratchFolder::WriteFileBytes(included.string(), Text(inner));
    const std::string include = "Include>" + included.string();
    struct TCase {
        const char* Name;
        std::vector<std::string> Lines;
        // The actions from the start, and the line (of the spliced text) each stops at.
        std::vector<std::pair<TEditorAction, int>> Stops;
        std::vector<std::string> Spliced;
    };
    const TCase cases[] = {
        {"run to a breakpoint past it",
         {"Let>A=1", include, "**BREAKPOINT**", "Let>B=2", Journal("end")},
         {{TEditorAction::Run, 4}, {TEditorAction::Step, 5}},
         {"Let>A=1", inner[0], inner[1], inner[2], "**BREAKPOINT**", "Let>B=2", Journal("end")}},
        {"step over a subroutine that includes",
         {"**BREAKPOINT**", "GoSub>Pull", "Let>C=3", Journal("end"), "SRT>Pull", include, "END>Pull"},
         {{TEditorAction::Run, 0}, {TEditorAction::Step, 1}, {TEditorAction::StepOver, 2}, {TEditorAction::Step, 3}},
         {"**BREAKPOINT**", "GoSub>Pull", "Let>C=3", Journal("end"), "SRT>Pull", inner[0], inner[1], inner[2],
          "END>Pull"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder::WriteFileBytes(journal.string(), "");
        const TRemoteEditor editor = StartOn(c.Lines);
        for (const auto& [action, line] : c.Stops) {
            editor.Run(action);
            ASSERT_TRUE(StopsAt(editor, line)) << editor.Text();
        }
        EXPECT_EQ(editor.Text(), Text(c.Spliced));
        EXPECT_TRUE(Holds(editor.WatchItems(), "I3=3")) << Joined(editor.WatchItems());
        editor.Run(TEditorAction::Run);
        ASSERT_TRUE(RunEnded(editor));
        EXPECT_EQ(Journaled(), "end\r\n");
        EXPECT_EQ(editor.Text(), Text(c.Lines));
        EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
        CloseEditor(editor);
    }
}

// With Refocus Windows on, a stop while the script's own dialog is in front takes that dialog for the
// script's target: the next step runs its line with the dialog in front, not the editor.
TEST_F(DebuggerSession, RefocusGivesTheFrontBackToTheScriptsOwnDialog)
{
    const std::vector<std::string> lines = {
        "Dialog>Target", "Caption=Refocus target", "Width=320", "Height=200", "Left=CENTER", "Top=CENTER",
        "Edit=Name,10,10,150,", "Button=OK,10,80,75,25,7", "EndDialog>Target",
        "Show>Target", "SetFocus>Refocus target", "**BREAKPOINT**", "GetActiveWindow>FRONT,X,Y", Journal("%FRONT%")};
    const TRemoteEditor editor = StartOn(lines);
    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(StopsAt(editor, 11));
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == editor.Handle(); })) << "the editor comes to the front";
    for (const int line : {12, 13}) {
        editor.Run(TEditorAction::Step);
        ASSERT_TRUE(StopsAt(editor, line));
    }
    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(RunEnded(editor));
    EXPECT_EQ(Journaled(), "Refocus target\r\n");
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    CloseEditor(editor);
}

// While a run stands at a line the memo is the run's: the Replace dialog replaces nothing, and the
// palette and the snippets insert nothing; all of them are back at the run's end.
TEST_F(DebuggerSession, WhatWouldChangeTheMemoIsOffWhileARunStands)
{
    const TRemoteEditor editor = StartOn({"Let>A=1", "Let>B=2"});
    editor.Run(TEditorAction::Replace);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog = ::FindWindowA(kReplaceDialogClass, nullptr)); }));
    const HWND controls[] = {Control(dialog, FindDialogIds::OKButton), Control(dialog, FindDialogIds::ReplaceAllButton),
                             Control(editor.Handle(), EditorControl::CommandLocator),
                             Control(editor.Handle(), EditorControl::Snippets)};
    const auto enabled = [&](bool on) {
        return std::all_of(std::begin(controls), std::end(controls),
                           [on](HWND control) { return (::IsWindowEnabled(control) != FALSE) == on; });
    };
    ASSERT_TRUE(enabled(true));

    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    EXPECT_TRUE(enabled(false));
    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    EXPECT_TRUE(enabled(true));
    ::PostMessageA(Control(dialog, FindDialogIds::CancelButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); }));
    CloseEditor(editor);
}

// A picture of the editor stopped on a line, the line marked and the watch list beside it, for anyone
// to look at (KOLVEX_SCREENS_DIR, else the temporary folder).
TEST_F(DebuggerSession, PictureOfTheEditorStoppedOnALine)
{
    const std::vector<std::string> lines = {"// Fill the order form", "Let>Customer=Pelwor Ltd", "Let>Items=3",
                                            "Let>Total=12", "Message>%Customer%: %Items% items", Journal("end")};
    const TRemoteEditor editor = StartOn(lines);
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    for (int line = 1; line <= 3; ++line) {
        editor.Run(TEditorAction::Step);
        ASSERT_TRUE(StopsAt(editor, line));
    }
    ASSERT_TRUE(Holds(editor.WatchItems(), "CUSTOMER=Pelwor Ltd")) << Joined(editor.WatchItems());
    ASSERT_TRUE(BringToForeground(editor.Handle()));
    const std::string picture = ScreensFolder() + "debugger-session.png";
    EXPECT_TRUE(SaveWindowPng(editor.Handle(), picture));
    EXPECT_GT(fs::file_size(picture), 1000u);

    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    EXPECT_EQ(Journaled(), "");
    CloseEditor(editor);
}

// ---- An enciphered macro in the Advanced Editor beside its properties dialog.

constexpr char kPassword[] = "opensesame";
// A line no file of the data folder may show while the macro is debugged.
constexpr char kSecretLine[] = "Let>SECRET=zebra crossing 17";

class EncipheredMacroSession : public DebuggerSession {
protected:
    void SetUp() override
    {
        DebuggerSession::SetUp();
        general = fs::path(program.DataFolder()) / "General";
        fs::create_directories(general);
        program.WriteFile("groups.dat", "All Macros\r\n\tGeneral\r\n");
        program.WriteFile("groups.ini", "[General]\r\nPath=" + general.string() + "\r\n[***SETTINGS***]\r\nCurGroup=1\r\n");
        TSchedFields charlie{.Name = "Charlie", .EncryptionMode = "1", .QuickLaunch = "Y", .ScheduleEnabled = "1",
                             .RunState = "I", .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn",
                             .Group = "General", .LogonMode = "6"};
        charlie.Recovery = "0";
        program.WriteFile("macros.dat", BuildMacroLine(charlie) + "\r\n");
        WriteBytes(general / "Charlie.pwd", PasswordFileBytes(kScriptKeyPrefix, kPassword));
        program.SetSetting("StartMin", "0");
        program.SetSetting("EditorSaveReminder", "1");
        program.LeftToTest = {kMacroFormClass, kPasswordFormClass};
    }

    template <typename Bytes>
    static void WriteBytes(const fs::path& path, const Bytes& bytes)
    {
        ScratchFolder::WriteFileBytes(path.string(), std::string(bytes.data(), bytes.size()));
    }

    // The program started on Charlie's script of `lines`, Charlie opened for editing with its password:
    // its dialog.
    HWND OpenCharlie(const std::vector<std::string>& lines)
    {
        WriteBytes(general / "Charlie.scp", EncipheredFileBytes(ScriptFileKey(kScriptKeyPrefix, kPassword), {Text(lines)}));
        program.Start({}, {"No"});
        EXPECT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        const HWND window = FindProgramWindow(program.ProcessId());
        const HWND list = FindChildOfClass(window, WC_LISTVIEWA);
        EXPECT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 1; }));
        EXPECT_TRUE(SelectRemoteRows(list, {0}));
        EXPECT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'M'}));
        const HWND prompt = WaitForWindowOf(program.ProcessId(), kPasswordFormClass);
        EXPECT_NE(prompt, nullptr) << "no password prompt";
        EXPECT_TRUE(TypeIntoRemoteControl(Control(prompt, PasswordFormIds::txtPassword), kPassword));
        ::PostMessageA(Control(prompt, PasswordFormIds::btnOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !Shown(prompt); })) << "the password prompt stayed";
        return WaitForWindowOf(program.ProcessId(), kMacroFormClass);
    }

    // The Advanced Editor beside the dialog, once it shows.
    TRemoteEditor OpenAdvancedEditor(HWND dialog) const
    {
        const HWND openEditor = Control(dialog, MacroFormIds::btnOpenEditor);
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(openEditor) != FALSE; }));
        ::PostMessageA(openEditor, BM_CLICK, 0, 0);
        return TRemoteEditor::WaitForShown(program.ProcessId());
    }

    // The editor closed, the dialog cancelled and the program ended: still no file shows the secret.
    void CloseAll(const TRemoteEditor& editor, HWND dialog)
    {
        editor.Close();
        EXPECT_TRUE(editor.WaitUntilClosed());
        ::PostMessageA(Control(dialog, MacroFormIds::btnCancel), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !Shown(dialog); }));
        EXPECT_EQ(program.Close(), 0);
        EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{});
    }

    // The files of the data folder (the group's folder in it) and of the temporary folder that show the
    // secret line.
    std::vector<std::string> FilesShowingTheSecret() const
    {
        std::vector<std::string> found;
        const auto look = [&](const fs::path& file) {
            if (FileText(file).find(kSecretLine) != std::string::npos) found.push_back(file.string());
        };
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(program.DataFolder(), error))
            if (entry.is_regular_file(error)) look(entry.path());
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error))
            if (entry.is_regular_file(error)) look(entry.path());
        return found;
    }

    fs::path general;
};

// Stepped through in the Advanced Editor, the enciphered script runs line by line (the watch list shows
// what its lines set) while no file shows a line of it in the clear; the run's end leaves no copy.
TEST_F(EncipheredMacroSession, ADebugRunLeavesNoPlainTextOnDisk)
{
    const std::vector<std::string> kLines = {"Let>A=1", kSecretLine, "Let>B=2"};
    const HWND dialog = OpenCharlie(kLines);
    ASSERT_NE(dialog, nullptr) << "no properties dialog";
    const TRemoteEditor editor = OpenAdvancedEditor(dialog);
    ASSERT_EQ(editor.Text(), Text(kLines));

    editor.Run(TEditorAction::Step);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE("stopped on line " + std::to_string(line));
        if (line > 0) editor.Run(TEditorAction::Step);
        ASSERT_TRUE(StopsAt(editor, line));
        EXPECT_EQ(DebugCopies(), std::vector<std::string>{(general / kDebugCopyName).string()})
            << "the run reads its copy in the group's folder";
        EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{});
    }
    EXPECT_TRUE(Holds(editor.WatchItems(), "SECRET=zebra crossing 17")) << Joined(editor.WatchItems());
    EXPECT_FALSE(Holds(editor.WatchItems(), "B=2"));

    editor.Run(TEditorAction::Run);
    ASSERT_TRUE(RunEnded(editor));
    EXPECT_EQ(editor.Text(), Text(kLines));
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{});

    CloseAll(editor, dialog);
}

// The dialog's Run button runs the enciphered script from a copy no file shows in the clear; its
// breakpoint line holds the run until the button, reading "&Stop" meanwhile, is pressed again, and
// the copy is gone after. The debugging is then over: the editor starts its own run.
TEST_F(EncipheredMacroSession, TheRunButtonRunsTheScriptToItsBreakpointAndTheEditorDebugsAfter)
{
    const HWND dialog = OpenCharlie({"Let>A=1", kSecretLine, Journal("before"), "**BREAKPOINT**", Journal("after")});
    ASSERT_NE(dialog, nullptr) << "no properties dialog";
    const HWND run = Control(dialog, MacroFormIds::btnRun);
    ASSERT_EQ(Caption(run), "&Run");
    ::PostMessageA(run, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Journaled() == "before\r\n"; })) << "the script did not run";
    EXPECT_EQ(Caption(run), "&Stop");
    EXPECT_NE(DebugCopies(), std::vector<std::string>{}) << "the run reads a copy";
    EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{});
    ::PostMessageA(run, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Caption(run) == "&Run"; }, kStopTimeout)) << "the run went on";
    EXPECT_EQ(Journaled(), "before\r\n") << "nothing after the breakpoint ran";
    EXPECT_TRUE(WaitFor([&] { return DebugCopies().empty(); })) << Joined(DebugCopies());

    const TRemoteEditor editor = OpenAdvancedEditor(dialog);
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 1));
    EXPECT_TRUE(Holds(editor.WatchItems(), "A=1")) << Joined(editor.WatchItems());
    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    EXPECT_EQ(Journaled(), "before\r\n");
    EXPECT_EQ(DebugCopies(), std::vector<std::string>{});
    CloseAll(editor, dialog);
}

// The editor's Run pressed while the Run button's run stands at its breakpoint has no run of its own
// to go on with: once the button stops that run the editor is as it was, and debugs its own runs.
TEST_F(EncipheredMacroSession, TheEditorsRunDuringTheRunButtonsRunLeavesTheEditorIdle)
{
    const HWND dialog = OpenCharlie({"Let>A=1", Journal("before"), "**BREAKPOINT**", Journal("after")});
    ASSERT_NE(dialog, nullptr) << "no properties dialog";
    const TRemoteEditor editor = OpenAdvancedEditor(dialog);
    ASSERT_TRUE(ItemsAre(editor, TRunPhase::Idle));
    const HWND run = Control(dialog, MacroFormIds::btnRun);
    ::PostMessageA(run, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Journaled() == "before\r\n"; })) << "the script did not run";

    // The editor's commands come in their order: once Refocus Windows has turned off, Run was handled.
    editor.Run(TEditorAction::Run);
    editor.Run(TEditorAction::Refocus);
    ASSERT_TRUE(WaitFor([&] { return !editor.MenuItem("&Debug", "Re&focus Windows").Checked; }));
    EXPECT_TRUE(ItemsAre(editor, TRunPhase::Idle));
    ::PostMessageA(run, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Caption(run) == "&Run"; }, kStopTimeout)) << "the run went on";
    EXPECT_TRUE(ItemsAre(editor, TRunPhase::Idle));
    EXPECT_EQ(Journaled(), "before\r\n");

    editor.Run(TEditorAction::Refocus);
    editor.Run(TEditorAction::Step);
    ASSERT_TRUE(StopsAt(editor, 0));
    editor.Run(TEditorAction::StopDebug);
    ASSERT_TRUE(RunEnded(editor, kStopTimeout));
    CloseAll(editor, dialog);
}

} // namespace
