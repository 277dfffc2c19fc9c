// The start-up catch-up pass over the macro table: every record idle again, repeat times advanced, and missed runs made up by each record's recovery mode.
#pragma once

#include <functional>
#include <string>

#include "manager/library/macro_table.h"
#include "manager/scheduling/schedule_due.h"

// Recovery modes of a record.
inline constexpr std::string_view kRecoverAtScheduledTime = "0";
inline constexpr std::string_view kRecoverWhenMissed = "1";
inline constexpr std::string_view kRecoverAtStartUp = "2";

// Runs the macro of a name to its end as the catch-up pass does (password, marked as a manual run
// with its last-run date unchanged, the run); true when it ran. It may let messages run, and the
// table may change meanwhile: the pass finds each record again by name.
using TCatchUpRun = std::function<bool(const std::string& name)>;

// The moment now; a run between two reads moves it on.
using TReadScheduleClock = std::function<TScheduleClock()>;

// The catch-up pass, once at start-up. The clock is read for each record, and again after a run:
// what a run made up is advanced from the time it ended. The macro list's refreshes are held back
// while it runs, and it is refreshed once at the end when a line it shows was rewritten or a macro
// ran (a run may change what the list shows besides the table); stopping the scheduler timer around
// it is the caller's part.
void CatchUpSchedule(TMacroTable& table, const TReadScheduleClock& clock, const TCatchUpRun& run);
