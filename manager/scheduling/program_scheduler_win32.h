// TProgramScheduler: the running program's scheduler: the timer that ticks once a second over the macro table, the due runs it posts, the start-up catch-up, the trigger watch and the reports of bad times.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "manager/library/macro_table.h"
#include "manager/scheduling/schedule_due.h"
#include "manager/scheduling/scheduled_runs.h"
#include "manager/scheduling/system_trigger_probe.h"
#include "manager/scheduling/trigger_check.h"
#include "ui/timer.h"
#include "ui/window.h"

class TfrmDrellan;

// A scheduled run of the record whose index is the first parameter. The scheduler posts it to a
// window of its own; other programs post it to the main window.
inline constexpr UINT WM_RUNMACRO = WM_APP + 200;

// What the scheduler shows and asks of the program around it.
struct TSchedulerHandlers {
    // Once a second, unless the runs are paused: the running macros shown.
    std::function<void()> ShowRunningStatus;
    // Once a second: the time of day, "hh:mm:ss".
    std::function<void(const std::string& time)> ShowClock;
    // A close that waits for the runs to end: whether one was asked for, and the close once none runs.
    std::function<bool()> ExitRequested;
    std::function<void()> CloseMainWindow;
    // A record whose times are no numbers, told once per record.
    std::function<void(const std::string& name, const std::string& message)> ReportBadTime;
    // Lets pending messages run (between the records of the catch-up).
    std::function<void()> LetMessagesRun;
};

class TProgramScheduler final : public TSchedulerPause {
public:
    // `table` and `host` (its clock and pause flag) must outlive the scheduler. The timer is stopped
    // until Start; nothing runs until ConnectRuns.
    TProgramScheduler(TMacroTable& table, TfrmDrellan& host, TSchedulerHandlers handlers);
    TProgramScheduler(const TProgramScheduler&) = delete;
    TProgramScheduler& operator=(const TProgramScheduler&) = delete;

    // The runs, made after the scheduler (their prompts hold it); they must outlive it.
    void ConnectRuns(TScheduledRuns& runs) { runs_ = &runs; }

    void Start();
    // For good: neither Start nor the end of a hold turns the timer on again (the exit, a process
    // that serves a run request).
    void Stop();
    void Hold() override;
    void Release() override;
    bool TimerRunning() const { return timer_.Enabled(); }

    // The scheduling switch: the tick walks the table only while it is on.
    void SetSchedulingOn(bool on) { schedulingOn_ = on; }
    bool SchedulingOn() const { return schedulingOn_; }

    // The start-up catch-up pass, the timer stopped meanwhile.
    void CatchUp();
    // Tells of each record with a bad time not told before.
    void ReportBadTimes();
    // The run message another program posted to the main window: the record at the index.
    void RunPeerMessage(WPARAM index);
    // The window the tick posts its runs to: its messages are served by any message loop, a modal
    // loop of the system's (menus, dialogs, moving a window) as well as the program's.
    HWND RunWindow() const { return runWindow_.Handle(); }

private:
    class TRunWindow final : public TWindow {
    public:
        explicit TRunWindow(TProgramScheduler& scheduler);

    protected:
        LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        TProgramScheduler& scheduler_;
    };

    void ApplyTimer();
    void RunPosted(WPARAM index, LPARAM ticket);
    void Tick();
    TScheduleClock Clock() const;
    void ShowClock(const TScheduleClock& clock);
    void PostDueRuns(const std::vector<std::string>& names);

    TMacroTable& table_;
    TScheduledRuns* runs_ = nullptr;
    TfrmDrellan& host_;
    TSchedulerHandlers handlers_;
    TTimer timer_;
    TRunWindow runWindow_{*this};
    bool started_ = false;
    bool stopped_ = false;
    int holds_ = 0;
    bool schedulingOn_ = false;
    TSystemTriggerProbe triggerProbe_;
    TTriggerWatch triggerWatch_{triggerProbe_};
    // Runs the tick posted, by ticket (the run message's second parameter): a run goes by its name.
    std::map<LPARAM, std::string> postedRuns_;
    LPARAM nextTicket_ = 1;
    std::set<std::string> badTimesReported_;
};
