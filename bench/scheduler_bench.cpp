// Benchmark of the scheduler's tick: one walk over a 10,000-macro table, without triggers and with 100 records whose trigger a fake test answers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "manager/library/macro_table.h"
#include "manager/scheduling/schedule_due.h"

namespace {

constexpr int32_t kMacros = 10000;
constexpr int32_t kTriggerRecords = 100;
constexpr int kRounds = 21;

// Macros of the shapes a library holds: scheduled at times through the day, some repeating, some running.
TSchedFields BenchMacro(int32_t number, bool withTrigger)
{
    static constexpr const char* kStates[] = {"I", "I", "I", "R", "I", "M"};
    return {.Name = "Macro number " + std::to_string(number), .Days = number % 3 == 0 ? "REC" : "23456",
            .Hour = std::to_string(number % 24), .Minute = std::to_string(number % 60),
            .Repeat = std::to_string(number % 4 == 0 ? 30 : 0), .DayOfMonth = "0", .EncryptionMode = "0",
            .LogLevel = "2", .Purge = "1", .Recovery = "0", .TriggerState = "H", .QuickLaunch = "N",
            .ScheduleEnabled = "1", .RunState = kStates[number % 6], .RepeatUntilHour = "17",
            .RepeatUntilMinute = "00", .StartHour = "08", .StartMinute = "00", .LogFile = "C:\\Logs\\macro.log",
            .LastRunDate = "6/2/2024", .Trigger = withTrigger ? "C:\\Incoming\\*.txt" : "", .Group = "Work"};
}

TMacroTable BenchTable(int32_t triggerRecords)
{
    TMacroTable table;
    const int32_t triggerEvery = triggerRecords > 0 ? kMacros / triggerRecords : 0;
    for (int32_t number = 0; number < kMacros; ++number) {
        table.AppendRecord(BenchMacro(number, triggerEvery > 0 && number % triggerEvery == 0));
    }
    return table;
}

// The median time of one tick at 10:10:00 on a Monday, in milliseconds, and the runs it found.
double MedianTickMilliseconds(const TMacroTable& table, size_t& runs)
{
    const TScheduleClock clock{.Today = "6/3/2024", .Weekday = 2, .DayOfMonth = 3, .Hour = 10, .Minute = 10, .Second = 0};
    int32_t tests = 0;
    const TTriggerCheck trigger = [&tests](const TSchedFields&) { return TTriggerOutcome{++tests % 50 == 0, {}}; };
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const TTickResult result = SchedulerTick(table, clock, {.SchedulingOn = true}, trigger);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        runs = result.DueRuns.size();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    size_t runs = 0;
    const double plain = MedianTickMilliseconds(BenchTable(0), runs);
    std::printf("scheduler tick, %d macros, no triggers: %.3f ms (%zu due)\n", kMacros, plain, runs);
    const double triggered = MedianTickMilliseconds(BenchTable(kTriggerRecords), runs);
    std::printf("scheduler tick, %d macros, %d with a trigger: %.3f ms (%zu due)\n", kMacros, kTriggerRecords, triggered,
                runs);
    return 0;
}
