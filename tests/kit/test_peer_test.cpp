// Tests of the test peer testwin.exe through TTestPeer: its windows, the edit's key recording, the held clipboard, and its end.
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/test_peer.h"

namespace {

using std::chrono::milliseconds;

// Titles no other window of the desktop has.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// An invalid window gives an empty string, which matches no expected class.
std::string ClassNameOf(HWND window)
{
    char buffer[256];
    const int length = ::GetClassNameA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

// Tests the condition before the deadline, so it is evaluated at least once, then about every 10
// ms.
bool WaitUntil(const auto& condition, milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::Sleep(10);
    }
    return true;
}

INPUT KeyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // Filled in because the edit's recording prints the scan code that arrives with the key
    // message.
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

TEST(TestPeer, CreatesEachKindOfWindowWithItsClass)
{
    const std::string visible = Unique("Peer Visible");
    const std::string hidden = Unique("Peer Hidden");
    const std::string minimized = Unique("Peer Minimized");
    // Each --class serves only the next window: KolvexOtherClass goes to the hidden one, and the
    // minimized one falls back to the default. The grandchild lands in "Peer Child", the last
    // child created before it.
    const TTestPeer peer({"--window", visible, "--child", "Peer Child", "--grandchild", "Peer Grandchild",
                          "--hidden-child", "Peer Hidden Child", "--class", "KolvexOtherClass", "--hidden", hidden,
                          "--minimized", minimized, "--class", "KolvexChildClass", "--child", "Peer Classed Child"});
    struct TExpected {
        HWND Window;
        bool Visible;
        bool Iconic;
        std::string ClassName;
    };
    // A minimized window still counts as visible, and so does the child inside it.
    const TExpected expected[] = {
        {peer.TopWindow(visible), true, false, "KolvexTestWindow"},
        {peer.ChildWindow(visible, "Peer Child"), true, false, "Static"},
        {peer.ChildWindow(visible, "Peer Grandchild"), true, false, "Static"},
        {peer.ChildWindow(visible, "Peer Hidden Child"), false, false, "Static"},
        {peer.TopWindow(hidden), false, false, "KolvexOtherClass"},
        {peer.TopWindow(minimized), true, true, "KolvexTestWindow"},
        {peer.ChildWindow(minimized, "Peer Classed Child"), true, false, "KolvexChildClass"},
    };
    for (const TExpected& window : expected) {
        SCOPED_TRACE(window.ClassName);
        // Stops here on a missing window, since the checks below mean nothing for a null handle.
        ASSERT_NE(window.Window, nullptr);
        EXPECT_EQ(::IsWindowVisible(window.Window) != FALSE, window.Visible);
        EXPECT_EQ(::IsIconic(window.Window) != FALSE, window.Iconic);
        EXPECT_TRUE(ClassNameOf(window.Window) == window.ClassName ||
                    (window.ClassName == "Static" && ClassNameOf(window.Window) == "STATIC"))
            << ClassNameOf(window.Window);
    }
    // ChildWindow searches at any depth, so only the parent shows that the grandchild is really
    // nested.
    EXPECT_EQ(::GetParent(peer.ChildWindow(visible, "Peer Grandchild")), peer.ChildWindow(visible, "Peer Child"));
}

TEST(TestPeer, EditRecordsTheKeyAndCharacterMessagesItReceives)
{
    const std::string title = Unique("Peer Edit");
    const TTestPeer peer({"--window", title, "--edit"});
    HWND window = peer.TopWindow(title);
    ASSERT_NE(window, nullptr);
    // SendInput feeds the window that has the keyboard focus, so without the foreground the keys
    // would go elsewhere.
    if (!WaitUntil([&] { return ::GetForegroundWindow() == window; }, milliseconds(3000)))
        GTEST_SKIP() << "the display gave the peer no foreground";

    INPUT keys[] = {KeyInput('A', false), KeyInput('A', true)};
    ASSERT_EQ(::SendInput(2, keys, sizeof(INPUT)), 2u);
    // One key press gives three lines: the key down, the character that TranslateMessage makes of
    // it, and the key up.
    ASSERT_TRUE(peer.WaitForLines(3)) << peer.Output();
    // Worked out at run time, as the peer's scan code comes from the same mapping in KeyInput.
    const std::string scan = [] {
        char text[8];
        std::snprintf(text, sizeof(text), "0x%02X", ::MapVirtualKeyA('A', MAPVK_VK_TO_VSC));
        return std::string(text);
    }();
    // The character is a small 'a' (0x61) because no Shift is down. On the key up, bits 30 (was
    // down) and 31 (being released) of lParam are set, which in the top byte are 0x40 + 0x80 =
    // 0xC0.
    const std::vector<std::string> expected = {
        "KEYDOWN vk=0x41 scan=" + scan + " flags=0x00",
        "CHAR code=0x61",
        "KEYUP vk=0x41 scan=" + scan + " flags=0xC0",
    };
    EXPECT_EQ(peer.OutputLines(), expected);
}

TEST(TestPeer, HoldsTheClipboardOpenForTheTimeGiven)
{
    const TTestPeer peer({"--hold-clipboard", "1500"});
    // The peer sets its timer before it says READY and then sleeps 150 ms for the display, so less
    // than the full 1500 ms remains from here. The lower bound of 1000 ms below allows for that.
    const auto readyAt = std::chrono::steady_clock::now();
    HWND holder = ::GetOpenClipboardWindow();
    EXPECT_NE(holder, nullptr);
    DWORD holderProcess = 0;
    ::GetWindowThreadProcessId(holder, &holderProcess);
    EXPECT_EQ(holderProcess, peer.ProcessId());
    // OpenClipboard fails while a window of another process has the clipboard open.
    EXPECT_FALSE(::OpenClipboard(nullptr));
    ASSERT_TRUE(WaitUntil([] { return ::GetOpenClipboardWindow() == nullptr; }, milliseconds(10000)));
    EXPECT_GE(std::chrono::steady_clock::now() - readyAt, milliseconds(1000));
    // The end of the hold closes the clipboard but not the peer.
    EXPECT_TRUE(peer.Running());
}

TEST(TestPeer, EndsAfterItsTimeOrWhenOneOfItsWindowsIsClosed)
{
    const TTestPeer timed({"--window", Unique("Peer Timed"), "--quit-after", "300"});
    const std::string closedTitle = Unique("Peer Closed");
    // This peer keeps the default --quit-after of 600000 ms, so an end within the 10 seconds below
    // comes from WM_CLOSE. Closing the hidden window is enough, although the other one stays open.
    const TTestPeer closed({"--window", Unique("Peer Other"), "--hidden", closedTitle});
    ::PostMessageA(closed.TopWindow(closedTitle), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !timed.Running(); }, milliseconds(10000)));
    EXPECT_TRUE(WaitUntil([&] { return !closed.Running(); }, milliseconds(10000)));
}

TEST(TestPeer, RefusesOptionsItCannotFollow)
{
    // TTestPeer appends "--out" and a file name to each of these. A lone "--window" therefore
    // takes "--out" as its title, and the file name left over is refused as an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {"--child", "no parent"},
        {"--window", "w", "--grandchild", "no child"},
        {"--edit"},
        {"--window"},
        {"--unknown", "x"},
    };
    for (const std::vector<std::string>& options : refused) {
        SCOPED_TRACE(options.front());
        // The refused peer prints its usage and exits, which ends its output, so the constructor
        // throws without waiting out the 10 seconds.
        EXPECT_THROW(TTestPeer peer(options, milliseconds(10000)), std::runtime_error);
    }
}

} // namespace
