// The scheduler's tick: due tests, the repeat window and the last-run rule over the macro table.
#include "manager/scheduling/schedule_due.h"

#include <string_view>

#include "interpreter/number_text.h"
#include "manager/scheduling/repeat_time.h"
#include "manager/scheduling/schedule_check.h"

namespace {

// An until hour of exactly this text gives the repeat no end: RepeatWindowClosed answers false
// before it tries to read the until time.
constexpr std::string_view kNoUntilHour = "nn";
constexpr std::string_view kScheduleOff = "0";

// Only the tens and the units survive, so 7 gives "07" and 123 would give "23". The clock's hours,
// minutes and days all fit; a negative value would not give digits.
std::string TwoDigits(int32_t value)
{
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Whether a field as the line holds it reads, padded as the record reads it (one "0" in front of a
// shorter one, so that an empty field reads "0"), as the two digits of `value`.
bool MatchesTwoDigits(std::string_view field, int32_t value)
{
    const std::string digits = TwoDigits(value);
    if (field.size() == 2) return field == digits;
    if (field.empty()) return value == 0;
    // A single character matches only values below ten: "7" stands for 7, whose digits are "07",
    // but not for 17. A field longer than two characters matches nothing.
    return field.size() == 1 && digits[0] == '0' && field[0] == digits[1];
}

// The day of the month padded on the left with "0" to two characters.
std::string PaddedDayOfMonth(const std::string& dayOfMonth)
{
    if (dayOfMonth.size() >= 2) return dayOfMonth;
    // An empty field becomes "00", which equals no day from 1 to 31, so a record without a day of
    // the month is never due by it.
    return std::string(2 - dayOfMonth.size(), '0') + dayOfMonth;
}

// Gives 905 for 9:05 and 1730 for 17:30. These numbers order as the times do, but their
// differences are not minutes.
int32_t NowNumber(const TScheduleClock& clock) { return clock.Hour * 100 + clock.Minute; }

bool AtRecordTime(const TSchedFields& record, const TScheduleClock& clock)
{
    return MatchesTwoDigits(record.Hour, clock.Hour) && MatchesTwoDigits(record.Minute, clock.Minute);
}

bool RepeatWindowClosed(const TSchedFields& record, const TScheduleClock& clock)
{
    if (StrToIntOrZero(record.Repeat) <= 0 || record.RepeatUntilHour == kNoUntilHour) return false;
    const std::optional<int32_t> until = TimeStrToInt(record.RepeatUntilHour, record.RepeatUntilMinute);
    // The until minute itself is already outside the window: with an until time of 1730, 17:29 is
    // still open and 17:30 is closed. An until time that cannot be read leaves the window open.
    return until && NowNumber(clock) >= *until;
}

// Several ticks can fall into one minute; this keeps a record without a repeat from running again
// on the later ones. It also holds back a trigger that fires within that minute, while at another
// time of the same day a trigger may run the record again.
bool RanThisMinute(const TSchedFields& record, const TScheduleClock& clock)
{
    return StrToIntOrZero(record.Repeat) == 0 && record.LastRunDate == clock.Today && AtRecordTime(record, clock);
}

// What the line says before it is read whole: whether it is idle, and whether its time or trigger
// could make it due now.
struct TLineGlance {
    bool Idle = false;
    bool AtTime = false;
    bool HasTrigger = false;
};

// A cheap filter ahead of the full read. It must stay at least as permissive as ScheduleDecision,
// because a record dropped here is neither tested nor decided in this tick.
TLineGlance GlanceAt(const std::string& line, const TScheduleClock& clock)
{
    const TMacroLineFields fields = CutMacroLine(line);
    const auto field = [&](TMacroField which) { return fields[static_cast<size_t>(which)]; };
    TLineGlance glance;
    glance.Idle = field(TMacroField::RunState).substr(0, 1) == kRunIdle;
    glance.AtTime = MatchesTwoDigits(field(TMacroField::Hour), clock.Hour) &&
                    MatchesTwoDigits(field(TMacroField::Minute), clock.Minute);
    glance.HasTrigger = !field(TMacroField::Trigger).empty();
    return glance;
}

void TestTrigger(const TSchedFields& record, const TTriggerCheck& checkTrigger, bool& fired, TTickResult& result)
{
    if (record.Trigger.empty() || !checkTrigger) return;
    TTriggerOutcome outcome = checkTrigger(record);
    fired = outcome.Fires;
    // The state can change without the trigger firing, as when a watched window closes again, so
    // the write is queued whatever Fires says and whatever Decide makes of the record.
    if (outcome.NewState) result.TriggerStates.push_back({record.Name, std::move(*outcome.NewState)});
}

void Decide(const TSchedFields& record, const TScheduleClock& clock, bool fired, TTickResult& result)
{
    switch (ScheduleDecision(record, clock, fired)) {
    case TDueAction::Run:
        result.DueRuns.push_back(record.Name);
        return;
    case TDueAction::SetBack:
        result.SetBacks.push_back({record.Name, StrToIntOrZero(record.StartHour), StrToIntOrZero(record.StartMinute),
                                   record.LastRunDate});
        return;
    case TDueAction::None:
        return;
    }
}

} // namespace

bool ScheduleIsOn(const TSchedFields& record) { return record.ScheduleEnabled != kScheduleOff; }

bool IsScheduledToday(std::string_view days, int32_t weekday)
{
    // Without this test a weekday out of range would still turn into a character to search for; 0,
    // for example, would match a "0" in the text.
    if (weekday < 1 || weekday > 7) return false;
    return days.find(static_cast<char>('0' + weekday)) != std::string_view::npos;
}

bool IsDueDay(const TSchedFields& record, const TScheduleClock& clock)
{
    // Either rule is enough: days "23" with day of the month "15" makes the record due on Mondays,
    // on Tuesdays and on the 15th.
    return IsScheduledToday(record.Days, clock.Weekday) || PaddedDayOfMonth(record.DayOfMonth) == TwoDigits(clock.DayOfMonth);
}

TDueAction ScheduleDecision(const TSchedFields& record, const TScheduleClock& clock, bool triggerFired)
{
    if (record.RunState != kRunIdle || !ScheduleIsOn(record)) return TDueAction::None;
    // Bad times rule out a fired trigger as well, not just the schedule.
    if (BadTimeText(record)) return TDueAction::None;
    const bool dueBySchedule = IsDueDay(record, clock) && AtRecordTime(record, clock);
    if (!dueBySchedule && !triggerFired) return TDueAction::None;
    // Reached only by a record that is due, so a closed window alone sets nothing back. A fired
    // trigger gets past the day and time test but not past the window.
    if (RepeatWindowClosed(record, clock)) return TDueAction::SetBack;
    if (RanThisMinute(record, clock)) return TDueAction::None;
    return TDueAction::Run;
}

TTickResult SchedulerTick(const TMacroTable& table, const TScheduleClock& clock, const TTickInput& input,
                          const TTriggerCheck& checkTrigger)
{
    TTickResult result;
    // Settled before the scheduling switch is looked at, so that a requested exit goes through
    // with scheduling off too.
    result.CloseMainWindow = input.ExitRequested && input.RunningCount == 0;
    if (!input.SchedulingOn) return result;
    for (int32_t index = 0; index < table.Count(); ++index) {
        // Most records are neither at their time nor triggered: they are not read whole.
        const TLineGlance glance = GlanceAt(table.Line(index), clock);
        if (!glance.Idle || (!glance.AtTime && !glance.HasTrigger)) continue;
        const TSchedFields record = table.ReadMacroRecord(index);
        bool fired = false;
        TestTrigger(record, checkTrigger, fired, result);
        Decide(record, clock, fired, result);
    }
    return result;
}

void ApplyTickChanges(TMacroTable& table, const TTickResult& result)
{
    // SetTriggerState takes the state first and the name second, unlike SetNextRunTime below. Both
    // are strings, so the compiler would not notice a swap.
    for (const TTriggerStateWrite& write : result.TriggerStates) table.SetTriggerState(write.State, write.Name);
    for (const TSetBack& setBack : result.SetBacks) {
        table.SetNextRunTime(setBack.Name, setBack.Hour, setBack.Minute, setBack.LastRunDate);
    }
}
