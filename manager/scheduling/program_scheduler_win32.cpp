// TProgramScheduler: the tick over the table with its trigger tests, the posted runs found again by name, the catch-up and the bad-time reports.
#include "manager/scheduling/program_scheduler_win32.h"

#include "desktop/host_form.h"
#include "interpreter/date_time.h"
#include "manager/scheduling/catch_up.h"
#include "manager/scheduling/schedule_check.h"
#include "ui/application.h"

namespace {

// Drives scheduled runs from a one-second timer. Each tick reads the clock, shows it, lets the
// schedule logic pick the due macros, writes the changes to the table and posts one message per
// run to a window of its own. The run starts when that message is served, found again by name
// through a ticket, since the table may have changed in between. The timer runs only between Start
// and Stop and while no hold is open; runs start only once ConnectRuns has been called.
constexpr UINT kTickMilliseconds = 1000;

std::string TwoDigits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

} // namespace

// The window is a member made while the scheduler is still under construction, so the constructor
// only stores the reference and must not call through it.
TProgramScheduler::TRunWindow::TRunWindow(TProgramScheduler& scheduler) : scheduler_(scheduler)
{
    CreateMessageOnlyWindow("KolvexScheduler");
}

LRESULT TProgramScheduler::TRunWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_RUNMACRO) return TWindow::HandleMessage(message, wParam, lParam);
    RunGuarded("scheduled run", [&] { scheduler_.RunPosted(wParam, lParam); });
    return 0;
}

TProgramScheduler::TProgramScheduler(TMacroTable& table, TfrmDrellan& host, TSchedulerHandlers handlers)
    : table_(table), host_(host), handlers_(std::move(handlers))
{
    timer_.SetEnabled(false);
    timer_.SetInterval(kTickMilliseconds);
    timer_.OnTimer = [this] { Tick(); };
}

void TProgramScheduler::Start()
{
    started_ = true;
    ApplyTimer();
}

void TProgramScheduler::Stop()
{
    stopped_ = true;
    ApplyTimer();
}

void TProgramScheduler::Hold()
{
    // Holds are counted: after two calls of Hold, the timer stays off until the second Release.
    ++holds_;
    ApplyTimer();
}

void TProgramScheduler::Release()
{
    // A Release without a Hold is ignored; a negative count would keep the timer off, since
    // ApplyTimer asks for exactly 0.
    if (holds_ > 0) --holds_;
    ApplyTimer();
}

void TProgramScheduler::ApplyTimer() { timer_.SetEnabled(started_ && !stopped_ && holds_ == 0); }

TScheduleClock TProgramScheduler::Clock() const
{
    // One reading supplies both date and time, so they cannot fall on different sides of midnight.
    const TDateTimeParts now = host_.Now();
    TScheduleClock clock;
    clock.Today = FormatDateTime(host_.FormatSettings().ShortDateFormat, now, host_.FormatSettings());
    clock.Weekday = now.DayOfWeek + 1;
    clock.DayOfMonth = now.Day;
    clock.Hour = now.Hour;
    clock.Minute = now.Minute;
    clock.Second = now.Second;
    return clock;
}

void TProgramScheduler::Tick()
{
    const bool paused = host_.State().Paused;
    // While paused, the status shows how to resume.
    if (!paused && handlers_.ShowRunningStatus) handlers_.ShowRunningStatus();
    const TScheduleClock clock = Clock();
    ShowClock(clock);
    TTriggerTick look = triggerWatch_.BeginTick();
    // The records of one tick share the same look, captured by reference, so this function must
    // not be kept beyond Tick.
    const TTriggerCheck checkTrigger = [&look](const TSchedFields& record) {
        const TTriggerCheckResult checked = CheckTrigger(record.Trigger, record.TriggerState, look);
        TTriggerOutcome outcome;
        outcome.Fires = checked.Fired;
        // NewState stays unset when the trigger state is unchanged.
        if (checked.StateChanged) outcome.NewState = checked.State;
        return outcome;
    };
    const bool exitRequested = handlers_.ExitRequested && handlers_.ExitRequested();
    const TTickResult result =
        SchedulerTick(table_, clock, {schedulingOn_, exitRequested, paused ? 0 : table_.GetRunningMacros()}, checkTrigger);
    // The changes go in first, so that PostDueRuns looks the names up in the updated table.
    ApplyTickChanges(table_, result);
    PostDueRuns(result.DueRuns);
    if (result.CloseMainWindow && handlers_.CloseMainWindow) handlers_.CloseMainWindow();
}

void TProgramScheduler::ShowClock(const TScheduleClock& clock)
{
    if (!handlers_.ShowClock) return;
    handlers_.ShowClock(TwoDigits(clock.Hour) + ":" + TwoDigits(clock.Minute) + ":" + TwoDigits(clock.Second));
}

void TProgramScheduler::PostDueRuns(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const int32_t index = table_.FindMacro(name);
        if (index < 0) continue;
        // Tickets start at 1, so a run message with a second parameter of 0 never matches one.
        const LPARAM ticket = nextTicket_++;
        postedRuns_[ticket] = name;
        ::PostMessageA(RunWindow(), WM_RUNMACRO, static_cast<WPARAM>(index), ticket);
    }
}

void TProgramScheduler::RunPosted(WPARAM index, LPARAM ticket)
{
    // A run the tick posted goes by its name, wherever its record stands now; a message without a
    // ticket of ours names an index, checked by the run.
    const auto posted = postedRuns_.find(ticket);
    if (posted == postedRuns_.end()) {
        RunPeerMessage(index);
        return;
    }
    // The name is copied because erasing the entry destroys it. Erasing before the run means a
    // ticket is served once, even if messages are handled during the run.
    const std::string name = posted->second;
    postedRuns_.erase(posted);
    // If the macro was posted at index 4 and an earlier line was deleted since, this finds it at
    // 3; if it is gone, nothing runs.
    const int32_t now = table_.FindMacro(name);
    if (now >= 0 && runs_) runs_->RunScheduled(now);
}

void TProgramScheduler::RunPeerMessage(WPARAM index)
{
    if (runs_) runs_->RunScheduled(static_cast<int32_t>(index));
}

void TProgramScheduler::CatchUp()
{
    // LetMessagesRun serves messages in the middle of the pass; the hold keeps the timer from
    // starting a tick over the same table meanwhile.
    const TSchedulerHoldScope held(*this);
    // The clock is passed as a function, so the pass can read the present time again after a long
    // run.
    CatchUpSchedule(table_, [this] { return Clock(); }, [this](const std::string& name) {
        const bool ran = runs_ && runs_->RunCaughtUp(name);
        if (handlers_.LetMessagesRun) handlers_.LetMessagesRun();
        return ran;
    });
}

void TProgramScheduler::ReportBadTimes()
{
    // Each bad record once: the tick never reports, it only finds such a record never due.
    for (const TBadTimeRecord& bad : ListBadTimeRecords(table_)) {
        // Names are remembered for the scheduler's lifetime, so records sharing a name are
        // reported once, and a renamed bad record is reported again.
        if (!badTimesReported_.insert(bad.Name).second) continue;
        if (handlers_.ReportBadTime) handlers_.ReportBadTime(bad.Name, bad.Message);
    }
}
