// Whole runs of the clipboard commands through runscript.exe, against the clipboard as the test reads and writes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/date_time.h"
#include "desktop/host_form.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/application.h"
#include "ui/handles.h"


namespace {


using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Runs clipboard scripts in a separate process while this process, or a peer started with
// --hold-clipboard, sets up the state they meet. The clipboard is shared by the whole desktop, so
// the helpers retry when opening it and close it again before a script runs. Tests with a peer
// first need the peer to hold the clipboard, then compare the script's result and its time with
// the length of that hold.
milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// ---- The clipboard as the test sees it ----

// A hidden window of the test's own that can own the clipboard.
TWindowHandle CreateClipboardOwner()
{
    return TWindowHandle(::CreateWindowExA(0, "STATIC", "clipboard owner", 0, 0, 0, 0, 0, nullptr, nullptr,
                                           ::GetModuleHandleA(nullptr), nullptr));
}

// Opens the clipboard, trying for a while: another program may hold it for a moment.
bool OpenClipboardPatiently(HWND owner)
{
    // 200 attempts with 10 ms between them give up after about two seconds, which is shorter than
    // the holds the peers are asked for.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(10);
    }
    return false;
}

// Returns void because the ASSERT macros need it; a failed one leaves only this helper, and the
// calling test goes on.
void SetClipboardTextFromTest(const std::string& text)
{
    // EmptyClipboard makes the window that opened the clipboard its owner, and SetClipboardData
    // fails when there is none, so a null window will not do here.
    const TWindowHandle owner = CreateClipboardOwner();
    ASSERT_TRUE(OpenClipboardPatiently(owner.Get()));
    ::EmptyClipboard();
    // SetClipboardData takes only movable global memory. The extra byte is for the terminating
    // zero that CF_TEXT needs.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(memory, nullptr);
    std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory);
    // On success the system owns the memory and it must not be freed here; only a refused block
    // still belongs to this function.
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

// Gives nullopt both when the clipboard cannot be opened and when it holds no text. An empty
// string means that there was text of length zero.
std::optional<std::string> ClipboardTextFromTest()
{
    if (!OpenClipboardPatiently(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (HGLOBAL memory = ::GetClipboardData(CF_TEXT)) {
        // The block may be larger than the text, so the length is searched for within GlobalSize
        // and never past the block.
        if (const char* data = static_cast<const char*>(::GlobalLock(memory))) {
            text = std::string(data, ::strnlen(data, ::GlobalSize(memory)));
            ::GlobalUnlock(memory);
        }
    }
    ::CloseClipboard();
    return text;
}

// Only watches and does not open the clipboard, so the waiting itself cannot get in the way of the
// holder.
bool WaitUntilClipboardIsFree(milliseconds timeout)
{
    const auto start = Clock::now();
    while (::GetOpenClipboardWindow() != nullptr) {
        if (Since(start) > timeout) return false;
        ::Sleep(10);
    }
    return true;
}

// ---- The clipboard ----

TEST(ClipboardScripts, PutAndGetTheClipboardsText)
{
    const TScriptHarness harness;
    const TScriptRun roundTrip =
        harness.RunScript("Let>X=world\nPutClipBoard>hello %X%\nGetClipBoard>R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(roundTrip.Result(), "hello world") << roundTrip.Errors;
    EXPECT_TRUE(roundTrip.Boxes.empty());

    // Text put by another program reaches the script, and the script's text reaches it.
    SetClipboardTextFromTest("from the test");
    // The script reads before it puts, so one run checks both directions. The text must outlive
    // the script's process to be found afterwards.
    const TScriptRun crossing = harness.RunScript("GetClipBoard>R\nLet>MACRO_RESULT=%R%\nPutClipBoard>from the script");
    EXPECT_EQ(crossing.Result(), "from the test") << crossing.Errors;
    EXPECT_EQ(ClipboardTextFromTest(), "from the script");
}

TEST(ClipboardScripts, GetClipBoardWithoutTextLeavesTheVariable)
{
    {
        // The owner goes before the run: an owner that lets no messages run would keep others waiting.
        const TWindowHandle owner = CreateClipboardOwner();
        ASSERT_TRUE(OpenClipboardPatiently(owner.Get()));
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    const TScriptHarness harness;
    // R gets a value first, which tells a variable left alone from one set to an empty text.
    const TScriptRun run = harness.RunScript("Let>R=kept\nGetClipBoard>R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "kept") << run.Errors;
}

TEST(ClipboardScripts, PutClipBoardWhileAnotherWindowHoldsTheClipboardDoesNothing)
{
    SetClipboardTextFromTest("before");
    const TScriptHarness harness;
    {
        TTestPeer peer({"--hold-clipboard", "4000"});
        // The test means something only if the peer already holds the clipboard when the script
        // starts.
        ASSERT_NE(::GetOpenClipboardWindow(), nullptr);
        const TScriptRun run = harness.RunScript("PutClipBoard>new text\nLet>MACRO_RESULT=done");
        EXPECT_EQ(run.Result(), "done") << run.Errors;
        // Reading has to wait for the end of the 4000 ms hold, since opening the clipboard gives
        // up sooner. It also shows that the new text did not arrive late.
        EXPECT_TRUE(WaitUntilClipboardIsFree(milliseconds(20000)));
    }
    EXPECT_EQ(ClipboardTextFromTest(), "before");
}

TEST(ClipboardScripts, WaitClipBoardWaitsWhileAnotherWindowHoldsTheClipboard)
{
    const TScriptHarness harness;
    constexpr int kHoldMs = 3000;
    TTestPeer peer({"--hold-clipboard", std::to_string(kHoldMs)});
    // Taken once the peer is up, so the hold may have begun a little earlier; the lower bound of
    // 3000 - 500 = 2500 ms allows for that.
    const auto heldSince = Clock::now();
    const TScriptRun run = harness.RunScript("WaitClipBoard>\nLet>MACRO_RESULT=free");
    const milliseconds waited = Since(heldSince);
    EXPECT_EQ(run.Result(), "free") << run.Errors;
    EXPECT_GE(waited, milliseconds(kHoldMs - 500));
    EXPECT_LT(waited, milliseconds(kHoldMs + 15000));
}

TEST(ClipboardScripts, AStopEndsWaitClipBoard)
{
    const TScriptHarness harness;
    TTestPeer peer({"--hold-clipboard", "30000"});
    TScriptOptions options;
    options.StopAfterMs = 700;
    const TScriptRun run = harness.RunScript("WaitClipBoard>\nLet>MACRO_RESULT=after the wait", options);
    EXPECT_FALSE(run.TimedOut);
    // An unset variable reads as its own name between percent signs, so this result shows that the
    // Let line after the wait did not run.
    EXPECT_EQ(run.Result(), "%MACRO_RESULT%") << run.Errors;
    EXPECT_GE(run.Elapsed, milliseconds(600));
    // Well below the 30000 ms hold, so the wait ended by the stop and not because the clipboard
    // became free.
    EXPECT_LT(run.Elapsed, milliseconds(20000));
}

} // namespace
