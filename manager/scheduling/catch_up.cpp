// The start-up catch-up pass: idle records, advanced repeat times and the recovery modes.
#include "manager/scheduling/catch_up.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "interpreter/number_text.h"
#include "manager/scheduling/repeat_time.h"
#include "manager/scheduling/schedule_check.h"

namespace {

constexpr std::string_view kNoUntilHour = "nn";
constexpr std::string_view kScheduleOn = "1";
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kMinutesPerDay = 24 * kMinutesPerHour;

// Holds back the macro list's refreshes for the pass.
class TRefreshHold {
public:
    explicit TRefreshHold(TMacroTable& table) : table_(table) { table_.HoldBackRefresh(true); }
    ~TRefreshHold() { table_.HoldBackRefresh(false); }
    TRefreshHold(const TRefreshHold&) = delete;
    TRefreshHold& operator=(const TRefreshHold&) = delete;

private:
    TMacroTable& table_;
};

// One record's view of the moment of the pass.
struct TCatchUpMoment {
    TScheduleClock Clock;
    int32_t Now = 0;          // hour and minute as one number (11:30 is 1130)
    int32_t NowMinute = 0;    // minute of the day
};

TCatchUpMoment MomentOf(const TScheduleClock& clock)
{
    return {clock, clock.Hour * 100 + clock.Minute, clock.Hour * kMinutesPerHour + clock.Minute};
}

int32_t TimeNumberOf(int32_t minuteOfDay) { return minuteOfDay / kMinutesPerHour * 100 + minuteOfDay % kMinutesPerHour; }

int32_t NumberOr(const std::string& hour, const std::string& minute, int32_t fallback)
{
    return TimeStrToInt(hour, minute).value_or(fallback);
}

int32_t StartMinuteOfDay(const TSchedFields& record)
{
    return StrToIntOrZero(record.StartHour) * kMinutesPerHour + StrToIntOrZero(record.StartMinute);
}

bool HasEndTime(const TSchedFields& record) { return record.RepeatUntilHour != kNoUntilHour; }

void SetNext(TMacroTable& table, const std::string& name, int32_t minuteOfDay, const std::string& lastRunDate)
{
    table.SetNextRunTime(name, minuteOfDay / kMinutesPerHour, minuteOfDay % kMinutesPerHour, lastRunDate);
}

void SetOwnTime(TMacroTable& table, const TSchedFields& record, const std::string& lastRunDate)
{
    table.SetNextRunTime(record.Name, StrToIntOrZero(record.Hour), StrToIntOrZero(record.Minute), lastRunDate);
}

// Read again by name: a run may have changed the table.
std::optional<TSchedFields> Reread(const TMacroTable& table, const std::string& name)
{
    const int32_t index = table.FindMacro(name);
    if (index < 0) return std::nullopt;
    return table.ReadMacroRecord(index);
}

// The record set to now, then advanced past it as after a scheduled run, and left idle.
void AdvanceFromNow(TMacroTable& table, const std::string& name, const TCatchUpMoment& moment,
                    const std::string& lastRunDate)
{
    SetNext(table, name, moment.NowMinute, lastRunDate);
    const auto record = Reread(table, name);
    if (!record) return;
    const TClockTime next = NextRepeatTime(*record, {moment.Clock.Hour, moment.Clock.Minute});
    table.AdvanceRepeatTime(name, next.Hour, next.Minute);
    if (const auto advanced = Reread(table, name)) SetOwnTime(table, *advanced, advanced->LastRunDate);
}

// Recovery "0" of a repeating record: the next time moved past now without a run.
void AdvanceOnly(TMacroTable& table, const TSchedFields& record, const TCatchUpMoment& moment, int32_t interval)
{
    int32_t start = StartMinuteOfDay(record);
    const bool continuous = !HasEndTime(record);
    if (continuous && start > moment.NowMinute) start -= kMinutesPerDay;
    if (moment.NowMinute <= start) return;
    int32_t next = start;
    while (moment.NowMinute > next) next += interval;
    int32_t minuteOfDay = (next % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    if (HasEndTime(record) && TimeNumberOf(minuteOfDay) >= NumberOr(record.RepeatUntilHour, record.RepeatUntilMinute, 0)) {
        minuteOfDay = StartMinuteOfDay(record);
    }
    SetNext(table, record.Name, minuteOfDay, record.LastRunDate);
}

// Recovery "1" of a record that repeats within a window: run when now is in the window and its next
// run is past.
void RecoverWindow(TMacroTable& table, const TSchedFields& record, const TCatchUpMoment& moment,
                   const TReadScheduleClock& clock, const TCatchUpRun& run)
{
    const int32_t start = NumberOr(record.StartHour, record.StartMinute, 0);
    const int32_t until = NumberOr(record.RepeatUntilHour, record.RepeatUntilMinute, 0);
    const int32_t next = NumberOr(record.Hour, record.Minute, 0);
    if (moment.Now < start || moment.Now > until || next >= moment.Now) return;
    if (!run(record.Name)) return;
    const TCatchUpMoment after = MomentOf(clock());
    AdvanceFromNow(table, record.Name, after, after.Clock.Today);
}

// Recovery "1" of any other record: run when scheduled today and its time is past, once a day unless it repeats.
void RecoverMissed(TMacroTable& table, const TSchedFields& record, const TCatchUpMoment& moment, bool repeats,
                   const TReadScheduleClock& clock, const TCatchUpRun& run)
{
    if (!IsDueDay(record, moment.Clock)) return;
    if (moment.Now <= NumberOr(record.Hour, record.Minute, 0)) return;
    if (!repeats && record.LastRunDate == moment.Clock.Today) return;
    if (!run(record.Name)) return;
    const TCatchUpMoment after = MomentOf(clock());
    if (repeats) {
        const auto ran = Reread(table, record.Name);
        if (ran) AdvanceFromNow(table, record.Name, after, ran->LastRunDate);
        return;
    }
    SetNext(table, record.Name, StartMinuteOfDay(record), after.Clock.Today);
}

void RecoverAtStartUp(TMacroTable& table, const TSchedFields& record, const TReadScheduleClock& clock,
                      const TCatchUpRun& run)
{
    if (!run(record.Name)) return;
    SetOwnTime(table, record, clock().Today);
}

void CatchUpRecord(TMacroTable& table, const std::string& name, const TReadScheduleClock& clock, const TCatchUpRun& run)
{
    const int32_t index = table.FindMacro(name);
    if (index < 0) return;
    const TSchedFields found = table.ReadMacroRecord(index);
    if (BadTimeText(found)) {
        // Its times are left as they are for the user to mend; it only becomes idle.
        table.RewriteRecord(index, [](TSchedFields& record) { record.RunState = kRunIdle; });
        return;
    }
    SetOwnTime(table, found, found.LastRunDate);
    if (found.ScheduleEnabled != kScheduleOn) return;
    const TSchedFields record = *Reread(table, name);
    // Runs of the records before may have taken minutes: the clock is read for the record that needs it.
    const auto now = [&clock] { return MomentOf(clock()); };
    const int32_t interval = StrToIntOrZero(record.Repeat);
    if (record.Recovery == kRecoverAtScheduledTime && interval > 0) return AdvanceOnly(table, record, now(), interval);
    if (record.Recovery == kRecoverWhenMissed) {
        if (interval > 0 && HasEndTime(record) && !record.RepeatUntilHour.empty()) {
            return RecoverWindow(table, record, now(), clock, run);
        }
        return RecoverMissed(table, record, now(), interval > 0, clock, run);
    }
    if (record.Recovery == kRecoverAtStartUp) RecoverAtStartUp(table, record, clock, run);
}

} // namespace

void CatchUpSchedule(TMacroTable& table, const TReadScheduleClock& clock, const TCatchUpRun& run)
{
    const TRefreshHold hold(table);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(table.Count()));
    for (int32_t index = 0; index < table.Count(); ++index) names.emplace_back(MacroLineName(table.Line(index)));
    const TCatchUpRun runNoted = [&table, &run](const std::string& name) {
        const bool ran = run(name);
        if (ran) table.NoteListMayHaveChanged();
        return ran;
    };
    for (const std::string& name : names) CatchUpRecord(table, name, clock, runNoted);
}
