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

class TfrmDrellan;

// A scheduled run of the record whose index is the first parameter.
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

class TProgramScheduler {
public:
    // `table`, `runs` and `host` (its clock and pause flag) must outlive the scheduler. The timer is
    // stopped until Start.
    TProgramScheduler(TMacroTable& table, TScheduledRuns& runs, TfrmDrellan& host, TSchedulerHandlers handlers);
    TProgramScheduler(const TProgramScheduler&) = delete;
    TProgramScheduler& operator=(const TProgramScheduler&) = delete;

    void Start();
    void Stop();
    bool TimerRunning() const { return timer_.Enabled(); }

    // The scheduling switch: the tick walks the table only while it is on.
    void SetSchedulingOn(bool on) { schedulingOn_ = on; }
    bool SchedulingOn() const { return schedulingOn_; }

    // The start-up catch-up pass, the timer stopped meanwhile.
    void CatchUp();
    // Tells of each record with a bad time not told before.
    void ReportBadTimes();
    // The run message, from the tick (its second parameter a ticket) or from another program.
    void RunPosted(WPARAM index, LPARAM ticket);

private:
    void Tick();
    TScheduleClock Clock() const;
    void ShowClock(const TScheduleClock& clock);
    void PostDueRuns(const std::vector<std::string>& names);

    TMacroTable& table_;
    TScheduledRuns& runs_;
    TfrmDrellan& host_;
    TSchedulerHandlers handlers_;
    TTimer timer_;
    bool schedulingOn_ = false;
    TSystemTriggerProbe triggerProbe_;
    TTriggerWatch triggerWatch_{triggerProbe_};
    // Runs the tick posted, by ticket (the run message's second parameter): a run goes by its name.
    std::map<LPARAM, std::string> postedRuns_;
    LPARAM nextTicket_ = 1;
    std::set<std::string> badTimesReported_;
};
