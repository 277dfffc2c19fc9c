// Whole runs of the commands that act on one window (SetFocus, GetWindowHandle, GetActiveWindow, IfWindowOpen, GetWindowPos, GetWindowProcess, CloseWindow, WindowAction, MoveWindow, ResizeWindow) through runscript.exe, on the windows of the test peer.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// Searches for part of a title keep the process id at the end too: Unique("script OTHER") + "*"
// finds kOther because letter case doesn't count and the text is a piece of the title.
const std::string kWindow = Unique("Kvx Script Window");
const std::string kChild = Unique("Kvx Script Child");
const std::string kOther = Unique("Kvx Script Other");
const std::string kHidden = Unique("Kvx Script Hidden");
// Never handed to the test peer, so a search for it finds nothing.
const std::string kMissing = Unique("Kvx Script Missing");

// The decimal form a script uses for a handle: a signed 32-bit number. Window handles carry no
// more than 32 significant bits, also in a 64-bit process, so the cast loses nothing.
std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

// The box of a window that is not present, as runscript logs it.
std::string NotPresentBox(int line, const std::string& title, const std::string& message = "Not Present.")
{
    // `line` is the command's line in the script, counted from 1, so a Let> added before the
    // command in a case changes the expected box. The "\\n" is a backslash and an n, as line ends
    // are logged.
    return "Warning | Line: " + std::to_string(line) + " Specified Window \"" + title + "\" " + message +
           "\\nAny Subsequent Key Sends In Script May Cause Exceptions. | Abort,Ignore";
}

// Other programs' windows change a moment after the command asked: true once `holds` does.
bool Eventually(const std::function<bool()>& holds)
{
    // A steady clock, so that a change of the system time neither shortens nor stretches the five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before the deadline is looked at, so one that holds already returns
    // true without a wait. Otherwise it is tried again about every 20 milliseconds.
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Screen coordinates of the window with its frame. They stay all zero when the window no longer
// exists.
RECT BoundsOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return bounds;
}

// The last `length` characters in lower case, so that a path can be compared without regard to its
// folder or letter case.
std::string EndOf(const std::string& text, size_t length)
{
    // The smaller of the two lengths is taken off, because the sizes are unsigned: with 5
    // characters and a `length` of 12 a plain subtraction would wrap round and substr would throw.
    std::string end = text.substr(text.size() - std::min(length, text.size()));
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // char above 127 may have.
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end;
}

// Sets MACRO_RESULT to "yes" or "no" by the labels of an IfWindowOpen line.
std::string IfWindowOpenScript(const std::string& settings, const std::string& window)
{
    // `settings` goes directly before the command, so it must be empty or end in a line break. The
    // Goto keeps the "yes" branch from running on into the "no" lines.
    return settings + "IfWindowOpen>" + window + ",Yes,No\nLabel>Yes\nLet>MACRO_RESULT=yes\nGoto>End\n"
                                                 "Label>No\nLet>MACRO_RESULT=no\nLabel>End";
}

// One test peer serves all tests of this class, so none of them may close, move or resize its
// windows. Each test has its own harness.
class WindowScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The child belongs to kWindow, the window named before it; kOther has none, which the
        // GetActiveWindow cases rely on.
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{
            "--window", kWindow, "--child", kChild, "--window", kOther, "--hidden", kHidden});
    }
    // Releases the peer when the last test of the class is over instead of when the process ends.
    static void TearDownTestSuite() { peer.reset(); }

    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(WindowScripts, SetFocusBringsTheWindowOfATitleOrAHandleToTheFront)
{
    // Begins with a line break because it is appended to a command. It reads back the title of the
    // window in front, so a case passes only if SetFocus took effect.
    const std::string activeTitle = "\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%";
    // The order matters: each case brings forward a window other than the one the case or line
    // before left in front, so a SetFocus that did nothing would be noticed. WIN_USEHANDLE goes
    // back to 0 before GetActiveWindow, which would otherwise give a handle instead of the title.
    const TScriptCase cases[] = {
        {"exact title", "SetFocus>" + kOther + activeTitle, {}, kOther, {}},
        {"exact title again", "SetFocus>" + kWindow + activeTitle, {}, kWindow, {}},
        {"part of the title", "SetFocus>" + Unique("script OTHER") + "*" + activeTitle, {}, kOther, {}},
        // A child's title fronts its top-level window.
        {"child title", "SetFocus>" + kOther + "\nSetFocus>" + Unique("script child") + "*" + activeTitle, {}, kWindow, {}},
        {"handle",
         "SetFocus>" + kWindow + "\nGetWindowHandle>" + kOther + ",H\nLet>WIN_USEHANDLE=1\nSetFocus>%H%\n"
                                                                 "Let>WIN_USEHANDLE=0" + activeTitle,
         {},
         kOther,
         {}},
        {"handle under WIN_USEHANDLE", "Let>WIN_USEHANDLE=1\nSetFocus>" + HandleText(peer->TopWindow(kWindow)) +
                                           "\nLet>WIN_USEHANDLE=0" + activeTitle, {}, kWindow, {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, SetFocusOfAMissingWindowShowsTheNotPresentBox)
{
    const TScriptCase cases[] = {
        {"Ignore goes on", "Let>MACRO_RESULT=before\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after",
         {"Ignore"}, "after", {NotPresentBox(2, kMissing)}},
        {"Abort stops", "Let>MACRO_RESULT=before\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after",
         {"Abort"}, "before", {NotPresentBox(2, kMissing)}},
        {"the resolved title", "Let>W=" + kMissing + "*\nSetFocus>%W%\nLet>MACRO_RESULT=after", {"Ignore"}, "after",
         {NotPresentBox(2, kMissing + "*")}},
        {"a hidden window in mode 2", "Let>WF_TYPE=2\nSetFocus>" + kHidden + "\nLet>MACRO_RESULT=after", {"Ignore"},
         "after", {NotPresentBox(2, kHidden)}},
        {"IGNOREERRORS", "Let>IGNOREERRORS=1\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after", {}, "after", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetWindowHandleWritesTheHandleOfAWindowPresentOnly)
{
    // Shows what H holds at the end. Where H was set to "kept" first, that text means the command
    // did not write to it.
    const std::string result = "\nLet>MACRO_RESULT=%H%";
    // The cases for mode 1 set no WF_TYPE, as that is the mode a run starts in. It finds child and
    // hidden windows, while mode 2 passes over the hidden one. A window that is not found leaves
    // the variable alone and shows no box.
    const TScriptCase cases[] = {
        {"exact title", "GetWindowHandle>" + kWindow + ",H" + result, {}, HandleText(peer->TopWindow(kWindow)), {}},
        {"resolved title", "Let>W=" + kOther + "\nGetWindowHandle>%W%,H" + result, {}, HandleText(peer->TopWindow(kOther)), {}},
        {"child in mode 1", "GetWindowHandle>" + Unique("script child") + "*,H" + result, {},
         HandleText(peer->ChildWindow(kWindow, kChild)), {}},
        {"hidden in mode 1", "GetWindowHandle>" + kHidden + ",H" + result, {}, HandleText(peer->TopWindow(kHidden)), {}},
        {"hidden in mode 2", "Let>H=kept\nLet>WF_TYPE=2\nGetWindowHandle>" + kHidden + ",H" + result, {}, "kept", {}},
        {"missing window", "Let>H=kept\nGetWindowHandle>" + kMissing + ",H" + result, {}, "kept", {}},
        {"no comma", "Let>H=kept\nGetWindowHandle>H" + result, {}, "kept", {}},
        // The exact test ignores letter case; the handle still comes.
        {"other letter case", "GetWindowHandle>" + Unique("KVX SCRIPT WINDOW") + ",H" + result, {},
         HandleText(peer->TopWindow(kWindow)), {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, IfWindowOpenSearchesInTheModeOfWF_TYPE)
{
    // The star is what allows a match on part of a title: the same text without it gives "no".
    // Mode 0 leaves out child windows and mode 2 hidden ones. A handle is looked up directly, so
    // the hidden window counts as open, and 0 does not.
    const TScriptCase cases[] = {
        {"exact title", IfWindowOpenScript("", kWindow), {}, "yes", {}},
        {"missing", IfWindowOpenScript("", kMissing), {}, "no", {}},
        {"part of a title", IfWindowOpenScript("", Unique("script window") + "*"), {}, "yes", {}},
        {"part without the star", IfWindowOpenScript("", Unique("script window")), {}, "no", {}},
        {"child in mode 1", IfWindowOpenScript("", Unique("script child") + "*"), {}, "yes", {}},
        {"child in mode 0", IfWindowOpenScript("Let>WF_TYPE=0\n", Unique("script child") + "*"), {}, "no", {}},
        {"hidden in mode 1", IfWindowOpenScript("", kHidden), {}, "yes", {}},
        {"hidden in mode 2", IfWindowOpenScript("Let>WF_TYPE=2\n", kHidden), {}, "no", {}},
        {"handle", IfWindowOpenScript("Let>WIN_USEHANDLE=1\n", HandleText(peer->TopWindow(kHidden))), {}, "yes", {}},
        {"no handle", IfWindowOpenScript("Let>WIN_USEHANDLE=1\n", "0"), {}, "no", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetActiveWindowReportsTheForegroundWindowOrItsFirstVisibleChild)
{
    RECT window{};
    // The expected texts are built from these bounds, so the test ends here if they can't be read.
    ASSERT_TRUE(::GetWindowRect(peer->TopWindow(kWindow), &window));
    RECT child{};
    ASSERT_TRUE(::GetWindowRect(peer->ChildWindow(kWindow, kChild), &child));
    const auto text = [](long value) { return std::to_string(value); };
    // GetActiveWindow reports whatever is in front, so each script first brings its own window
    // there.
    const std::string front = "SetFocus>" + kWindow + "\n";
    // With four variables the last one gets the height and the width is not written, so W keeps
    // "none". For a child the position is in screen coordinates, as GetWindowRect gives it. kOther
    // has no child, so its case ends with an empty text and zeros, not with the bounds of kOther
    // itself.
    const TScriptCase cases[] = {
        {"five variables", front + "GetActiveWindow>T,X,Y,W,H\nLet>MACRO_RESULT=%T%|%X%|%Y%|%W%|%H%", {},
         kWindow + "|" + text(window.left) + "|" + text(window.top) + "|" + text(window.right - window.left) + "|" +
             text(window.bottom - window.top),
         {}},
        {"four variables: the last is the height",
         front + "Let>W=none\nGetActiveWindow>T,X,Y,H\nLet>MACRO_RESULT=%W%|%H%", {},
         "none|" + text(window.bottom - window.top), {}},
        {"handle", front + "Let>WIN_USEHANDLE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%", {},
         HandleText(peer->TopWindow(kWindow)), {}},
        {"child", front + "Let>GAW_TYPE=1\nGetActiveWindow>T,X,Y,W,H\nLet>MACRO_RESULT=%T%|%X%|%Y%|%W%|%H%", {},
         kChild + "|" + text(child.left) + "|" + text(child.top) + "|" + text(child.right - child.left) + "|" +
             text(child.bottom - child.top),
         {}},
        {"child text even under WIN_USEHANDLE",
         front + "Let>GAW_TYPE=1\nLet>WIN_USEHANDLE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%", {}, kChild, {}},
        {"no visible child with a text",
         "SetFocus>" + kOther + "\nLet>GAW_TYPE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=[%T%]%X%|%Y%", {}, "[]0|0",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetWindowPosWritesTheLeftAndTopOfAWindowOfATitleOrAHandle)
{
    // Measured before the runs; the expected position holds because no test of this class moves
    // the window.
    const RECT window = BoundsOf(peer->TopWindow(kWindow));
    const std::string position = std::to_string(window.left) + "|" + std::to_string(window.top);
    const std::string result = "\nLet>MACRO_RESULT=%X%|%Y%";
    const TScriptCase cases[] = {
        {"title", "GetWindowPos>" + kWindow + ",X,Y" + result, {}, position, {}},
        {"part of a title", "Let>W=" + Unique("script WINDOW") + "*\nGetWindowPos>%W%,X,Y" + result, {}, position, {}},
        {"handle", "Let>WIN_USEHANDLE=1\nGetWindowPos>" + HandleText(peer->TopWindow(kWindow)) + ",X,Y" + result, {},
         position, {}},
        {"a handle that is no window", "Let>WIN_USEHANDLE=1\nLet>X=kept\nGetWindowPos>0,X,Y" + result, {}, "0|0", {}},
        {"missing title", "Let>X=kept\nLet>Y=kept\nGetWindowPos>" + kMissing + ",X,Y" + result, {"Ignore"}, "kept|kept",
         {NotPresentBox(3, kMissing, "in GetWindowPosition Not Present.")}},
        {"missing title under IGNOREERRORS", "Let>IGNOREERRORS=1\nLet>X=kept\nGetWindowPos>" + kMissing + ",X,Y" + result,
         {}, "kept|%Y%", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetWindowProcessGivesTheIdAndExecutableOfTheOwningProcess)
{
    // Two rounds: with empty settings the window is given by part of the child's title, and under
    // WIN_USEHANDLE by the handle of kOther. Both windows belong to the peer's process.
    for (const std::string& settings : {std::string(), std::string("Let>WIN_USEHANDLE=1\n")}) {
        const std::string window = settings.empty() ? Unique("script child") + "*" : HandleText(peer->TopWindow(kOther));
        SCOPED_TRACE(window);
        const TScriptRun run =
            harness.RunScript(settings + "GetWindowProcess>" + window + ",P,E\nLet>MACRO_RESULT=%P%|%E%");
        // The bar after the number makes the comparison exact: without it an id of 123 would also
        // accept 1234.
        const std::string id = std::to_string(peer->ProcessId()) + "|";
        EXPECT_EQ(run.Result().substr(0, id.size()), id) << run.Errors;
        // The executable comes with its path, which depends on where the tests are built, so only
        // the last 12 characters are compared: the backslash and the 11 of the file name.
        EXPECT_EQ(EndOf(run.Result(), 12), "\\testwin.exe") << run.Result();
    }
    // Unlike GetWindowHandle, this command writes its variables when it finds no window: 0 for the
    // id and an empty text over the "kept" in E.
    const TScriptCase cases[] = {
        {"missing window", "Let>E=kept\nGetWindowProcess>" + kMissing + ",P,E\nLet>MACRO_RESULT=%P%|[%E%]", {}, "0|[]", {}},
        {"a handle that is no window", "Let>WIN_USEHANDLE=1\nGetWindowProcess>0,P,E\nLet>MACRO_RESULT=%P%|[%E%]", {},
         "0|[]", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// Windows that a command may close, maximize, minimize, move and size: each case has its own.
class WindowActionScripts : public ::testing::Test {
protected:
    static std::string Closable(int number) { return Unique("Kvx Closable " + std::to_string(number)); }

    static void SetUpTestSuite()
    {
        // kOther is the one window that no case changes. It is there to be in front while a
        // command acts on another window.
        std::vector<std::string> options = {"--window", kOther};
        for (int number = 1; number <= kClosables; ++number) {
            options.push_back("--closable");
            options.push_back(Closable(number));
        }
        peer = std::make_unique<TTestPeer>(options);
    }
    static void TearDownTestSuite() { peer.reset(); }

    // Looks for a whole line in what the peer has written so far. The peer reports a closed window
    // a moment after the script asked, so a line that is expected needs Eventually around this
    // call.
    static bool Logged(const std::string& line)
    {
        const std::vector<std::string> lines = peer->OutputLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The windows last for the whole class and a closed one does not come back, so a new test must
    // take a number that no other test uses and raise this count when none is left.
    static constexpr int kClosables = 12;
    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(WindowActionScripts, CloseWindowAsksTheWindowToClose)
{
    const std::string title = Closable(1);
    ExpectScriptCase(harness, {"title", "CloseWindow>" + title + "\nLet>MACRO_RESULT=asked", {}, "asked", {}});
    // The script's "asked" shows only that the command returned. The line from the peer shows that
    // the window itself handled the request, and the next check that it is gone.
    EXPECT_TRUE(Eventually([&] { return Logged("CLOSED " + title); }));
    EXPECT_TRUE(Eventually([&] { return peer->TopWindow(title) == nullptr; }));

    const std::string byHandle = Closable(2);
    // The handle is read while the script's text is built, so the window must still be open at
    // that point.
    ExpectScriptCase(harness, {"handle", "Let>WIN_USEHANDLE=1\nCloseWindow>" + HandleText(peer->TopWindow(byHandle)) +
                                             "\nLet>MACRO_RESULT=asked", {}, "asked", {}});
    EXPECT_TRUE(Eventually([&] { return Logged("CLOSED " + byHandle); }));

    const TScriptCase missing[] = {
        {"missing title", "CloseWindow>" + kMissing + "\nLet>MACRO_RESULT=after", {"Ignore"}, "after",
         {NotPresentBox(1, kMissing)}},
        {"a handle that is no window", "Let>WIN_USEHANDLE=1\nCloseWindow>0\nLet>MACRO_RESULT=after", {"Ignore"}, "after",
         {NotPresentBox(2, "0")}},
    };
    for (const TScriptCase& scriptCase : missing) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowActionScripts, WindowActionRestoresMaximizesMinimizesAndCloses)
{
    const std::string maximized = Closable(3), minimized = Closable(4), restored = Closable(5), closed = Closable(6);
    HWND restoredWindow = peer->TopWindow(restored);
    ::ShowWindowAsync(restoredWindow, SW_MINIMIZE);
    // ShowWindowAsync only posts its request, so the test waits until the window is minimized.
    // Without that the check after the runs, that it is no longer minimized, could hold even if
    // the command did nothing.
    ASSERT_TRUE(Eventually([&] { return ::IsIconic(restoredWindow) != FALSE; }));
    // The first argument picks the action: 0 restores, 1 maximizes, 2 minimizes and 3 closes.
    // "done" shows only that the script went on; the effects on the windows are checked after all
    // the runs.
    const TScriptCase cases[] = {
        {"maximize", "WindowAction>1," + maximized + "\nLet>MACRO_RESULT=done", {}, "done", {}},
        {"minimize", "Let>A=2\nLet>W=" + minimized + "\nWindowAction>%A%,%W%\nLet>MACRO_RESULT=done", {}, "done", {}},
        {"restore by handle",
         "Let>WIN_USEHANDLE=1\nWindowAction>0," + HandleText(restoredWindow) + "\nLet>MACRO_RESULT=done", {}, "done", {}},
        {"close", "WindowAction>3," + closed + "\nLet>MACRO_RESULT=done", {}, "done", {}},
        {"missing title", "WindowAction>1," + kMissing + "\nLet>MACRO_RESULT=after", {"Ignore"}, "after",
         {NotPresentBox(1, kMissing)}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
    // The window belongs to another process and changes in its own time, so each effect is waited
    // for and not read once.
    EXPECT_TRUE(Eventually([&] { return ::IsZoomed(peer->TopWindow(maximized)) != FALSE; }));
    EXPECT_TRUE(Eventually([&] { return ::IsIconic(peer->TopWindow(minimized)) != FALSE; }));
    EXPECT_TRUE(Eventually([&] { return ::IsIconic(restoredWindow) == FALSE; }));
    EXPECT_TRUE(Eventually([&] { return Logged("CLOSED " + closed); }));
}

TEST_F(WindowActionScripts, WindowActionByTitleBringsTheWindowToTheFrontFirst)
{
    const std::string title = Closable(7);
    const std::string active = "\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%";
    // kOther is brought to the front first, so the title reported afterwards tells whether
    // WindowAction changed that. In the case by handle WIN_USEHANDLE is set back to 0, as
    // GetActiveWindow would give a handle otherwise.
    const TScriptCase cases[] = {
        // Any other number does nothing more.
        {"action 5", "SetFocus>" + kOther + "\nWindowAction>5," + title + active, {}, title, {}},
        // By handle the window stays where it is.
        {"action 5 by handle",
         "SetFocus>" + kOther + "\nLet>WIN_USEHANDLE=1\nWindowAction>5," + HandleText(peer->TopWindow(title)) +
             "\nLet>WIN_USEHANDLE=0" + active,
         {}, kOther, {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
    HWND window = peer->TopWindow(title);
    // These three checks cover the other actions: number 5 must neither maximize, minimize nor
    // close the window.
    EXPECT_FALSE(::IsZoomed(window));
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_FALSE(Logged("CLOSED " + title));
}

TEST_F(WindowActionScripts, MoveWindowAndResizeWindowKeepTheOtherHalfOfTheBounds)
{
    HWND moved = peer->TopWindow(Closable(8));
    HWND sized = peer->TopWindow(Closable(9));
    HWND both = peer->TopWindow(Closable(10));
    // Taken before the scripts run, as the half of the bounds that a command must not touch is
    // compared with them: the size after MoveWindow, the position after ResizeWindow.
    const RECT movedBefore = BoundsOf(moved), sizedBefore = BoundsOf(sized);
    const auto width = [](const RECT& r) { return r.right - r.left; };
    const auto height = [](const RECT& r) { return r.bottom - r.top; };
    // In "resolved twice" the rest `%P%` first becomes "NX,222". It is cut into "NX" and "222",
    // and then NX is resolved to 211, so the window goes to 211, 222. For a missing window these
    // two commands show no box, even without IGNOREERRORS, and the script goes on.
    const TScriptCase cases[] = {
        {"move", "MoveWindow>" + Closable(8) + ",123,145\nLet>MACRO_RESULT=done", {}, "done", {}},
        {"resize", "ResizeWindow>" + Closable(9) + ",410,275\nLet>MACRO_RESULT=done", {}, "done", {}},
        // The rest is resolved as a whole, then each piece once more.
        {"resolved twice",
         "Let>NX=211\nLet>P=NX,222\nLet>WIN_USEHANDLE=1\nMoveWindow>" + HandleText(both) +
             ",%P%\nLet>MACRO_RESULT=done",
         {}, "done", {}},
        {"missing window", "MoveWindow>" + kMissing + ",1,1\nResizeWindow>" + kMissing + ",1,1\nLet>MACRO_RESULT=done", {},
         "done", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
    // All four values are read from one rectangle on each try, so position and size belong to the
    // same moment.
    EXPECT_TRUE(Eventually([&] {
        const RECT r = BoundsOf(moved);
        return r.left == 123 && r.top == 145 && width(r) == width(movedBefore) && height(r) == height(movedBefore);
    }));
    // 410 by 275 is the size of the whole window with its frame, since GetWindowRect measures it
    // that way.
    EXPECT_TRUE(Eventually([&] {
        const RECT r = BoundsOf(sized);
        return r.left == sizedBefore.left && r.top == sizedBefore.top && width(r) == 410 && height(r) == 275;
    }));
    // Only the position is checked here, because this case is about how the numbers are resolved.
    // When it fails, the message shows where the window ended up.
    EXPECT_TRUE(Eventually([&] {
        const RECT r = BoundsOf(both);
        return r.left == 211 && r.top == 222;
    })) << BoundsOf(both).left << "," << BoundsOf(both).top;
}

} // namespace
