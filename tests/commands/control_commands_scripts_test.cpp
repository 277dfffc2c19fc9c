// Whole runs of the control commands through runscript.exe on the test peer's controls window and hung window, and SelectMenu on a menu of the run's own process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "desktop/window_messages.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "interpreter/variable_table.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/handles.h"

namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// The peer opens windows with the first two titles. No window gets the third, which serves
// wherever a command must find nothing.
const std::string kControls = Unique("Kvx Controls");
const std::string kHung = Unique("Kvx Hung Controls");
const std::string kMissing = Unique("Kvx Controls Missing");

// Gives the handle as the signed decimal number that scripts pass under WIN_USEHANDLE. Window
// handles have only 32 significant bits, so the narrowing loses nothing.
std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

// A run that must end by itself without a box; its result.
std::string RunQuietly(const TScriptHarness& harness, const std::string& script)
{
    const TScriptRun run = harness.RunScript(script);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    // The text after << is evaluated only when the check fails, that is, when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    return run.Result();
}

POINT CursorPosition()
{
    POINT position{};
    ::GetCursorPos(&position);
    return position;
}

// Works in screen coordinates and drops the half pixel: from 10 to 35 the centre is 10 + 25 / 2 =
// 22. ExpectPointer compares exactly, so the rounding here has to match that of the commands.
POINT CentreOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return {bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2};
}

// Where the pointer is put before each case: outside the peer's windows. Wine may take a moment to
// show a pointer placed by another process, so the place is set until it reads back.
constexpr POINT kPointerAway{3, 3};

void PutPointerAway()
{
    // Tries for about a second and then returns without failing the test.
    for (int attempt = 0; attempt < 50; ++attempt) {
        ::SetCursorPos(kPointerAway.x, kPointerAway.y);
        ::Sleep(20);
        const POINT position = CursorPosition();
        if (position.x == kPointerAway.x && position.y == kPointerAway.y) return;
    }
}

// The pointer on the expected point, or (none expected) nowhere over the window: Wine may leave a
// pointer that no command moved a few pixels from where it was put.
void ExpectPointer(const std::optional<POINT>& expected, HWND window)
{
    const POINT position = CursorPosition();
    if (expected) {
        EXPECT_EQ(position.x, expected->x);
        EXPECT_EQ(position.y, expected->y);
        return;
    }
    // PtInRect leaves out the right and bottom edges, so a pointer exactly on them counts as
    // outside.
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    EXPECT_FALSE(::PtInRect(&bounds, position)) << "the pointer moved to " << position.x << "," << position.y;
}

// Gives each test a new peer process with a window of controls and a hung one, and offers ways to
// look at it from outside: handles of its windows and the lines it prints. The tests run scripts
// through the harness and compare those lines, the control states or the pointer.
class ControlScripts : public ::testing::Test {
protected:
    // A peer of its own for each test: the states and texts the commands change start afresh.
    void SetUp() override
    {
        peer = std::make_unique<TTestPeer>(
            std::vector<std::string>{"--controls", kControls, "--hung-controls", kHung, "--quit-after", "300000"});
    }
    // The pointer is static and would outlive the test. Without the reset, the next SetUp would
    // start a second peer while the first still shows windows with the same titles.
    void TearDown() override { peer.reset(); }

    // Takes the text as the control has it, blanks included, so the padded button is found by "
    // Padded " here although scripts name it Padded.
    static HWND Control(const std::string& text) { return peer->ChildWindow(kControls, text); }
    static HWND Window() { return peer->TopWindow(kControls); }
    static HWND DialogItem(int id) { return ::GetDlgItem(Window(), id); }

    // The lines the peer logged while `action` ran.
    template <typename Action>
    static Lines LoggedDuring(Action&& action)
    {
        // Only the number of lines is remembered. A line that arrives after the action has
        // returned may be missed, so an action whose effect comes later must wait for it itself.
        const size_t before = peer->OutputLines().size();
        action();
        // One copy is taken so that both iterators below belong to the same list.
        const Lines all = peer->OutputLines();
        // The smaller of the two counts keeps the start from lying past the end.
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }

    // Finds the place in the lines the peer prints, such as TOOLBAR 0 BUTTON 2 AT followed by x
    // and y, so the expected point does not come from the code under test.
    static std::optional<POINT> ToolbarButtonCentre(int toolbar, int button)
    {
        char prefix[48];
        // The prefix runs on to the word AT, so button 1 does not also match a button 10.
        std::snprintf(prefix, sizeof(prefix), "TOOLBAR %d BUTTON %d AT ", toolbar, button);
        for (const std::string& line : peer->OutputLines()) {
            if (!line.starts_with(prefix)) continue;
            POINT centre{};
            // Both numbers must be read before the point counts. %ld fits because the fields of a
            // POINT are of type LONG.
            if (std::sscanf(line.c_str() + std::string(prefix).size(), "%ld,%ld", &centre.x, &centre.y) == 2)
                return centre;
        }
        return std::nullopt;
    }

    // Static, so that the static helpers and the lambdas without captures in the tests can reach
    // it.
    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

// These ids must agree with the ones the peer gives its controls; the tests use them to recognise
// logged clicks and to reach controls whose text changes.
constexpr int kSaveId = 301;
constexpr int kOkId = 302;
constexpr int kPaddedId = 303;
constexpr int kOffBoxId = 403;
constexpr int kFirstEditId = 501;
constexpr int kSecondEditId = 502;
constexpr int kEditPlusId = 504;

// One click makes the peer log two lines: the command with its id, where code 0 is BN_CLICKED, and
// the button's text as it stands, not trimmed.
Lines Clicked(int id, const std::string& text) { return {"COMMAND id=" + std::to_string(id) + " code=0", "CLICKED text=" + text}; }

// The blanks are taken off the control's text but not off the argument: Padded matches the button
// " Padded ", while the argument " Padded " matches nothing. The ampersand is part of the caption
// and letter case counts. For the window title, in contrast, letter case does not count and a star
// at the end stands for the rest.
TEST_F(ControlScripts, PushButtonClicksTheFirstControlWhoseTrimmedTextIsTheCaption)
{
    // An empty list of logged lines means that nothing may be clicked, and the run must still end
    // without a box.
    const struct {
        const char* name;
        std::string script;
        Lines logged;
    } cases[] = {
        {"caption with its ampersand", "PushButton>" + kControls + ",&Save", Clicked(kSaveId, "&Save")},
        {"caption without the ampersand", "PushButton>" + kControls + ",Save", {}},
        {"plain caption", "PushButton>" + kControls + ",OK", Clicked(kOkId, "OK")},
        {"other letter case", "PushButton>" + kControls + ",ok", {}},
        {"text with blanks around", "PushButton>" + kControls + ",Padded", Clicked(kPaddedId, " Padded ")},
        {"caption with blanks is not trimmed", "PushButton>" + kControls + ", Padded ", {}},
        {"resolved caption", "Let>C=OK\nPushButton>" + kControls + ",%C%", Clicked(kOkId, "OK")},
        {"part of the title", "PushButton>" + Unique("kvx CONTROLS") + "*,OK", Clicked(kOkId, "OK")},
        {"missing window", "PushButton>" + kMissing + ",OK", {}},
        // PushButton always searches by title.
        {"a handle is no title", "Let>WIN_USEHANDLE=1\nPushButton>" + HandleText(Window()) + ",OK", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoggedDuring([&] { RunQuietly(harness, c.script); }), c.logged);
    }
}

TEST_F(ControlScripts, MouseOverPutsThePointerOnTheCentreOfTheMatchingControl)
{
    const struct {
        const char* name;
        std::string script;
        std::optional<POINT> expected;  // none: the pointer is not moved over the window
    } cases[] = {
        {"button", "MouseOver>" + kControls + ",OK", CentreOf(Control("OK"))},
        {"text with blanks around", "MouseOver>" + kControls + ",Padded", CentreOf(Control(" Padded "))},
        {"check box", "Let>C=Two State\nMouseOver>" + kControls + ",%C%", CentreOf(Control("Two State"))},
        {"missing caption", "MouseOver>" + kControls + ",Nothing Like It", std::nullopt},
        {"missing window", "MouseOver>" + kMissing + ",OK", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a pointer left on the control by the case before could pass for one that
        // the command moved.
        PutPointerAway();
        EXPECT_EQ(LoggedDuring([&] { RunQuietly(harness, c.script); }), Lines{}) << "MouseOver clicks nothing";
        ExpectPointer(c.expected, Window());
    }
}

// The numbers are the states BM_GETCHECK knows: 0 unchecked, 1 checked, 2 indeterminate. A missing
// window and a missing caption both give -1, and so does a title under WIN_USEHANDLE, which is no
// number and so no handle.
TEST_F(ControlScripts, GetCheckBoxGivesTheStateOrMinusOneWhenNothingIsFound)
{
    const std::string handle = HandleText(Window());
    // Added to the scripts to copy R into MACRO_RESULT, which RunQuietly returns.
    const std::string result = "\nLet>MACRO_RESULT=%R%";
    const struct {
        const char* name;
        std::string script;
        const char* expected;
    } cases[] = {
        {"checked", "GetCheckBox>" + kControls + ",Two State,R" + result, "1"},
        {"indeterminate", "GetCheckBox>" + kControls + ",Three State,R" + result, "2"},
        {"unchecked", "GetCheckBox>" + kControls + ",Off Box,R" + result, "0"},
        {"missing caption", "GetCheckBox>" + kControls + ",No Box,R" + result, "-1"},
        {"missing window", "GetCheckBox>" + kMissing + ",Two State,R" + result, "-1"},
        // The rest after the window is resolved as a whole, then cut.
        {"caption and variable from one variable", "Let>REST=Three State,R\nGetCheckBox>" + kControls + ",%REST%" + result,
         "2"},
        {"handle", "Let>WIN_USEHANDLE=1\nGetCheckBox>" + handle + ",Two State,R" + result, "1"},
        {"no number under WIN_USEHANDLE", "Let>WIN_USEHANDLE=1\nGetCheckBox>" + kControls + ",Two State,R" + result, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunQuietly(harness, c.script), c.expected);
    }
}

// Every text other than true, the empty one included, clears the box and does not leave it as it
// was.
TEST_F(ControlScripts, SetCheckBoxChecksOnlyForTrueInAnyLetterCase)
{
    HWND box = DialogItem(kOffBoxId);
    // The order matters: each case starts from the state the one before left, and the expected
    // states alternate, so a command that did nothing would fail. The last case leaves the box
    // unchecked, which the check of missing targets below relies on.
    const struct {
        const char* name;
        std::string script;
        LRESULT expected;
    } cases[] = {
        {"TRUE", "SetCheckBox>" + kControls + ",Off Box,TRUE", BST_CHECKED},
        {"anything else", "SetCheckBox>" + kControls + ",Off Box,yes", BST_UNCHECKED},
        {"true", "SetCheckBox>" + kControls + ",Off Box,true", BST_CHECKED},
        {"FALSE", "SetCheckBox>" + kControls + ",Off Box,FALSE", BST_UNCHECKED},
        {"resolved state", "Let>S=True\nSetCheckBox>" + kControls + ",Off Box,%S%", BST_CHECKED},
        {"empty state", "SetCheckBox>" + kControls + ",Off Box,", BST_UNCHECKED},
        {"from one variable", "Let>REST=Off Box,TRUE\nSetCheckBox>" + kControls + ",%REST%", BST_CHECKED},
        {"handle", "Let>WIN_USEHANDLE=1\nSetCheckBox>" + HandleText(Window()) + ",Off Box,FALSE", BST_UNCHECKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner is not told of the change.
        EXPECT_EQ(LoggedDuring([&] { RunQuietly(harness, c.script); }), Lines{});
        // The state is asked from the control itself, so the check does not depend on GetCheckBox.
        EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), c.expected);
    }
    // Missing windows and captions change nothing.
    for (const std::string& script : {"SetCheckBox>" + kMissing + ",Off Box,TRUE", "SetCheckBox>" + kControls + ",Off,TRUE"}) {
        SCOPED_TRACE(script);
        // Both scripts ask for TRUE while the box is unchecked, so a wrong match would show as a
        // checked box.
        RunQuietly(harness, script);
        EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

// The index counts from 1 over the controls whose class begins with the given text. The three
// edits come first and the EditPlus control is the fourth: its class without Edit leaves Plus,
// which goes in front of "plus text" and gives "Plusplus text". An index out of range leaves the
// variable alone, whereas a class or window that is not found writes a marker text.
TEST_F(ControlScripts, GetControlTextReadsTheIndexThControlOfTheClass)
{
    // Every script starts with a known value in R, so that "kept" in the table means the command
    // did not write the variable.
    const std::string read = "Let>R=kept\n";
    const std::string result = "\nLet>MACRO_RESULT=%R%";
    const struct {
        const char* name;
        std::string script;
        const char* expected;
    } cases[] = {
        {"first edit", read + "GetControlText>" + kControls + ",Edit,1,R" + result, "first edit"},
        {"second edit", read + "GetControlText>" + kControls + ",Edit,2,R" + result, "second edit"},
        // "EditPlus" begins with "Edit": it takes part, and its text keeps what the class argument lacks.
        {"a longer class takes part", read + "GetControlText>" + kControls + ",Edit,4,R" + result, "Plusplus text"},
        {"the longer class itself", read + "GetControlText>" + kControls + ",EditPlus,1,R" + result, "plus text"},
        {"a button's caption", read + "GetControlText>" + kControls + ",Button,1,R" + result, "&Save"},
        {"a control without text", read + "GetControlText>" + kControls + ",Static,1,R" + result, ""},
        {"index 0", read + "GetControlText>" + kControls + ",Edit,0,R" + result, "kept"},
        {"index beyond", read + "GetControlText>" + kControls + ",Edit,5,R" + result, "kept"},
        {"no control of the class", read + "GetControlText>" + kControls + ",ListBox,1,R" + result, "##NOSUCHOBJECT##"},
        {"class letter case counts", read + "GetControlText>" + kControls + ",edit,1,R" + result, "##NOSUCHOBJECT##"},
        {"missing window", read + "GetControlText>" + kMissing + ",Edit,1,R" + result, "##NOSUCHWINDOW##"},
        {"resolved class and index", read + "Let>K=Edit\nLet>N=3\nGetControlText>" + kControls + ",%K%,%N%,R" + result,
         "third edit"},
        // The window piece is resolved twice: a variable naming another variable gives the latter's value.
        {"window through two variables", read + "Let>OUTER=INNER\nLet>INNER=" + kControls + "\nGetControlText>OUTER,Edit,1,R" + result,
         "first edit"},
        {"handle", read + "Let>WIN_USEHANDLE=1\nGetControlText>" + HandleText(Window()) + ",Edit,2,R" + result,
         "second edit"},
        // Handle 0 has no controls.
        {"no number under WIN_USEHANDLE", read + "Let>WIN_USEHANDLE=1\nGetControlText>" + kControls + ",Edit,1,R" + result,
         "##NOSUCHOBJECT##"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunQuietly(harness, c.script), c.expected);
    }
}

TEST_F(ControlScripts, SetControlTextSetsTheTextOfTheIndexThControlOfTheClass)
{
    // WM_GETTEXT is sent because GetWindowText does not read the text of a control in another
    // process. The zeroed buffer gives an empty string if nothing is written.
    const auto textOf = [](int id) {
        char buffer[128]{};
        ::SendMessageA(DialogItem(id), WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer);
    };
    // Puts back all three texts, whichever of them the case changed, so the cases do not depend on
    // their order.
    const auto restore = [] {
        ::SendMessageA(DialogItem(kFirstEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("first edit"));
        ::SendMessageA(DialogItem(kSecondEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second edit"));
        ::SendMessageA(DialogItem(kEditPlusId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plus text"));
    };
    // Each case lists all three texts, so a text that lands in the wrong control is noticed as
    // well as one that is lost.
    const struct {
        const char* name;
        std::string script;
        std::string first;
        std::string second;
        std::string plus;
    } cases[] = {
        {"second edit", "SetControlText>" + kControls + ",Edit,2,new second", "first edit", "new second", "plus text"},
        {"resolved text with a comma", "Let>T=one, two\nSetControlText>" + kControls + ",Edit,1,%T%", "one, two",
         "second edit", "plus text"},
        {"the longer class itself", "SetControlText>" + kControls + ",EditPlus,1,new plus", "first edit", "second edit",
         "new plus"},
        // Letters are left before the handle's digits: that reads as handle 0, which is no window.
        {"a longer class under a shorter one", "SetControlText>" + kControls + ",Edit,4,lost", "first edit",
         "second edit", "plus text"},
        {"index beyond", "SetControlText>" + kControls + ",Edit,5,lost", "first edit", "second edit", "plus text"},
        {"missing window", "SetControlText>" + kMissing + ",Edit,1,lost", "first edit", "second edit", "plus text"},
        {"handle", "Let>WIN_USEHANDLE=1\nSetControlText>" + HandleText(Window()) + ",Edit,1,by handle", "by handle",
         "second edit", "plus text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunQuietly(harness, c.script);
        EXPECT_EQ(textOf(kFirstEditId), c.first);
        EXPECT_EQ(textOf(kSecondEditId), c.second);
        EXPECT_EQ(textOf(kEditPlusId), c.plus);
        restore();
    }
}

// Toolbars and buttons count from 0, unlike the controls of GetControlText, which count from 1.
// The window has two toolbars, so index 2 is already past the last, and button 3 is past the three
// buttons of the first.
TEST_F(ControlScripts, ToolbarPutsThePointerOnTheCentreOfAToolbarButton)
{
    const struct {
        const char* name;
        std::string script;
        std::optional<POINT> expected;  // none: the pointer is not moved over the window
    } cases[] = {
        {"first toolbar, first button", "Toolbar>" + kControls + ",0,0", ToolbarButtonCentre(0, 0)},
        {"first toolbar, last button", "Toolbar>" + kControls + ",0,2", ToolbarButtonCentre(0, 2)},
        {"second toolbar", "Let>B=1\nToolbar>" + kControls + ",1,%B%", ToolbarButtonCentre(1, 1)},
        {"handle", "Let>WIN_USEHANDLE=1\nToolbar>" + HandleText(Window()) + ",0,1", ToolbarButtonCentre(0, 1)},
        {"toolbar index equal to their number", "Toolbar>" + kControls + ",2,0", std::nullopt},
        {"button beyond the toolbar's", "Toolbar>" + kControls + ",0,3", std::nullopt},
        {"missing window", "Toolbar>" + kMissing + ",0,0", std::nullopt},
        {"no number under WIN_USEHANDLE", "Let>WIN_USEHANDLE=1\nToolbar>" + kControls + ",0,0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the cases without an expected point too: they check that the pointer is not
        // over the window, where an earlier case has left it.
        PutPointerAway();
        EXPECT_EQ(LoggedDuring([&] { RunQuietly(harness, c.script); }), Lines{}) << "Toolbar clicks nothing";
        ExpectPointer(c.expected, Window());
    }
}

// The line the peer logs for a menu command has the same form as the first line of a button click.
std::string Command(int id) { return "COMMAND id=" + std::to_string(id) + " code=0"; }

TEST_F(ControlScripts, SelectMenuPostsTheCommandOfAnotherProgramsMenuItem)
{
    // Wine keeps a menu to the process that made it: another process reads no submenu and no item of it.
    if (!::GetSubMenu(::GetMenu(Window()), 0))
        GTEST_SKIP() << "the system gives no menu of another process: SelectMenu on another program's menu is not checked";
    // Positions count from 0: "0,1" is the second item of the first menu, and "1,1,0" goes through
    // the submenu at position 1 of the second menu to its first item.
    const struct {
        std::string positions;
        Lines logged;
    } cases[] = {{"0,1", {Command(102)}}, {"0", {Command(101)}}, {"1,1,0", {Command(211)}}, {"5", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positions);
        const Lines logged = LoggedDuring([&] {
            RunQuietly(harness, "SelectMenu>" + kControls + "," + c.positions);
            // The command is posted and not sent, so the script can end before the peer has
            // handled it. Waiting inside the action lets the line arrive before LoggedDuring looks
            // again, for at most 2000 ms.
            peer->WaitForLines(peer->OutputLines().size() + c.logged.size(), milliseconds(2000));
        });
        EXPECT_EQ(logged, c.logged);
    }
}

// Every message to the hung window goes unanswered: each command gives up on it and the run goes on.
TEST_F(ControlScripts, AHungWindowHoldsNoCommandPastTheMessengersTimeOut)
{
    // The expected values differ from those for a missing target: the hung check box gives 0 and
    // not -1, and the hung edit gives an empty text and neither "kept" nor a marker. The controls
    // are found, and only their answers are absent.
    const struct {
        const char* name;
        std::string script;
        const char* expected;
    } cases[] = {
        // The edit keeps its text itself: asked by message, it gives none.
        {"GetControlText", "Let>R=kept\nGetControlText>" + kHung + ",Edit,1,R\nLet>MACRO_RESULT=[%R%]", "[]"},
        {"GetCheckBox", "GetCheckBox>" + kHung + ",Hung Box,R\nLet>MACRO_RESULT=%R%", "0"},
        {"SetCheckBox", "SetCheckBox>" + kHung + ",Hung Box,FALSE\nLet>MACRO_RESULT=on", "on"},
        {"SetControlText", "SetControlText>" + kHung + ",Edit,1,never\nLet>MACRO_RESULT=on", "on"},
        {"PushButton", "PushButton>" + kHung + ",Hung Button\nLet>MACRO_RESULT=on", "on"},
        {"Toolbar", "Toolbar>" + kHung + ",0,0\nLet>MACRO_RESULT=on", "on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // RunQuietly returns only the result, and here the time the run took is needed as well.
        const TScriptRun run = harness.RunScript(c.script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Result(), c.expected);
        EXPECT_TRUE(run.Boxes.empty());
        // Leaves 6000 ms beyond one time-out for starting the process and for the rest of the run.
        EXPECT_LT(run.Elapsed, milliseconds(kWindowAnswerTimeoutMs + 6000));
    }
    // Shows that the window stayed there and hung through all cases, since a peer that had ended
    // would make the commands return quickly as well.
    EXPECT_TRUE(peer->Running());
}

TEST_F(ControlScripts, AStopEndsACommandWaitingForAHungWindow)
{
    // Unstopped, ten unanswered reads would hold the run for twenty seconds.
    std::string script;
    for (int i = 0; i < 10; ++i) script += "GetControlText>" + kHung + ",Edit,1,R\n";
    script += "Let>MACRO_RESULT=not stopped";
    TScriptOptions options;
    // Falls into the first unanswered read, with nine more still to come.
    options.StopAfterMs = 500;
    const TScriptRun run = harness.RunScript(script, options);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_NE(run.Result(), "not stopped");
    // The bound allows the read in progress to run into its time-out, but it is far below the time
    // all ten would take.
    EXPECT_LT(run.Elapsed, milliseconds(kWindowAnswerTimeoutMs + 4000));
}

// ---- SelectMenu on a menu of the run's own process ----------------------------------------------

// A window of this thread with the peer's menu layout, recording the commands it receives.
class TMenuWindow {
public:
    // Builds a bar with File (New 101, Open 102) and View (Status 201, Zoom), where Zoom opens
    // Zoom In 211 and Zoom Out 212. Each popup is filled first and then handed to its parent with
    // Release, because a menu destroys its submenus and two owners would destroy them twice.
    explicit TMenuWindow(const std::string& title)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KolvexTestMenuWindow";
        ::RegisterClassA(&windowClass);
        TMenuHandle bar(::CreateMenu());
        TMenuHandle file(::CreatePopupMenu());
        TMenuHandle view(::CreatePopupMenu());
        TMenuHandle zoom(::CreatePopupMenu());
        ::AppendMenuA(file.Get(), MF_STRING, 101, "&New");
        ::AppendMenuA(file.Get(), MF_STRING, 102, "&Open");
        ::AppendMenuA(zoom.Get(), MF_STRING, 211, "Zoom &In");
        ::AppendMenuA(zoom.Get(), MF_STRING, 212, "Zoom &Out");
        ::AppendMenuA(view.Get(), MF_STRING, 201, "&Status");
        ::AppendMenuA(view.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(zoom.Release()), "&Zoom");
        ::AppendMenuA(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(file.Release()), "&File");
        ::AppendMenuA(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view.Release()), "&View");
        // Created without WS_VISIBLE, so the window never appears; the command needs only its
        // title or handle and its menu.
        window_.Reset(::CreateWindowExA(0, "KolvexTestMenuWindow", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                        nullptr, bar.Get(), ::GetModuleHandleA(nullptr), nullptr));
        // A window destroys its menu, so the bar is given up only once the window exists. If the
        // creation fails, the wrapper still frees the bar with everything in it.
        if (window_) bar.Release();
        ::SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&commands_));
    }
    // Clears the pointer before the members go, so messages that arrive while the window is
    // destroyed find no list to write to.
    ~TMenuWindow() { ::SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0); }
    // The window keeps the address of commands_, which a copied object would not share.
    TMenuWindow(const TMenuWindow&) = delete;
    TMenuWindow& operator=(const TMenuWindow&) = delete;

    HWND Handle() const { return window_.Get(); }
    // The commands that arrived since the last call, after the posted messages have run.
    std::vector<WPARAM> TakeCommands()
    {
        // A posted message reaches Procedure only when the thread that made the window dispatches
        // it, so this must run on that thread, and without it no command would ever be recorded.
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
        // Leaves the list empty, so each call returns only what came since the one before.
        return std::exchange(commands_, {});
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null while the window is being created and again during destruction, hence the check
        // below.
        auto* commands = reinterpret_cast<std::vector<WPARAM>*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // A menu command has no control handle in lParam and 0 in the high word of wParam, so the
        // recorded value is the plain item id.
        if (message == WM_COMMAND && commands && lParam == 0) commands->push_back(wParam);
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    // Declared before window_ so that it is destroyed after it.
    std::vector<WPARAM> commands_;
    TWindowHandle window_;
};

// Calls the command through the host's dispatcher in this process, where the menu can always be
// read. A path that ends on a submenu uses its last position once more inside it: "1,1" leads to
// Zoom and from there to its item 1, Zoom Out, 212. That happens only once, so "1" leads from View
// to Zoom, which is a submenu and posts nothing.
TEST(SelectMenuTest, PostsTheCommandOfTheItemThePositionsChoose)
{
    TKolvexProgram program("kolvex.exe -NOSYSTRAY");
    TfrmDrellan& host = program.HostForm();
    const std::string title = Unique("Kvx Menu Window");
    TMenuWindow window(title);
    ASSERT_NE(window.Handle(), nullptr);
    const std::string handle = HandleText(window.Handle());
    const struct {
        const char* name;
        std::string argument;
        bool useHandle;
        std::vector<WPARAM> commands;
    } cases[] = {
        {"second item of the first menu", title + ",0,1", false, {102}},
        {"a single position: the first item of the first menu", title + ",0", false, {101}},
        {"through a submenu", title + ",1,1,0", false, {211}},
        {"a path ending on a submenu: its position once more inside it", title + ",1,1", false, {212}},
        {"positions after a plain item are ignored", title + ",0,1,7", false, {102}},
        {"resolved positions", title + ",%ONE%,%ONE%,%ONE%", false, {212}},
        {"window through two variables", "OUTER,1,0", false, {201}},
        {"an item that opens a submenu posts nothing", title + ",1", false, {}},
        {"a position past the menu bar", title + ",5", false, {}},
        {"missing window", Unique("Kvx Menu Missing") + ",0,1", false, {}},
        {"handle", handle + ",0,1", true, {102}},
        {"no number under WIN_USEHANDLE", title + ",0,1", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own arguments and context, so WIN_USEHANDLE set for one case does not
        // reach the next. The arguments are declared first because the context is built on them
        // and must not outlive them.
        TRunArguments arguments;
        TRunContext ctx(host, arguments);
        SetRunStartSwitches(ctx.Vars);
        SetVariable("ONE", "1", ctx.Vars);
        SetVariable("OUTER", "INNER", ctx.Vars);
        SetVariable("INNER", title, ctx.Vars);
        if (c.useHandle) SetVariable("WIN_USEHANDLE", "1", ctx.Vars);
        host.Dispatcher().ExecuteCommand("SEL", c.argument, ctx);
        // Taking the commands also empties the list, so a case that should post nothing is not
        // blamed for an earlier command.
        EXPECT_EQ(window.TakeCommands(), c.commands);
    }
    // The second code reaches the same command.
    TRunArguments arguments;
    TRunContext ctx(host, arguments);
    SetRunStartSwitches(ctx.Vars);
    host.Dispatcher().ExecuteCommand("MNU", title + ",0", ctx);
    EXPECT_EQ(window.TakeCommands(), std::vector<WPARAM>{101});
}

} // namespace
