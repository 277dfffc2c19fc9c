// Whole runs of the mouse commands through runscript.exe: the pointer they leave, the button messages testwin's mouse windows log, the caret read back, and the wait for a changed cursor.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

const std::string kClickWindow = Unique("Kvx Mouse Clicks");
const std::string kChildCaretWindow = Unique("Kvx Mouse Child Caret");
const std::string kPlainWindow = Unique("Kvx Mouse Plain");
const std::string kCursorWindow = Unique("Kvx Mouse Cursor");

// The caret of the click window, and the one of the child ("caret child") of the other, in client coordinates.
constexpr POINT kClickCaret{25, 35};
constexpr POINT kChildCaret{12, 8};

std::string Text(long value) { return std::to_string(value); }
std::string PointText(POINT point) { return Text(point.x) + "," + Text(point.y); }

POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    return origin;
}

POINT FrameOrigin(HWND window)
{
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return POINT{frame.left, frame.top};
}

POINT Pointer()
{
    POINT pointer{};
    ::GetCursorPos(&pointer);
    return pointer;
}

std::string PointerText() { return PointText(Pointer()); }

// A button message as the mouse window logs it, at a client point of the click window.
std::string ButtonLine(const char* message, POINT client, POINT origin, unsigned keys)
{
    char line[128];
    std::snprintf(line, sizeof(line), "%s x=%ld y=%ld sx=%ld sy=%ld keys=0x%04X", message, static_cast<long>(client.x),
                  static_cast<long>(client.y), static_cast<long>(origin.x + client.x),
                  static_cast<long>(origin.y + client.y), keys);
    return line;
}

// Where scripts put the pointer first, so that what a command did (or did not do) shows. The pointer
// is only ever set by the runs: under Wine a position the test program set itself was now and then
// found shifted by ten pixels in the runs that followed.
const std::string kStartPoint = "MouseMove>7,9\n";

class MouseScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{
            "--mouse-window", kClickWindow, "--caret", PointText(kClickCaret),
            "--mouse-window", kChildCaretWindow, "--child-caret", PointText(kChildCaret),
            "--window", kPlainWindow});
    }
    static void TearDownTestSuite() { peer.reset(); }

    // The lines the peer logs while the script runs (the run's own, once they have all come).
    Lines LoggedBy(const std::string& script, size_t expectedCount)
    {
        const size_t before = peer->OutputLines().size();
        const TScriptRun run = harness.RunScript(script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Boxes, Lines{}) << run.Errors;
        peer->WaitForLines(before + expectedCount, std::chrono::seconds(5));
        // Lines beyond the expected ones would come right after them.
        std::this_thread::sleep_for(milliseconds(200));
        const Lines all = peer->OutputLines();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }

    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(MouseScripts, MovesLeaveThePointerAtThePositionOnTheScreenOrOnTheForegroundFrame)
{
    const POINT frame = FrameOrigin(peer->TopWindow(kClickWindow));
    const std::string front = "SetFocus>" + kClickWindow + "\n";
    const struct {
        const char* name;
        std::string script;
        POINT expected;
    } cases[] = {
        {"screen position", "MouseMove>100,200", {100, 200}},
        {"resolved pieces", "Let>X=123\nLet>Y=234\nMouseMove>%X%,%Y%", {123, 234}},
        {"hexadecimal and a leading blank", "MouseMove>$40, 50", {64, 50}},
        {"relative 0,0 is the frame's top-left", front + "MouseMoveRel>0,0", frame},
        {"relative offset", front + "Let>DX=15\nMouseMoveRel>%DX%,25", {frame.x + 15, frame.y + 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start point in a run of its own: under Wine, two moves straight after one another over
        // windows of different programs may leave the pointer at the first one.
        harness.RunScript(kStartPoint);
        const TScriptRun run = harness.RunScript(c.script);
        EXPECT_EQ(run.Boxes, Lines{}) << run.Errors;
        EXPECT_EQ(PointerText(), PointText(c.expected));
    }
}

TEST_F(MouseScripts, BadNumbersShowTheBoxAndLeaveThePointerWhereItWas)
{
    const std::string box = "Information | Line: %d Invalid Numeric Value for MouseMove command. | OK,Abort";
    const auto boxAt = [&](int line) {
        char text[128];
        std::snprintf(text, sizeof(text), box.c_str(), line);
        return Lines{text};
    };
    // The pointer as the run left it: still at the start point.
    const std::string after = "\nGetCursorPos>X,Y\nLet>MACRO_RESULT=%X%,%Y%";
    const TScriptCase cases[] = {
        {"a single number", kStartPoint + "MouseMove>150" + after, {"OK"}, "7,9", boxAt(2)},
        {"a text", kStartPoint + "MouseMove>abc,20" + after, {"OK"}, "7,9", boxAt(2)},
        {"a decimal", kStartPoint + "MouseMove>10,2.5" + after, {"OK"}, "7,9", boxAt(2)},
        {"both numbers in one variable", kStartPoint + "Let>P=30,40\nMouseMove>%P%" + after, {"OK"}, "7,9", boxAt(3)},
        {"relative with a single number", kStartPoint + "MouseMoveRel>5" + after, {"OK"}, "7,9", boxAt(2)},
        {"Abort stops the run", kStartPoint + "Let>MACRO_RESULT=before\nMouseMove>x,y" + after, {"Abort"}, "before",
         boxAt(3)},
        {"IGNOREERRORS", kStartPoint + "Let>IGNOREERRORS=1\nMouseMove>x,1" + after, {}, "7,9", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(MouseScripts, ButtonCommandsSendTheirEventsAtThePointer)
{
    HWND window = peer->TopWindow(kClickWindow);
    const POINT origin = ClientOrigin(window);
    const auto line = [&](const char* message, POINT client, unsigned keys) {
        return ButtonLine(message, client, origin, keys);
    };
    struct Case {
        const char* name;
        const char* commands;
        std::vector<std::pair<const char*, unsigned>> expected;  // message and MK_ flags
    };
    const Case cases[] = {
        {"LClick", "LClick", {{"LBUTTONDOWN", MK_LBUTTON}, {"LBUTTONUP", 0}}},
        {"RClick", "RClick", {{"RBUTTONDOWN", MK_RBUTTON}, {"RBUTTONUP", 0}}},
        {"MClick", "MClick", {{"MBUTTONDOWN", MK_MBUTTON}, {"MBUTTONUP", 0}}},
        {"LDblClick",
         "LDblClick",
         {{"LBUTTONDOWN", MK_LBUTTON}, {"LBUTTONUP", 0}, {"LBUTTONDBLCLK", MK_LBUTTON}, {"LBUTTONUP", 0}}},
        {"RDblClick",
         "RDblClick",
         {{"RBUTTONDOWN", MK_RBUTTON}, {"RBUTTONUP", 0}, {"RBUTTONDBLCLK", MK_RBUTTON}, {"RBUTTONUP", 0}}},
        {"MDblClick",
         "MDblClick",
         {{"MBUTTONDOWN", MK_MBUTTON}, {"MBUTTONUP", 0}, {"MBUTTONDBLCLK", MK_MBUTTON}, {"MBUTTONUP", 0}}},
        {"LDown then LUp", "LDown\nLUp", {{"LBUTTONDOWN", MK_LBUTTON}, {"LBUTTONUP", 0}}},
        {"RDown then RUp", "RDown\nRUp", {{"RBUTTONDOWN", MK_RBUTTON}, {"RBUTTONUP", 0}}},
        {"MDown then MUp", "MDown\nMUp", {{"MBUTTONDOWN", MK_MBUTTON}, {"MBUTTONUP", 0}}},
        {"a click while the left button is held",
         "LDown\nRClick\nLUp",
         {{"LBUTTONDOWN", MK_LBUTTON},
          {"RBUTTONDOWN", MK_LBUTTON | MK_RBUTTON},
          {"RBUTTONUP", MK_LBUTTON},
          {"LBUTTONUP", 0}}},
    };
    // Every case clicks at a point of its own: two quick clicks at one point would make a double click.
    LONG x = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT client{x, 60};
        x += 25;
        Lines expected;
        for (const auto& [message, keys] : c.expected) expected.push_back(line(message, client, keys));
        const std::string script = "SetFocus>" + kClickWindow + "\nMouseMove>" + Text(origin.x + client.x) + "," +
                                   Text(origin.y + client.y) + "\n" + c.commands;
        EXPECT_EQ(LoggedBy(script, expected.size()), expected);
        // No button command moves the pointer.
        EXPECT_EQ(PointerText(), PointText({origin.x + client.x, origin.y + client.y}));
    }
}

TEST_F(MouseScripts, GetCursorPosWritesThePointerPosition)
{
    const TScriptCase moved{"after a move", "MouseMove>321,234\nGetCursorPos>A,B\nLet>MACRO_RESULT=%A%|%B%", {},
                            "321|234", {}};
    ExpectScriptCase(harness, moved);
    // The pointer itself is read, wherever an earlier run left it.
    ExpectScriptCase(harness, {"by an earlier run", "MouseMove>55,66", {}, "%MACRO_RESULT%", {}});
    // Every run starts by moving the pointer ten pixels and back (so that the screen saver stays off).
    // Under Wine another program may report the moved position a moment late, after the move back; Wine
    // takes the position from the display again once the pointer has been still for a tenth of a second.
    ExpectScriptCase(harness, {"read later", "Wait>0.3\nGetCursorPos>A,B\nLet>MACRO_RESULT=%A%|%B%", {}, "55|66", {}});
}

TEST_F(MouseScripts, GetCaretPosReadsTheForegroundCaretOnTheScreenOrOnTheFrame)
{
    HWND clickWindow = peer->TopWindow(kClickWindow);
    const POINT click = ClientOrigin(clickWindow);
    const POINT clickFrame = FrameOrigin(clickWindow);
    HWND childCaretWindow = peer->TopWindow(kChildCaretWindow);
    const POINT child = ClientOrigin(peer->ChildWindow(kChildCaretWindow, "caret child"));
    const POINT childFrame = FrameOrigin(childCaretWindow);
    // The peer makes its caret as its window takes the focus, a moment after it came to the front.
    const auto read = [](const std::string& window, const std::string& flag) {
        return "SetFocus>" + window + "\nWait>0.5\nGetCaretPos>X,Y," + flag + "\nLet>MACRO_RESULT=%X%|%Y%";
    };
    const auto pair = [](long x, long y) { return Text(x) + "|" + Text(y); };
    const TScriptCase cases[] = {
        {"screen", read(kClickWindow, "0"), {}, pair(click.x + kClickCaret.x, click.y + kClickCaret.y), {}},
        {"relative", read(kClickWindow, "1"), {},
         pair(click.x + kClickCaret.x - clickFrame.x, click.y + kClickCaret.y - clickFrame.y), {}},
        {"resolved flag", "Let>R=1\n" + read(kClickWindow, "%R%"), {},
         pair(click.x + kClickCaret.x - clickFrame.x, click.y + kClickCaret.y - clickFrame.y), {}},
        {"no flag", read(kClickWindow, ""), {}, pair(click.x + kClickCaret.x, click.y + kClickCaret.y), {}},
        // The caret's point is in the client area of the child that holds it.
        {"caret in a child", read(kChildCaretWindow, "0"), {}, pair(child.x + kChildCaret.x, child.y + kChildCaret.y),
         {}},
        {"caret in a child, relative", read(kChildCaretWindow, "1"), {},
         pair(child.x + kChildCaret.x - childFrame.x, child.y + kChildCaret.y - childFrame.y), {}},
        {"no caret", read(kPlainWindow, "0"), {}, "NO_CARET|NO_CARET", {}},
        {"no caret, relative", read(kPlainWindow, "1"), {}, "NO_CARET|NO_CARET", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// The script's first lines for a cursor wait: the window to the front, the pointer over its client
// area, a moment for the window to answer with its cursor.
std::string OverWindow(const TTestPeer& cursorPeer, const std::string& title)
{
    const POINT origin = ClientOrigin(cursorPeer.TopWindow(title));
    return "SetFocus>" + title + "\nMouseMove>" + Text(origin.x + 150) + "," + Text(origin.y + 120) + "\nWait>0.5\n";
}

TEST(MouseCursorScripts, WaitCursorChangedEndsTrueOnceTheCursorChanges)
{
    const TScriptHarness harness;
    TTestPeer cursorPeer({"--mouse-window", kCursorWindow, "--cursor-change-after", "2000"});
    const TScriptRun run = harness.RunScript(OverWindow(cursorPeer, kCursorWindow) +
                                             "WaitCursorChanged>30\nLet>MACRO_RESULT=%WCC_RESULT%");
    EXPECT_EQ(run.Result(), "TRUE") << run.Errors;
    // The wait ended on the change, not before it.
    EXPECT_EQ(cursorPeer.OutputLines(), Lines{"CURSOR CHANGED"});
}

TEST(MouseCursorScripts, WaitCursorChangedWithoutAChangeEndsFalseAtTheTimeOut)
{
    const TScriptHarness harness;
    TTestPeer cursorPeer({"--mouse-window", kCursorWindow});
    const std::string over = OverWindow(cursorPeer, kCursorWindow);
    const TScriptCase cases[] = {
        {"two seconds", over + "WaitCursorChanged>2\nLet>MACRO_RESULT=%WCC_RESULT%", {}, "FALSE", {}},
        {"a resolved time-out", over + "Let>T=1.5\nWaitCursorChanged>%T%\nLet>MACRO_RESULT=%WCC_RESULT%", {}, "FALSE",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(MouseCursorScripts, WaitCursorChangedWithNoTimeOutEndsOnlyOnAStop)
{
    const TScriptHarness harness;
    TTestPeer cursorPeer({"--mouse-window", kCursorWindow});
    TScriptOptions options;
    options.StopAfterMs = 4000;
    const TScriptRun run = harness.RunScript(
        OverWindow(cursorPeer, kCursorWindow) + "Let>MACRO_RESULT=waiting\nWaitCursorChanged>0\nLet>MACRO_RESULT=after",
        options);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Result(), "waiting") << run.Errors;
    EXPECT_GE(run.Elapsed, milliseconds(3500));
}

} // namespace
