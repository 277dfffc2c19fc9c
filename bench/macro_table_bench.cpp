// Benchmark of the macro table: load and safe save of a 10,000-macro "macros.dat", and reading every record of it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "manager/library/macro_table.h"
#include "manager/library/safe_save.h"
#include "bench/bench_folder.h"

namespace {

// Builds a table in memory, saves it to a file, loads that file into a second table and reads the
// records back from there. The order is fixed: the load needs the file the save wrote, and the
// reads need the loaded table. MedianMilliseconds times each step and turns a failed round into
// -1, which main answers with exit code 1 before any figure is printed.
constexpr int32_t kMacros = 10000;
constexpr int kRounds = 5;

// Macros of the shapes a library holds: scheduled, triggered, recorded, some left running.
TSchedFields BenchMacro(int32_t number)
{
    static constexpr const char* kStates[] = {"I", "F", "I", "R", "M", "I"};
    const std::string name = "Macro number " + std::to_string(number);
    // Number 35, for example, gets the hot key Ctrl+Alt+F12 (35 % 7 is 0 and 35 % 12 + 1 is 12), a
    // trigger (35 % 5 is 0), the run state I (35 % 6 is 5) and the group "Work\Group 35".
    return {.Name = name, .HotKey = number % 7 == 0 ? "Ctrl+Alt+F" + std::to_string(number % 12 + 1) : "",
            .Days = number % 3 == 0 ? "REC" : "23456", .Hour = std::to_string(number % 24),
            .Minute = std::to_string(number % 60), .Repeat = std::to_string(number % 90), .DayOfMonth = "0",
            .EncryptionMode = "0", .LogLevel = "2", .Purge = "1", .Recovery = "0", .TriggerState = "H",
            .QuickLaunch = number % 2 == 0 ? "Y" : "N", .ScheduleEnabled = "1", .RunState = kStates[number % 6],
            .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn", .StartHour = "08", .StartMinute = "00",
            .LogFile = "C:\\Users\\someone\\Logs\\" + name + ".log", .LastRunDate = "6/1/2024",
            .Trigger = number % 5 == 0 ? "C:\\Incoming\\*.txt" : "", .Group = "Work\\Group " + std::to_string(number % 40),
            .LogonMode = number % 11 == 0 ? "2" : "0", .LogonUser = "admin", .LogonPassword = "encoded:password"};
}

double MedianMilliseconds(const std::function<bool()>& work)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // A steady clock does not run backwards, so -1 cannot be mistaken for a measured time. The
        // first failure ends the rounds, and the times gathered so far are dropped.
        if (!work()) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const BenchFolder folder("kolvex_table_bench_");
    const std::string path = folder.File("macros.dat");
    TDiskFileSystem files;
    TMacroTable table;
    for (int32_t number = 0; number < kMacros; ++number) table.AppendRecord(BenchMacro(number));
    const size_t bytes = table.Text().size();

    // Each round saves to the same path, so from the second round on the save has an earlier file
    // to replace.
    const double save = MedianMilliseconds([&] {
        const TFileOutcome outcome = table.Save(path, files);
        if (!outcome.Succeeded()) std::fprintf(stderr, "%s\n", outcome.Message.c_str());
        return outcome.Succeeded();
    });
    TMacroTable loaded;
    const double load = MedianMilliseconds([&] {
        const TFileOutcome outcome = loaded.Load(path, files);
        if (!outcome.Succeeded()) std::fprintf(stderr, "%s\n", outcome.Message.c_str());
        // The same table is loaded in each round, so the count also shows that a load replaces the
        // old records: if it appended, the second round would end with 20,000 and fail.
        return outcome.Succeeded() && loaded.Count() == kMacros;
    });
    // Summed over the rounds and tested in the exit code, so the record reads have a visible
    // result and cannot be optimised away as unused.
    size_t fieldBytes = 0;
    const double records = MedianMilliseconds([&] {
        for (int32_t index = 0; index < loaded.Count(); ++index) fieldBytes += loaded.ReadMacroRecord(index).Name.size();
        return true;
    });
    // The record step is not tested here because its work returns true in each round.
    if (save < 0 || load < 0) return 1;

    std::printf("macros.dat of %d macros, %zu bytes (median of %d rounds)\n", kMacros, bytes, kRounds);
    std::printf("Load (read, cut into lines, run states reset): %.2f ms\n", load);
    std::printf("Save (temporary file and backup on disk, two renames): %.2f ms\n", save);
    std::printf("ReadMacroRecord of every line: %.2f ms\n", records);
    return fieldBytes > 0 ? 0 : 1;
}
