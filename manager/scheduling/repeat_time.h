// The next run of a repeating macro: its interval added past the present time, bounded by its repeat-until time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "manager/library/macro_line.h"

// Hour and minute read together as one decimal number ("09","30" → 930); none when either is not a whole number.
std::optional<int32_t> TimeStrToInt(std::string_view hour, std::string_view minute);

struct TClockTime { int32_t Hour = 0; int32_t Minute = 0; };

// The time of a repeating record's next run after a run at `now`: the record's hour and minute with
// the repeat interval added until it is no earlier than `now` (or it runs into the next day), taken
// within the day. At or past the repeat-until time, the next run is the record's start time. Without
// an interval above 0, the record's own hour and minute. Fields that are no number count as 0.
TClockTime NextRepeatTime(const TSchedFields& record, TClockTime now);
