// Repeat times: hour and minute as one number, and the next run of a repeating record.
#include "manager/scheduling/repeat_time.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "interpreter/number_text.h"

namespace {

// Computes when a repeating record runs next and reads hour and minute texts as one number. Two
// scales are in use: minutes since midnight for adding intervals (09:30 is 570), and hour times
// 100 plus minute for comparing with the repeat-until time (09:30 is 930). Values of the two must
// not be mixed.
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kMinutesPerDay = 24 * kMinutesPerHour;
// The repeat-until hour of a record that repeats all day.
constexpr std::string_view kNoUntilHour = "nn";

bool IsDigits(std::string_view text)
{
    // Signs and blanks are refused here, since from_chars alone would accept a leading minus.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int32_t MinuteOfDay(TClockTime time) { return time.Hour * kMinutesPerHour + time.Minute; }

TClockTime RecordTime(std::string_view hour, std::string_view minute)
{
    return {StrToIntOrZero(hour), StrToIntOrZero(minute)};
}

// The time as TimeStrToInt reads it from two-digit hour and minute texts.
int32_t TimeNumber(TClockTime time) { return time.Hour * 100 + time.Minute; }

bool ReachedUntil(const TSchedFields& record, TClockTime next)
{
    if (record.RepeatUntilHour == kNoUntilHour || record.RepeatUntilMinute.empty()) return false;
    // A repeat-until time that cannot be read sets no bound.
    const std::optional<int32_t> until = TimeStrToInt(record.RepeatUntilHour, record.RepeatUntilMinute);
    return until && TimeNumber(next) >= *until;
}

} // namespace

std::optional<int32_t> TimeStrToInt(std::string_view hour, std::string_view minute)
{
    if (!IsDigits(hour) || !IsDigits(minute)) return std::nullopt;
    const std::string digits = std::string(hour) + std::string(minute);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too many for 32 bits give no value rather than a cut-off one.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

TClockTime NextRepeatTime(const TSchedFields& record, TClockTime now)
{
    const TClockTime start = RecordTime(record.Hour, record.Minute);
    const int32_t interval = StrToIntOrZero(record.Repeat);
    if (interval <= 0) return start;
    // Starts one interval past the record's time and stops at the first step not before now: 09:00
    // every 30 minutes, at 10:10, goes 570, 600, 630, which is 10:30. The sum is 64-bit so that a
    // huge interval cannot overflow it.
    int64_t next = int64_t{MinuteOfDay(start)} + interval;
    while (MinuteOfDay(now) > next && next < kMinutesPerDay) next += interval;
    // Wraps past midnight: 23:50 plus 30 minutes is 1460, which becomes 20, or 00:20. The second
    // modulo brings a negative sum into the day as well.
    const auto minuteOfDay = static_cast<int32_t>((next % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay);
    const TClockTime nextTime{minuteOfDay / kMinutesPerHour, minuteOfDay % kMinutesPerHour};
    // With a limit of 17:00, a next time of 17:00 already counts as reached (1700 >= 1700).
    if (ReachedUntil(record, nextTime)) return RecordTime(record.StartHour, record.StartMinute);
    return nextTime;
}
