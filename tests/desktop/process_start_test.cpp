// The waits for a started program: a posted message reaches them, the host form's RunAndWait outside a run, a stop during it.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "desktop/process_start.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/child_program.h"
#include "ui/timer.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

constexpr UINT kStopMessage = WM_APP + 14;

// Hooks that end the wait once a posted kStopMessage reaches the thread's queue, as the stop key's hot key does.
struct TPostedStop {
    bool Seen = false;
    TWaitHooks Hooks()
    {
        return {[this] {
                    MSG message;
                    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                        if (message.message == kStopMessage) Seen = true;
                },
                [this] { return Seen; }};
    }
};

TEST(ProcessWaits, APostedMessageEndsTheWaitWhileTheProgramRuns)
{
    using Wait = bool (*)(HANDLE, const TWaitHooks&);
    struct Case {
        const char* name;
        Wait wait;
        const char* child;
    };
    // Its window comes only after the sleep: the child is not ready while the test waits.
    const Case cases[] = {{"until it ends", WaitForProcess, "--sleep 20000"},
                          {"until it is ready", WaitForProcessReady, "--sleep 20000 --window never"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChildProcess child = StartChildProgram(c.child);
        ASSERT_TRUE(child.Running());
        const DWORD thread = ::GetCurrentThreadId();
        // The queue exists before the other thread posts to it.
        MSG none;
        ::PeekMessageA(&none, nullptr, 0, 0, PM_NOREMOVE);
        std::thread poster([thread] {
            ::Sleep(500);
            ::PostThreadMessageA(thread, kStopMessage, 0, 0);
        });
        TPostedStop stop;
        const auto start = Clock::now();
        const bool done = c.wait(child.Handle(), stop.Hooks());
        const milliseconds waited = Since(start);
        poster.join();
        EXPECT_FALSE(done);
        EXPECT_TRUE(stop.Seen);
        EXPECT_LT(waited, milliseconds(5000));
        EXPECT_TRUE(child.Running());
    }
}

TEST(ProcessWaits, TheWaitsEndWithTheProgram)
{
    const TWaitHooks never{[] {}, [] { return false; }};
    TChildProcess ended = StartChildProgram("--sleep 300 --exit 9");
    EXPECT_TRUE(WaitForProcess(ended.Handle(), never));
    EXPECT_EQ(ended.ExitCode(), 9u);
    // A program without a window is ready when it ends.
    TChildProcess ready = StartChildProgram("--sleep 300 --exit 8");
    EXPECT_TRUE(WaitForProcessReady(ready.Handle(), never));
    EXPECT_TRUE(ready.WaitForEnd(milliseconds(0)));
}

// The program's host form as start-up wires it, whose stop flag stands set between runs.
class HostRunAndWait : public ::testing::Test {
protected:
    TKolvexProgram program{"kolvex.exe -NOSYSTRAY"};
    TfrmDrellan& host = program.HostForm();
    const ScratchFolder folder;
};

TEST_F(HostRunAndWait, OutsideARunTheStandingStopDoesNotEndTheWait)
{
    ASSERT_TRUE(host.State().StopRequested);
    const auto start = Clock::now();
    EXPECT_EQ(host.RunAndWait(ChildCommandLine("--sleep 1000 --exit 6"), SW_SHOWNORMAL, false), 6);
    EXPECT_GE(Since(start), milliseconds(1000));
}

TEST_F(HostRunAndWait, AStopRequestedDuringTheWaitEndsIt)
{
    for (const bool waitForInput : {false, true}) {
        SCOPED_TRACE(waitForInput ? "until ready" : "until the end");
        const std::string report = folder.File(waitForInput ? "ready.txt" : "end.txt");
        TTimer stopTimer;
        stopTimer.OnTimer = [&] {
            stopTimer.SetEnabled(false);
            host.StopMacro();
        };
        stopTimer.SetInterval(1000);
        stopTimer.SetEnabled(true);
        const auto start = Clock::now();
        const int32_t result = host.RunAndWait(
            ChildCommandLine("--report " + QuotedArgument(report) + " --sleep 60000 --window never"), SW_SHOWNORMAL,
            waitForInput);
        const milliseconds waited = Since(start);
        const std::optional<TChildReport> started = WaitForChildReport(report);
        ASSERT_TRUE(started);
        TChildProcess child(started->ProcessId);
        EXPECT_EQ(result, kStillActive);
        EXPECT_GE(waited, milliseconds(900));
        EXPECT_LT(waited, milliseconds(10000));
        EXPECT_TRUE(child.Running());
    }
}

} // namespace
