// Whole runs of Message, MessageModal, Input and Ask on the program's own host form: the windows they open, found by class and driven from a thread of the test's own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "desktop/input_form.h"
#include "desktop/message_form.h"
#include "interpreter/run_entries.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/message_dialog.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Most tests write a short script to a scratch file, run it through RunMacro on a real host form
// and then inspect the windows it opened. A modeless message window is still open when the run
// returns, so the test's own thread can look at it. A modal window holds that thread inside the
// run, so a TDialogScript is started beforehand to answer it, and its Join() gives the failure
// text, empty on success. Closed message windows are freed by messages dispatched later, which is
// why tests on closing pump until the handle is gone.
constexpr const char* kMessageCaption = "Tavrix Message";

// Expects bare line feeds: "a\nb" becomes the four characters a, CR, LF, b, while a text that
// already held CR LF would get a second CR.
std::string WithCrLf(const std::string& lines)
{
    std::string text;
    // Both branches build a std::string because the conditional needs one common type.
    for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

// The text of a control of a window of another thread.
std::string ControlText(HWND window, int id)
{
    // Zero-filled, so a control that does not exist gives the empty text. A text longer than 511
    // characters is cut to leave room for the NUL.
    char text[512] = {};
    ::SendMessageA(::GetDlgItem(window, id), WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// The visible message windows of this process, in no particular order.
std::vector<HWND> VisibleMessageWindows()
{
    std::vector<HWND> windows;
    // With no parent given, the search runs over the top-level windows of the whole desktop, and
    // each step continues behind the window found last.
    for (HWND window = ::FindWindowExA(nullptr, nullptr, "TfrmMessage", nullptr); window;
         window = ::FindWindowExA(nullptr, window, "TfrmMessage", nullptr)) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        // The class name alone could also match a window of another running program, which would
        // spoil the counts.
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) windows.push_back(window);
    }
    return windows;
}

// Reads the style bit the system maintains on the window, so it shows the window's actual state
// and not what the script asked for.
bool IsTopmost(HWND window) { return (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The program's application and host form, wired as start-up wires them, running scripts of the test.
class MessageWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { NewProgram(); }
    void TearDown() override { program.reset(); }

    void NewProgram()
    {
        // The old program must be gone before the new one is built: plain assignment would
        // construct the second while the first still existed. Form pointers and window handles
        // taken earlier are invalid after this.
        program.reset();
        program = std::make_unique<TKolvexProgram>("kolvex.exe -NOSYSTRAY");
    }
    TfrmDrellan& Host() { return program->HostForm(); }
    TMessageWindows& Windows() { return Host().MessageWindowSet(); }

    // Runs `lines` (separated by "\n") as a script file and gives the run's result.
    std::string Run(const std::string& lines)
    {
        // The counter gives script1.scp, script2.scp and so on, so a second run within one test
        // does not overwrite the file of the first.
        const std::string path = folder.Path() + "\\script" + std::to_string(++scripts) + ".scp";
        ScratchFolder::WriteFileBytes(path, WithCrLf(lines));
        TRunArguments arguments;
        arguments.Name = "script";
        arguments.ScriptFile = path;
        arguments.OverwriteLog = "0";
        arguments.LogLevel = "0";
        arguments.EncryptionMode = "0";
        // Returns when the script has ended: at once after a modeless Message, but only after the
        // answer for MessageModal, Input and Ask. A test gets a script value out by assigning it
        // to MACRO_RESULT, which comes back as the return value.
        return RunMacro(Host(), arguments, kDebugOff);
    }

    // Lets this thread's messages run until `condition` holds (false after the time-out).
    bool PumpUntil(const std::function<bool()>& condition, milliseconds timeout = milliseconds(5000))
    {
        const auto end = Clock::now() + timeout;
        // The condition is tested before the clock, so one that already holds succeeds without
        // dispatching anything, and one that comes true during the last sleep still counts.
        while (!condition()) {
            if (Clock::now() > end) return false;
            // The windows belong to this thread, so posted clicks and delayed releases take effect
            // only when it dispatches them; sleeping alone would wait in vain.
            program->Application().ProcessMessages();
            ::Sleep(5);
        }
        return true;
    }

    // Declared ahead of the program, so it is destroyed after it and the script files outlive
    // their user.
    ScratchFolder folder;
    int scripts = 0;
    std::unique_ptr<TKolvexProgram> program;
};

// With MSG_MULTI=0 the second Message puts its text into the window of the first; with 1 both
// windows stay, listed in the order they were opened.
TEST_F(MessageWindowsTest, TwoMessagesShareOneWindowUnlessEachAsksForANewOne)
{
    const struct {
        const char* multi;
        std::vector<std::string> texts;
    } cases[] = {{"0", {"second"}}, {"1", {"first", "second"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("MSG_MULTI=") + c.multi);
        // A fresh program per case, since the window left by the first case would otherwise be
        // counted in the second.
        NewProgram();
        Run(std::string("Let>MSG_MULTI=") + c.multi + "\nMessage>first\nMessage>second");
        std::vector<std::string> texts;
        for (TfrmMessage* window : Windows().Windows()) {
            EXPECT_TRUE(window->Visible());
            EXPECT_EQ(window->Caption(), kMessageCaption);
            EXPECT_FALSE(ControlText(window->Handle(), kMessageDateLineId).empty());
            texts.push_back(window->Text());
        }
        EXPECT_EQ(texts, c.texts);
        // Asks the system as well as the program's own list, so a window dropped from the list but
        // still on the screen would show.
        EXPECT_EQ(VisibleMessageWindows().size(), c.texts.size());
    }
}

TEST_F(MessageWindowsTest, TheSettingsPlaceTheWindow)
{
    // The centred cases subtract half of 273 by 200, rounded down to 136 and 100: a screen of 1920
    // by 1080 gives left 960 - 136 = 824 and top 540 - 100 = 440.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* name;
        const char* script;
        // In the order left, top, width, height. In the case of the width "wide", the second
        // Message reuses the window of the first, so 333 is the width that window already had, not
        // a default.
        TWindowPlace expected;
    } cases[] = {
        {"run-start settings centre 273 by 200", "Message>x",
         {screenWidth / 2 - 136, screenHeight / 2 - 100, 273, 200}},
        {"numbers", "Let>MSG_XPOS=40\nLet>MSG_YPOS=50\nLet>MSG_WIDTH=300\nLet>MSG_HEIGHT=150\nMessage>x",
         {40, 50, 300, 150}},
        {"lower-case center gives 0", "Let>MSG_XPOS=center\nLet>MSG_YPOS=30\nMessage>x", {0, 30, 273, 200}},
        {"a width that is no number keeps the width",
         "Let>MSG_WIDTH=333\nMessage>x\nLet>MSG_WIDTH=wide\nLet>MSG_XPOS=5\nLet>MSG_YPOS=6\nMessage>y", {5, 6, 333, 200}},
        {"centred whatever the positions say", "Let>MSG_CENTERED=1\nLet>MSG_XPOS=5\nLet>MSG_YPOS=6\nMessage>x",
         {screenWidth / 2 - 136, screenHeight / 2 - 100, 273, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProgram();
        Run(c.script);
        TfrmMessage* window = Windows().MessageWindow();
        // ASSERT leaves the whole test, so no later case runs once a case has opened no window;
        // going on would dereference null.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Bounds(), c.expected);
    }
}

// MSG_MEMPOS=1 still lets the settings place a window that is being opened, here at 15, 25. It
// only keeps a later Message from moving or resizing the window it reuses.
TEST_F(MessageWindowsTest, MemPosKeepsTheReusedWindowWhereTheUserMovedItWhileTheFirstIsPlaced)
{
    Run("Let>MSG_MEMPOS=1\nLet>MSG_XPOS=15\nLet>MSG_YPOS=25\nMessage>first");
    TfrmMessage* window = Windows().MessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Bounds(), (TWindowPlace{15, 25, 273, 200}));
    // The user drags the window elsewhere and makes it larger.
    ::SetWindowPos(window->Handle(), nullptr, 200, 120, 320, 240, SWP_NOZORDER);
    // The setting is given again because it does not carry over from the run before: the third run
    // leaves it out and gets the default width 273 back.
    Run("Let>MSG_MEMPOS=1\nMessage>second");
    // The bounds below say something about reuse only if this is the same form; had it been
    // replaced, the old pointer could no longer be used.
    ASSERT_EQ(Windows().MessageWindow(), window);
    EXPECT_EQ(window->Bounds(), (TWindowPlace{200, 120, 320, 240}));
    EXPECT_EQ(window->Text(), "second");
    // Without MSG_MEMPOS the settings place it again.
    Run("Message>third");
    EXPECT_EQ(window->Bounds().Width, 273);
}

TEST_F(MessageWindowsTest, TheLayoutFollowsTheWindowsSize)
{
    Run("Message>x");
    TfrmMessage* window = Windows().MessageWindow();
    ASSERT_NE(window, nullptr);
    // Gives a control's place relative to the outer corner of the form, frame and caption
    // included. Only the sizes are taken from it below; the button's position is measured from the
    // client area instead.
    const auto controlRect = [&](int id) {
        RECT bounds{};
        ::GetWindowRect(::GetDlgItem(window->Handle(), id), &bounds);
        const TWindowPlace form = window->Bounds();
        return TWindowPlace{bounds.left - form.Left, bounds.top - form.Top, bounds.right - bounds.left,
                            bounds.bottom - bounds.top};
    };
    ::SetWindowPos(window->Handle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    // No pumping is needed before measuring: SetWindowPos sends the size messages to a window of
    // the calling thread before it returns.
    const TWindowPlace memo = controlRect(kMessageTextId), button = controlRect(IDOK);
    // The margins are taken from the outer size of the window: 400 - 24 = 376 wide and 300 - 97 =
    // 203 high.
    EXPECT_EQ(memo.Width, 400 - 24);
    EXPECT_EQ(memo.Height, 300 - 97);
    EXPECT_EQ(button.Height, 25);
    // The button's place in the form's client area: 58 above the bottom edge, centred less 6.
    POINT origin{0, 0};
    ::ClientToScreen(window->Handle(), &origin);
    RECT buttonOnScreen{};
    ::GetWindowRect(::GetDlgItem(window->Handle(), IDOK), &buttonOnScreen);
    // 242 below the top of the client area. The 300 is the outer height, so caption and frame make
    // the real gap to the client's bottom edge smaller than 58.
    EXPECT_EQ(buttonOnScreen.top - origin.y, 300 - 58);
    // Integer halves: 200 - 37 - 6 = 157.
    EXPECT_EQ(buttonOnScreen.left - origin.x, 400 / 2 - 75 / 2 - 6);
}

TEST_F(MessageWindowsTest, OkClosesAndFreesTheWindowAndTheNextMessageOpensANewOne)
{
    Run("Message>first");
    TfrmMessage* first = Windows().MessageWindow();
    ASSERT_NE(first, nullptr);
    // Kept apart because the form object is freed during the pumping, after which only the handle
    // may still be asked about.
    const HWND firstHandle = first->Handle();
    ::PostMessageA(firstHandle, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(firstHandle); })) << "the window is freed after its close";
    // Both the current reference and the list must have dropped the freed form; a pointer left
    // behind would make the next Message write into a dead window.
    EXPECT_EQ(Windows().MessageWindow(), nullptr);
    EXPECT_TRUE(Windows().Windows().empty());
    Run("Message>again");
    ASSERT_NE(Windows().MessageWindow(), nullptr);
    EXPECT_TRUE(Windows().MessageWindow()->Visible());
    EXPECT_EQ(Windows().MessageWindow()->Text(), "again");
}

TEST_F(MessageWindowsTest, AWindowClosedButNotYetFreedIsNotReusedAndItsEndLeavesTheNewReference)
{
    TMessageWindowCall call;
    call.Width = call.Height = "0";
    call.Left = call.Top = "10";
    call.Text = "first";
    // Called directly and not through a script, so that this thread dispatches nothing of its own
    // between the close and the second call and the release stays pending.
    Windows().ShowMessageWindow(call);
    TfrmMessage* closing = Windows().MessageWindow();
    ASSERT_NE(closing, nullptr);
    const HWND closingHandle = closing->Handle();
    // The user closes it; the next call comes before its release has been dispatched.
    ::SendMessageA(closingHandle, WM_CLOSE, 0, 0);
    call.Text = "second";
    Windows().ShowMessageWindow(call);
    TfrmMessage* next = Windows().MessageWindow();
    ASSERT_NE(next, nullptr);
    // A handle is not given out again while its window exists, so a different handle means a new
    // window.
    EXPECT_NE(next->Handle(), closingHandle);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(closingHandle); }));
    // The late release of the first window may clear the reference only if it still points to that
    // window; here it already points to the second one.
    EXPECT_EQ(Windows().MessageWindow(), next);
    EXPECT_TRUE(next->Visible());
    EXPECT_EQ(next->Text(), "second");
}

TEST_F(MessageWindowsTest, MessageModalReplacesTheModelessWindowAndWaitsForOk)
{
    // Written on the driver's thread while this one is inside Run. The plain string beside it is
    // read only after Join, which orders the two threads.
    std::atomic<size_t> visibleWhileModal{0};
    std::string modalText;
    TDialogScript script([&](const TDialogDriver& driver) {
        HWND modal = nullptr;
        driver.WaitUntil(
            [&] {
                // The modal window has the same class as the modeless one, so it is told apart by
                // its text. The disabled host form shows that the modal state has really begun
                // before anything is clicked.
                for (HWND window : VisibleMessageWindows())
                    if (ControlText(window, kMessageTextId) == "modal") modal = window;
                return modal != nullptr && !::IsWindowEnabled(Host().Handle());
            },
            "the modal message window");
        driver.WaitUntil([&] { return VisibleMessageWindows().size() == 1; }, "the modeless window to go");
        visibleWhileModal = VisibleMessageWindows().size();
        modalText = ControlText(modal, kMessageTextId);
        TDrivenWindow(modal, driver.Timeout()).Click("OK");
    });
    // The run can reach its last line only once OK has ended the modal window, so "after" shows
    // that the script went on.
    EXPECT_EQ(Run("Message>modeless\nMessageModal>modal\nLet>MACRO_RESULT=after"), "after");
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(visibleWhileModal, 1u);
    EXPECT_EQ(modalText, "modal");
    EXPECT_TRUE(PumpUntil([&] { return Windows().Windows().empty(); })) << "both windows are freed";
    EXPECT_EQ(Windows().MessageWindow(), nullptr);
}

TEST_F(MessageWindowsTest, StayOnTopPutsTheWindowAboveOthersWhenTheUserSwitchesToAnotherProgram)
{
    const struct {
        const char* stayOnTop;
        bool topmost;
    } cases[] = {{"1", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("MSG_STAYONTOP=") + c.stayOnTop);
        NewProgram();
        Run(std::string("Let>MSG_STAYONTOP=") + c.stayOnTop + "\nMessage>on top");
        TfrmMessage* window = Windows().MessageWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsTopmost(window->Handle()));
        // A separate process is needed: activating another window of this program would not
        // deactivate the application.
        const TTestPeer peer({"--window", "Other program"});
        const HWND other = peer.TopWindow("Other program");
        ASSERT_NE(other, nullptr);
        ::SetForegroundWindow(other);
        // A change is seen as soon as it happens, within 5 seconds at most. That nothing changes
        // can only be shown by waiting, so the "0" case spends its full 500 ms here.
        const bool becameTopmost = PumpUntil([&] { return IsTopmost(window->Handle()); }, milliseconds(c.topmost ? 5000 : 500));
        EXPECT_EQ(becameTopmost, c.topmost);
        EXPECT_EQ(::GetForegroundWindow(), other) << "the window does not take the activation";
        // Back in the program, the window stays above.
        ::SetForegroundWindow(window->Handle());
        // Lets the program handle its reactivation before the style is read, so a window that
        // drops back on return would be caught.
        program->Application().ProcessMessages();
        EXPECT_EQ(IsTopmost(window->Handle()), c.topmost);
    }
}

// What the driver saw of the input box, and what it did.
struct InputCase {
    std::string Name;
    // Each line must end in "\n", because RunInput appends its own first line directly.
    std::string Settings;                                   // script lines before the Input line
    std::function<void(const TDrivenWindow& box)> Act;      // clicks, types, closes
    std::string ExpectedResult;
};

// Types `path` into the file name box of the open dialog: the edit inside the explorer-style
// dialog's combo box (Wine's takes the name from there), else the old-style dialog's edit.
void EnterFileName(const TDrivenWindow& dialog, const std::string& path)
{
    constexpr int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
    HWND box = ::GetDlgItem(dialog.Handle(), kFileNameCombo);
    // Dialogs without the combo box have a plain edit under the second id.
    if (!box) box = ::GetDlgItem(dialog.Handle(), kFileNameEdit);
    // Goes down one level at a time, from the outer combo box to the inner one to its edit. A
    // level that is absent is skipped, so a plain edit stays selected as it is.
    for (const char* inner : {"ComboBox", "Edit"})
        if (HWND child = ::FindWindowExA(box, nullptr, inner, nullptr)) box = child;
    ::SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

class InputBoxTest : public MessageWindowsTest {
protected:
    // Runs the settings, then Input> into R (holding "before") with prompt and default; gives R.
    std::string RunInput(const InputCase& c, std::string& failure)
    {
        // Started before the run, because Input> holds this thread until the box closes. The
        // case's Act therefore runs on the driver's thread.
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow box = driver.WaitForWindow("TfrmInput", "Tavrix Input");
            c.Act(box);
        });
        // R starts as "before" so that storing the empty text can be told from storing nothing:
        // Cancel has to give "", not "before".
        const std::string result = Run(c.Settings + "Let>R=before\nInput>R,Your name?,Ann\nLet>MACRO_RESULT=%R%");
        // Only after the run: joining earlier would wait for a box this thread had not yet opened.
        failure = script.Join();
        return result;
    }
};

TEST_F(InputBoxTest, TheBoxGivesTheTextOfOkAndTheEmptyTextOtherwise)
{
    // EM_GETPASSWORDCHAR gives 0 for an unmasked edit and the mask character otherwise. The masked
    // case still expects "Ann", since masking changes the display and not the text.
    const std::vector<InputCase> cases = {
        {"the default", "",
         [](const TDrivenWindow& box) {
             EXPECT_EQ(box.Text(kInputPromptId), "Your name?");
             EXPECT_EQ(box.Text(kInputEditId), "Ann");
             EXPECT_EQ(box.FocusedControl(), box.Control(kInputEditId));
             EXPECT_TRUE(box.ControlVisible(kInputBrowseId)) << "unset INPUT_BROWSE shows the button";
             EXPECT_EQ(box.Send(kInputEditId, EM_GETPASSWORDCHAR), 0);
             box.Click("OK");
         },
         "Ann"},
        {"typed", "",
         [](const TDrivenWindow& box) {
             box.SetText(kInputEditId, "Bob");
             box.Click("OK");
         },
         "Bob"},
        {"Cancel gives the empty text, not the default", "", [](const TDrivenWindow& box) { box.Click("Cancel"); }, ""},
        {"the close box", "", [](const TDrivenWindow& box) { box.Close(); }, ""},
        {"masked, without browse button", "Let>INPUT_PASSWORD=1\nLet>INPUT_BROWSE=0\n",
         [](const TDrivenWindow& box) {
             EXPECT_EQ(box.Send(kInputEditId, EM_GETPASSWORDCHAR), '*');
             EXPECT_FALSE(box.ControlVisible(kInputBrowseId));
             box.Click("OK");
         },
         "Ann"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string failure;
        EXPECT_EQ(RunInput(c, failure), c.ExpectedResult);
        EXPECT_EQ(failure, "");
    }
}

TEST_F(InputBoxTest, TheBoxIsCentredOnTheScreen)
{
    // Filled on the driver's thread and read only after RunInput has joined it.
    RECT bounds{};
    const InputCase c{"centred", "", [&](const TDrivenWindow& box) {
                          bounds = box.Bounds();
                          box.Click("OK");
                      }, "Ann"};
    std::string failure;
    EXPECT_EQ(RunInput(c, failure), "Ann");
    EXPECT_EQ(failure, "");
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // Both halves are rounded down separately: a box 301 wide on a screen of 1920 starts at 960 -
    // 150 = 810, where (1920 - 301) / 2 would give 809.
    EXPECT_EQ(bounds.left, ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
    EXPECT_EQ(bounds.top, ::GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);
}

TEST_F(InputBoxTest, TheBrowseButtonPutsTheChosenFileIntoTheEdit)
{
    const std::string file = folder.Path() + "\\chosen.txt";
    ScratchFolder::WriteFileBytes(file, "x");
    // OK is clicked only once the edit shows the path. The program fills it in after the dialog
    // closes, so an earlier click could still return "Ann".
    const InputCase c{"file", "", [&](const TDrivenWindow& box) {
                          box.Click(kInputBrowseId);
                          const TDrivenWindow dialog = TDialogDriver().WaitForWindow("#32770");
                          EnterFileName(dialog, file);
                          dialog.Click("Open");
                          TDialogDriver().WaitUntil([&] { return box.Text(kInputEditId) == file; }, "the chosen file");
                          box.Click("OK");
                      }, file};
    std::string failure;
    EXPECT_EQ(RunInput(c, failure), file);
    EXPECT_EQ(failure, "");
}

TEST_F(InputBoxTest, BrowseMode2OpensTheFolderDialog)
{
    std::vector<std::string> dialogTexts;
    const InputCase c{"folder", "Let>INPUT_BROWSE=2\n", [&](const TDrivenWindow& box) {
                          box.Click(kInputBrowseId);
                          const TDrivenWindow dialog = TDialogDriver().WaitForWindow("#32770");
                          dialogTexts = dialog.ChildTexts();
                          dialog.Click("Cancel");
                          TDialogDriver().WaitUntilClosed(dialog);
                          box.Click("OK");
                      }, "Ann"};
    std::string failure;
    EXPECT_EQ(RunInput(c, failure), "Ann") << "a cancelled folder dialog leaves the edit";
    EXPECT_EQ(failure, "");
    // File and folder dialogs share the window class #32770, so this text is what tells that the
    // right one opened.
    EXPECT_NE(std::find(dialogTexts.begin(), dialogTexts.end(), "Browse for Folder"), dialogTexts.end());
}

TEST_F(InputBoxTest, TheTimeOutClosesTheBoxWithTheEmptyText)
{
    std::atomic<bool> seen{false};
    const auto start = Clock::now();
    // Act only waits, so nothing but the time-out can close the box.
    const InputCase c{"time-out", "Let>INPUT_TIMEOUT=3000\n", [&](const TDrivenWindow& box) {
                          seen = true;
                          TDialogDriver().WaitUntilClosed(box);
                      }, ""};
    std::string failure;
    EXPECT_EQ(RunInput(c, failure), "");
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(seen);
    const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    // 100 ms below the 3000 set, as slack for timer precision. The upper bound is wide because the
    // measured span includes starting the run.
    EXPECT_GE(waited, milliseconds(2900));
    EXPECT_LT(waited, milliseconds(15000));
}

TEST_F(MessageWindowsTest, AskStoresTheAnswerAndAnswersItselfAfterAskTimeout)
{
    const struct {
        const char* name;
        const char* settings;
        const char* button;  // clicked by the driver; none: the automatic answer
        const char* expected;
    } cases[] = {
        {"Yes", "", "Yes", "YES"},
        {"No", "", "No", "NO"},
        {"ASK_TIMEOUT", "Let>ASK_TIMEOUT=2000\n", nullptr, "YES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        TDialogScript script([&](const TDialogDriver& driver) {
            // No class is given, so the question is found by its title.
            const TDrivenWindow box = driver.WaitForWindow({}, "Confirm");
            text = box.Text(kMessageDialogTextId);
            if (c.button)
                box.Click(c.button);
            else
                driver.WaitUntilClosed(box);
        });
        const auto start = Clock::now();
        EXPECT_EQ(Run(std::string(c.settings) + "Ask>Go on?,A\nLet>MACRO_RESULT=%A%"), c.expected);
        const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        EXPECT_EQ(script.Join(), "");
        EXPECT_EQ(text, "Go on?");
        EXPECT_FALSE(Host().State().AutoConfirm) << "the automatic answer is switched off after the question";
        // About the time-out rounded up to seconds, plus up to one second.
        if (!c.button) {
            // 2000 ms are 2 whole seconds, so the answer is due after 2 to 3 seconds; the bounds
            // leave room on both sides.
            EXPECT_GE(waited, milliseconds(1900));
            EXPECT_LT(waited, milliseconds(8000));
        }
    }
}

// The test kit's runs answer the modal message window and the input box as they answer boxes.
TEST(MessageWindowsScripts, TheKitAnswersTheModalWindowsAndLogsThem)
{
    const TScriptHarness harness;
    // Each case gives name, script, answers, result and the boxes logged as caption, text and
    // buttons. The modal message has no answer listed and still ends, so the harness needs none
    // for it.
    const std::vector<TScriptCase> cases = {
        {"modal message", "MessageModal>hello\nLet>MACRO_RESULT=after", {}, "after",
         {std::string(kMessageCaption) + " | hello | OK"}},
        {"input, OK", "Input>R,Name?,Ann\nLet>MACRO_RESULT=%R%", {"OK"}, "Ann", {"Tavrix Input | Name? | OK,Cancel"}},
        {"input, Cancel", "Input>R,Name?,Ann\nLet>MACRO_RESULT=%R%", {"Cancel"}, "", {"Tavrix Input | Name? | OK,Cancel"}},
        {"question", "Ask>Go on?,A\nLet>MACRO_RESULT=%A%", {"No"}, "NO", {"Confirm | Go on? | Yes,No"}},
    };
    for (const TScriptCase& c : cases) ExpectScriptCase(harness, c);
}

} // namespace
