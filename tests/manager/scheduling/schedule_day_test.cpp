// A simulated day of the scheduler: a fixture table ticked every second for 24 hours, its due runs made by the real run dispatch over a fake host.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/runs/run_dispatch.h"
#include "manager/scheduling/schedule_due.h"
#include "tests/manager/runs/fake_run_host.h"
#include "tests/manager/scheduling/schedule_fixture.h"

namespace {

using namespace schedule_fixture;

// Plays one Monday second by second and compares the runs made with a fixed list. In each second
// SchedulerTick names the due records, ApplyTickChanges writes the tick's changes to the table,
// and the dispatch then starts the due runs over the fake host. The table carries times, last run
// dates and trigger states from one tick to the next, so a mistake in one step shows up as a
// missing or extra run later.
constexpr int32_t kTriggerHour = 14;
constexpr int32_t kTriggerSecond = 5;

std::string Stamp(const TScheduleClock& clock, const std::string& name)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d ", clock.Hour, clock.Minute, clock.Second);
    return time + name;
}

// The day is Monday the 3rd, so the records for days 1 and 7 and for the 5th must stay quiet. The
// inbox records have an empty time, which reads as 00:00; their Days are emptied too, or midnight
// would make the enabled one due without its trigger.
TMacroTable DayFixture()
{
    return TableOf({
        With(Daily("Morning report", "07", "30"), [](auto& r) { r.Days = "23456"; }),
        Repeating("Office hours", "08", "00", "90", "12", "00"),
        With(Daily("Weekend backup", "09", "00"), [](auto& r) { r.Days = "17"; }),
        With(Daily("Third of month", "12", "00"), [](auto& r) { r.Days = ""; r.DayOfMonth = "3"; }),
        With(Daily("Fifth of month", "12", "00"), [](auto& r) { r.Days = ""; r.DayOfMonth = "5"; }),
        With(Daily("Switched off", "10", "00"), [](auto& r) { r.ScheduleEnabled = "0"; }),
        With(Daily("Bad time", "1x", "00"), [](auto& r) {}),
        Repeating("Night window", "22", "00", "60", "02", "00"),
        With(Daily("Inbox", "", ""), [](auto& r) { r.Days = ""; r.Trigger = "C:\\Inbox\\*.txt"; }),
        With(Daily("Inbox, off", "", ""), [](auto& r) {
            r.Days = "";
            r.Trigger = "C:\\Inbox\\*.txt";
            r.ScheduleEnabled = "0";
        }),
        Repeating("Late repeat", "23", "50", "20"),
    });
}

TEST(SchedulerDay, RunsExactlyTheExpectedListOverOneDay)
{
    TMacroTable table = DayFixture();
    fake_run_host::FakeRunHost host{table};
    TRunDispatch dispatch{table, host};
    // Declared outside the loop because the trigger check holds a reference to it and has to see
    // the time of the current tick.
    TScheduleClock clock;
    // The file appears once in the watched folder at 14:00:05: both inbox triggers see it.
    const TTriggerCheck trigger = [&clock](const TSchedFields&) {
        const bool appears = clock.Hour == kTriggerHour && clock.Minute == 0 && clock.Second == kTriggerSecond;
        return TTriggerOutcome{appears, appears ? std::optional<std::string>("1") : std::nullopt};
    };
    std::vector<std::string> runs;
    for (int32_t second = 0; second < 24 * 3600; ++second) {
        // Second 50405 gives hour 14, minute 840 % 60 = 0 and second 5, the moment the inbox file
        // appears.
        clock = At(second / 3600, second / 60 % 60, second % 60);
        const TTickResult result = SchedulerTick(table, clock, {.SchedulingOn = true}, trigger);
        ApplyTickChanges(table, result);
        // The host has a clock of its own; it is set before the dispatch so that a run sees the
        // same time as the tick that made it due.
        host.now = {clock.Hour, clock.Minute};
        host.today = clock.Today;
        for (const std::string& name : result.DueRuns) {
            // A due name counts as a run only if the host's list grew, so a run that the dispatch
            // declines is not stamped.
            const size_t before = host.runs.size();
            dispatch.RunScheduled(table.FindMacro(name));
            if (host.runs.size() > before) runs.push_back(Stamp(clock, name));
        }
    }
    // Office hours step by 90 minutes: after 11:00 comes 12:30, past the 12:00 bound, so the time
    // returns to 08:00. Night window is missing because 2200 is not below its bound of 200. Late
    // repeat moves from 23:50 to 00:10, which this day no longer reaches.
    const std::vector<std::string> expected = {
        "07:30:00 Morning report", "08:00:00 Office hours", "09:30:00 Office hours", "11:00:00 Office hours",
        "12:00:00 Third of month", "14:00:05 Inbox", "23:50:00 Late repeat",
    };
    EXPECT_EQ(runs, expected);
    const auto timeOf = [&](const char* name) {
        const TSchedFields record = RecordOf(table, name);
        return record.Hour + ":" + record.Minute + " " + record.LastRunDate;
    };
    EXPECT_EQ(timeOf("Office hours"), std::string("08:00 ") + kToday);
    EXPECT_EQ(timeOf("Night window"), std::string("22:00 ") + kYesterday);
    EXPECT_EQ(timeOf("Late repeat"), std::string("00:10 ") + kToday);
    EXPECT_EQ(RecordOf(table, "Inbox, off").TriggerState, "1");
}

} // namespace
