// The scheduler's tick: the due test of each record against a clock and what the tick does with it (run, set back), as a pure walk over the table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"

// The moment a tick looks at, as the system gives it.
struct TScheduleClock {
    std::string Today;       // today in the user's short date format
    int32_t Weekday = 1;     // 1 = Sunday to 7 = Saturday
    int32_t DayOfMonth = 1;  // 1 to 31
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
};

// What a record's trigger came to in one test: whether it fired, and the trigger state to write when
// the watched condition changed.
struct TTriggerOutcome {
    bool Fires = false;
    std::optional<std::string> NewState;
};
// Tests the trigger of an idle record that has one.
using TTriggerCheck = std::function<TTriggerOutcome(const TSchedFields& record)>;

// What the tick does with one idle record.
enum class TDueAction : uint8_t {
    None,     // not due
    Run,      // due: hand it to the run
    SetBack,  // due, but its repeat window has closed: its next run time goes back to its start time
};

// The due test of one record at the clock, its trigger having fired or not: the days or the day of
// the month with the hour and minute, or the trigger, the schedule on in both cases; then the repeat
// window and the last-run rule. A record that is not idle, or whose times are no numbers, is never due.
TDueAction ScheduleDecision(const TSchedFields& record, const TScheduleClock& clock, bool triggerFired);

// Whether the record's schedule is on: any field but "0". The tick and the run it posts both ask this.
bool ScheduleIsOn(const TSchedFields& record);

// Whether today's weekday digit occurs in the days text.
bool IsScheduledToday(std::string_view days, int32_t weekday);
// Whether the record is scheduled today by its weekdays or by its day of the month.
bool IsDueDay(const TSchedFields& record, const TScheduleClock& clock);

// A record whose next run time goes back to its start time (last-run date unchanged).
struct TSetBack {
    std::string Name;
    int32_t Hour = 0;
    int32_t Minute = 0;
    std::string LastRunDate;
};
struct TTriggerStateWrite {
    std::string Name;
    std::string State;
};

// The state of the program the tick needs besides the table.
struct TTickInput {
    bool SchedulingOn = false;
    bool ExitRequested = false;
    int32_t RunningCount = 0;  // the running count of the status bar (0 while paused or searching)
};

// What one tick came to. Runs are kept by name, in table order: an index may be stale by the time
// the run message is handled.
struct TTickResult {
    std::vector<std::string> DueRuns;
    std::vector<TSetBack> SetBacks;
    std::vector<TTriggerStateWrite> TriggerStates;
    bool CloseMainWindow = false;  // exit was requested and nothing runs: clear the request and close
};

// One tick over the table. With the scheduling switch on, every idle record that has a trigger has
// it tested (its state is kept up to date whether the schedule is on or not), and each record's due
// test decides. Reports nothing: a record with bad times is simply never due.
TTickResult SchedulerTick(const TMacroTable& table, const TScheduleClock& clock, const TTickInput& input,
                          const TTriggerCheck& checkTrigger);

// The table changes of a tick (set-backs and trigger states), by name; the runs are left to the caller.
void ApplyTickChanges(TMacroTable& table, const TTickResult& result);
