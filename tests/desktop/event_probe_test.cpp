// Tests of the host form's event probe on the windows of the test peer: one poll's windows, the count of window changes, the program's own windows, the layout's keys and the file search.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/event_probe.h"
#include "desktop/host_form.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_dialogs.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/test_peer.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

intptr_t Handle(HWND window) { return reinterpret_cast<intptr_t>(window); }

const std::string kWindow = Unique("Kvx Probe Window");
const std::string kChild = Unique("Kvx Probe Child");

class EventProbeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--window", kWindow, "--child", kChild}); }
    static void TearDownTestSuite() { peer.reset(); }

    static inline std::unique_ptr<TTestPeer> peer;
    TApplication application{"Kolvex", "kolvex.exe -NOSYSTRAY"};
    TfrmDrellan host{application};
    TEventProbe& probe = *host.EventProbe();
};

TEST_F(EventProbeTest, TheWindowsOfAPollAreSearchedByTheTitleRulesWithTheHostsExclusions)
{
    HWND window = peer->TopWindow(kWindow);
    HWND child = peer->ChildWindow(kWindow, kChild);
    ASSERT_TRUE(window && child);
    struct Case {
        std::string Title;
        int32_t Mode;
        bool Matched;
        HWND Window;
    };
    const Case cases[] = {
        {kWindow, 0, true, window},
        {Unique("kvx probe WINDOW"), 0, true, window},  // the exact test; the window by the title as written
        {Unique("probe child") + "*", 0, false, nullptr},
        {Unique("probe child") + "*", 1, true, child},
        {Unique("Kvx Probe Missing"), 1, false, nullptr},
    };
    const std::unique_ptr<TEventWindows> windows = probe.TakeWindows(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title + " in mode " + std::to_string(c.Mode));
        const TEventWindowMatch match = windows->Match(c.Title, c.Mode);
        EXPECT_EQ(match.Matched, c.Matched);
        EXPECT_EQ(match.Window, Handle(c.Window));
    }

    host.ExcludeOwnWindows = true;
    host.ExcludedWnd1 = window;
    const std::unique_ptr<TEventWindows> excluding = probe.TakeWindows(1);
    EXPECT_FALSE(excluding->Match(Unique("probe child") + "*", 1).Matched);
    EXPECT_TRUE(excluding->Match(kWindow, 1).Matched);
}

// Waits for the count to move from `before`, as the watch's thread takes the system's report in its own time.
bool CountMoves(TEventProbe& probe, uint64_t before)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (probe.WindowChangeCount() == before && std::chrono::steady_clock::now() < deadline) ::Sleep(1);
    return probe.WindowChangeCount() != before;
}

// Only windows made are reported under Wine, so that is what is shown here: by another program and
// by the program itself. The exclusions move the count at once.
TEST_F(EventProbeTest, TheCountOfWindowChangesMovesWhenAWindowIsMadeOrTheExclusionsChange)
{
    uint64_t before = probe.WindowChangeCount();
    const TTestPeer other({"--window", Unique("Kvx Probe Another")});
    EXPECT_TRUE(CountMoves(probe, before)) << "a window of another program";

    // Under Wine a thread reports the windows it makes only once it has received a message after the
    // hook was set: that renews what the thread knows of the hooks.
    MSG message;
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_USER, 0, 0);
    ::PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE);
    before = probe.WindowChangeCount();
    const TWindowHandle own(::CreateWindowExA(0, "STATIC", "Kvx Probe Own", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                              nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(own);
    EXPECT_TRUE(CountMoves(probe, before)) << "a window of the program";

    before = probe.WindowChangeCount();
    host.ExcludeOwnWindows = true;
    EXPECT_NE(probe.WindowChangeCount(), before) << "the exclusions on";
    host.ExcludedWnd1 = own.Get();
    EXPECT_NE(probe.WindowChangeCount(), before) << "another window left out";
}

TEST_F(EventProbeTest, OnlyTheProgramsOwnWindowsBelongToItsProcess)
{
    HWND window = peer->TopWindow(kWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(probe.IsOwnProcessWindow(Handle(host.HostWindow())));
    EXPECT_FALSE(probe.IsOwnProcessWindow(Handle(window)));
    EXPECT_FALSE(probe.IsOwnProcessWindow(0));
    EXPECT_EQ(WindowProcessId(Handle(window)), peer->ProcessId());
    EXPECT_EQ(WindowProcessId(0), 0u);
}

TEST_F(EventProbeTest, KeysOfCharactersComeWithoutTheirShiftState)
{
    const std::pair<char, int32_t> cases[] = {{'a', 'A'}, {'A', 'A'}, {'1', '1'}, {'!', '1'}, {' ', VK_SPACE}};
    for (const auto& [character, key] : cases) EXPECT_EQ(probe.KeyOfCharacter(character), key) << character;
    EXPECT_FALSE(probe.KeyIsDown(VK_F24));
}

TEST_F(EventProbeTest, FilesAndMasksAreFoundByTheFileSearch)
{
    const ScratchFolder folder;
    const std::string file = folder.Write("flag.txt", "x");
    EXPECT_TRUE(probe.FileOrMaskExists(file));
    EXPECT_TRUE(probe.FileOrMaskExists(folder.File("*.txt")));
    EXPECT_FALSE(probe.FileOrMaskExists(folder.File("*.none")));
    EXPECT_FALSE(probe.FileOrMaskExists(folder.File("gone.txt")));
}

TEST_F(EventProbeTest, DialogActionIsThatOfTheRunsDialogOfTheName)
{
    TRunArguments arguments;
    TRunContext ctx(host, arguments);
    EXPECT_EQ(probe.DialogAction(ctx, "Dlg"), std::nullopt);
    FakeDialogLog log;
    auto state = std::make_shared<FakeDialogState>();
    state->name = "Dlg";
    ctx.Dialogs.Dialogs.push_back(std::make_unique<FakeScriptDialog>(log, state));
    ctx.Dialogs.Dialogs.back()->ActionText = "5";
    EXPECT_EQ(probe.DialogAction(ctx, "dLG"), "5");
    EXPECT_EQ(probe.DialogAction(ctx, "Dlg2"), std::nullopt);
}

} // namespace
