// Tests of the running program's scheduler on real windows: the timer held by prompts and stopped for good, and due runs served by any message loop.
#include <chrono>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "manager/scheduling/program_scheduler_win32.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

using TWindowHandle = TUniqueHandle<TWindowHandleTraits>;

struct FakeRuns final : TScheduledRuns {
    std::vector<int32_t> scheduled;
    void RunScheduled(int32_t index) override { scheduled.push_back(index); }
    bool RunCaughtUp(const std::string&) override { return false; }
};

class ProgramSchedulerTest : public testing::Test {
protected:
    ProgramSchedulerTest() { scheduler.ConnectRuns(runs); }

    TApplication application{"Kolvex", "kolvex.exe -NOSYSTRAY"};
    TfrmDrellan host{application};
    TMacroTable table;
    FakeRuns runs;
    TProgramScheduler scheduler{table, host, {}};
};

TEST_F(ProgramSchedulerTest, PromptsHoldTheTimerAndAStopIsForGood)
{
    EXPECT_FALSE(scheduler.TimerRunning());
    scheduler.Start();
    EXPECT_TRUE(scheduler.TimerRunning());
    // A prompt opened while another one is open: the timer runs again only when both are closed.
    scheduler.Hold();
    scheduler.Hold();
    scheduler.Release();
    EXPECT_FALSE(scheduler.TimerRunning());
    scheduler.Release();
    EXPECT_TRUE(scheduler.TimerRunning());
    // A process serving a run request stops it; a prompt of its run does not start it again.
    scheduler.Stop();
    scheduler.Hold();
    scheduler.Release();
    EXPECT_FALSE(scheduler.TimerRunning());
    scheduler.Start();
    EXPECT_FALSE(scheduler.TimerRunning());
}

// A loop of the system's own (a menu, a dialog, a window moved) knows nothing of the program's
// message hook: the due run must reach the scheduler all the same.
TEST_F(ProgramSchedulerTest, ADueRunIsServedByAMessageLoopOtherThanTheProgramsOwn)
{
    const TWindowHandle watched(::CreateWindowExA(0, "STATIC", "Kolvex scheduler test window", WS_OVERLAPPED, 0, 0,
                                                  50, 50, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(watched);
    // Due by its trigger, on the first tick: the window is there and the state says it was not.
    table.AppendRecord({.Name = "Watcher", .Hour = "00", .Minute = "00", .Repeat = "0", .DayOfMonth = "0",
                        .EncryptionMode = "0", .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H",
                        .QuickLaunch = "N", .ScheduleEnabled = "1", .RunState = "I", .RepeatUntilHour = "nn",
                        .RepeatUntilMinute = "nn", .StartHour = "00", .StartMinute = "00",
                        .Trigger = "Kolvex scheduler test window"});
    scheduler.SetSchedulingOn(true);
    scheduler.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (runs.scheduled.empty() && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        if (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(runs.scheduled, std::vector<int32_t>{0});
}

} // namespace
