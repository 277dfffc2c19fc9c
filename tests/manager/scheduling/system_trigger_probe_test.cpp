// Tests of the trigger tests over the real system: a window of the test that appears and goes, a file that appears in a scratch folder.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/scheduling/system_trigger_probe.h"
#include "manager/scheduling/trigger_check.h"
#include "tests/kit/scratch_folder.h"
#include "ui/handles.h"

namespace {

using TWindowHandle = TUniqueHandle<TWindowHandleTraits>;

constexpr char kTitle[] = "Kolvex trigger probe window";

TWindowHandle CreateTestWindow()
{
    return TWindowHandle(::CreateWindowExA(0, "STATIC", kTitle, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                                           nullptr, ::GetModuleHandleA(nullptr), nullptr));
}

// One tick of the real system for a trigger, its new state kept.
struct TTriggerRun {
    TSystemTriggerProbe probe;
    TTriggerWatch watch{probe};
    std::string state = "H";

    bool Tick(const std::string& trigger)
    {
        TTriggerTick tick = watch.BeginTick();
        const TTriggerCheckResult outcome = CheckTrigger(trigger, state, tick);
        state = outcome.State;
        return outcome.Fired;
    }
};

TEST(SystemTriggerProbe, AWindowThatAppearsAndGoes)
{
    TTriggerRun opened;
    TTriggerRun visibleClosed;
    const std::string openedTrigger = "Kolvex trigger probe*";
    const std::string visibleClosedTrigger = std::string("00\xA4") + kTitle;
    EXPECT_FALSE(opened.Tick(openedTrigger));
    EXPECT_FALSE(visibleClosed.Tick(visibleClosedTrigger));

    TWindowHandle window = CreateTestWindow();
    ASSERT_TRUE(window);
    TSystemTriggerProbe probe;
    EXPECT_TRUE(probe.LookAtWindows()->HasWindow(kTitle, false));
    EXPECT_FALSE(probe.LookAtWindows()->HasWindow(kTitle, true));
    EXPECT_TRUE(opened.Tick(openedTrigger));
    EXPECT_FALSE(opened.Tick(openedTrigger));

    ::ShowWindow(window.Get(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(probe.LookAtWindows()->HasWindow(kTitle, true));
    EXPECT_FALSE(visibleClosed.Tick(visibleClosedTrigger));
    EXPECT_EQ(visibleClosed.state, "V");

    window.Reset();
    EXPECT_FALSE(probe.LookAtWindows()->HasWindow(kTitle, false));
    EXPECT_TRUE(visibleClosed.Tick(visibleClosedTrigger));
    EXPECT_FALSE(opened.Tick(openedTrigger));
    EXPECT_EQ(opened.state, "H");
}

// The visible mode of the window search takes in the visible descendants of windows; the plain
// triggers see the top-level windows alone.
TEST(SystemTriggerProbe, VisibleWindowTriggersSeeVisibleChildWindows)
{
    TWindowHandle parent = CreateTestWindow();
    ASSERT_TRUE(parent);
    const HWND child = ::CreateWindowExA(0, "STATIC", "Kolvex probe child pane", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                         parent.Get(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    TSystemTriggerProbe probe;
    EXPECT_FALSE(probe.LookAtWindows()->HasWindow("probe child*", true)) << "its parent is hidden";
    ::ShowWindow(parent.Get(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(probe.LookAtWindows()->HasWindow("probe child*", true));
    EXPECT_FALSE(probe.LookAtWindows()->HasWindow("probe child*", false));

    TTriggerRun visibleOpened;
    EXPECT_TRUE(visibleOpened.Tick("\xA4\xA4\xA4" "child pane*"));
    ::ShowWindow(child, SW_HIDE);
    EXPECT_FALSE(probe.LookAtWindows()->HasWindow("probe child*", true));
}

TEST(SystemTriggerProbe, AFileThatAppearsInAFolder)
{
    const ScratchFolder scratch;
    ::CreateDirectoryA(scratch.File("sub").c_str(), nullptr);
    scratch.Write("hidden.txt", "h");
    ::SetFileAttributesA(scratch.File("hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    TSystemTriggerProbe probe;
    const TFolderCount before = probe.CountFiles(scratch.Path() + "\\");
    EXPECT_TRUE(before.Answered);
    EXPECT_EQ(before.Files, 1);  // the hidden file; neither the sub-folder nor "." and ".."
    const TFolderCount missing = probe.CountFiles(scratch.File("none") + "\\");
    EXPECT_TRUE(missing.Answered);
    EXPECT_EQ(missing.Files, 0);
    EXPECT_EQ(probe.PathKind(scratch.Path()), TPathKind::Folder);
    EXPECT_EQ(probe.PathKind(scratch.File("new.txt")), TPathKind::Missing);

    TTriggerRun added;
    TTriggerRun exists;
    const std::string addedTrigger = "22\xA4" + scratch.Path();  // no trailing backslash: the tick adds it
    const std::string existsTrigger = "10\xA4" + scratch.File("new.txt");
    EXPECT_FALSE(added.Tick(addedTrigger));
    EXPECT_EQ(added.state, "1");
    EXPECT_FALSE(exists.Tick(existsTrigger));

    scratch.Write("new.txt", "n");
    EXPECT_TRUE(added.Tick(addedTrigger));
    EXPECT_EQ(added.state, "2");
    EXPECT_TRUE(exists.Tick(existsTrigger));
    EXPECT_FALSE(added.Tick(addedTrigger));
    EXPECT_FALSE(exists.Tick(existsTrigger));
    // An answer from the local disk is quick: nothing is held back.
    EXPECT_EQ(added.watch.BackOff().PauseOf(scratch.Path()), 0);
}

} // namespace
