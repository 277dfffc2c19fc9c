// Shared by the scheduler tests: records of the shapes the scheduler meets and a fake clock.
#pragma once

#include <cstdint>
#include <string>

#include "manager/library/macro_table.h"
#include "manager/scheduling/repeat_time.h"
#include "manager/scheduling/schedule_due.h"

namespace schedule_fixture {

// Monday 3 June 2024 and the day before, in the short date format "M/d/yyyy".
inline constexpr const char* kToday = "6/3/2024";
inline constexpr const char* kYesterday = "6/2/2024";
inline constexpr int32_t kMonday = 2;

inline TScheduleClock At(int32_t hour, int32_t minute, int32_t second = 0)
{
    return {.Today = kToday, .Weekday = kMonday, .DayOfMonth = 3, .Hour = hour, .Minute = minute, .Second = second};
}

// An idle, enabled record at a time of every day, not repeating, never run.
inline TSchedFields Daily(const char* name, const char* hour, const char* minute)
{
    return {.Name = name, .Days = "1234567", .Hour = hour, .Minute = minute, .Repeat = "0", .DayOfMonth = "0",
            .EncryptionMode = "0", .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H",
            .QuickLaunch = "N", .ScheduleEnabled = "1", .RunState = "I", .RepeatUntilHour = "nn",
            .RepeatUntilMinute = "nn", .StartHour = hour, .StartMinute = minute, .LastRunDate = kYesterday};
}

// A record repeating every `interval` minutes from its start time until a time ("nn": all day).
inline TSchedFields Repeating(const char* name, const char* startHour, const char* startMinute, const char* interval,
                              const char* untilHour = "nn", const char* untilMinute = "nn")
{
    TSchedFields record = Daily(name, startHour, startMinute);
    record.Repeat = interval;
    record.RepeatUntilHour = untilHour;
    record.RepeatUntilMinute = untilMinute;
    return record;
}

template <typename Edit>
TSchedFields With(TSchedFields record, Edit edit)
{
    edit(record);
    return record;
}

inline TMacroTable TableOf(std::initializer_list<TSchedFields> records)
{
    TMacroTable table;
    for (const TSchedFields& record : records) table.AppendRecord(record);
    return table;
}

inline TSchedFields RecordOf(const TMacroTable& table, const char* name)
{
    return table.ReadMacroRecord(table.FindMacro(name));
}

} // namespace schedule_fixture
