// The check of the time fields of a loaded macro table.
#include "manager/scheduling/schedule_check.h"

#include "interpreter/number_text.h"
#include "manager/scheduling/repeat_time.h"

namespace {

// The repeat-until hour of a record that repeats all day.
constexpr std::string_view kNoUntilHour = "nn";

// Returns the joined texts only when TimeStrToInt cannot read them: "1x" and "30" give "1x30".
// Only digits are checked, not the range, so "99" and "99" pass.
std::optional<std::string> BadPair(const std::string& hour, const std::string& minute)
{
    if (TimeStrToInt(hour, minute)) return std::nullopt;
    return hour + minute;
}

} // namespace

std::optional<std::string> BadTimeText(const TSchedFields& record)
{
    if (auto bad = BadPair(record.Hour, record.Minute)) return bad;
    if (record.RepeatUntilHour != kNoUntilHour) {
        // An empty repeat-until hour or minute counts as bad too, because TimeStrToInt refuses
        // empty text.
        if (auto bad = BadPair(record.RepeatUntilHour, record.RepeatUntilMinute)) return bad;
    }
    // The start time matters only to a repeating record, which returns to it at its repeat-until
    // time.
    if (StrToIntOrZero(record.Repeat) > 0) return BadPair(record.StartHour, record.StartMinute);
    return std::nullopt;
}

std::vector<TBadTimeRecord> ListBadTimeRecords(const TMacroTable& table)
{
    std::vector<TBadTimeRecord> bad;
    for (int32_t index = 0; index < table.Count(); ++index) {
        const TSchedFields record = table.ReadMacroRecord(index);
        if (const auto text = BadTimeText(record)) bad.push_back({record.Name, *text + " is not a valid time value."});
    }
    return bad;
}
