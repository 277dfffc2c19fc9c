// The floor the start-up figures are measured against: the compiled program (the runtime carrying a script) from its start to the script's first line, with the timing of a start to a first line and the ratio printed beside a figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "bench/bench_folder.h"
#include "interpreter/file_access.h"
#include "manager/compile/compile_script.h"
#include "ui/command_line.h"
#include "ui/handles.h"

namespace first_line {

using Clock = std::chrono::steady_clock;

inline constexpr int kRuns = 5;
inline constexpr DWORD kProcessTimeoutMs = 60000;
inline constexpr auto kPollStep = std::chrono::milliseconds(1);

inline double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline std::optional<TKernelHandle> Start(std::string commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return std::nullopt;
    ::CloseHandle(started.hThread);
    return TKernelHandle(started.hProcess);
}

inline bool StartAndWait(const std::string& commandLine)
{
    const std::optional<TKernelHandle> process = Start(commandLine);
    return process && ::WaitForSingleObject(process->Get(), kProcessTimeoutMs) == WAIT_OBJECT_0;
}

// The median of the runs' times; none as soon as one run fails.
inline std::optional<double> Median(const std::function<std::optional<double>()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<double> time = run();
        if (!time) return std::nullopt;
        times.push_back(*time);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of two figures taken in turn, a run of one then a run of the other, so that a load that
// comes and goes on the machine falls on both alike; none as soon as one run fails.
struct TPairedMedians {
    double First = 0;
    double Second = 0;
};

inline std::optional<TPairedMedians> PairedMedians(const std::function<std::optional<double>()>& first,
                                                   const std::function<std::optional<double>()>& second)
{
    std::vector<double> firsts;
    std::vector<double> seconds;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<double> one = first();
        const std::optional<double> other = one ? second() : std::nullopt;
        if (!other) return std::nullopt;
        firsts.push_back(*one);
        seconds.push_back(*other);
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(seconds.begin(), seconds.end());
    return TPairedMedians{firsts[firsts.size() / 2], seconds[seconds.size() / 2]};
}

// From the start of the command line until the marker the script's first line writes is there; the
// process is waited for and the marker removed.
inline std::optional<double> TimedFirstLine(const std::string& commandLine, const std::string& marker)
{
    RemoveFile(marker);
    const auto start = Clock::now();
    const std::optional<TKernelHandle> process = Start(commandLine);
    if (!process) return std::nullopt;
    const auto deadline = start + std::chrono::milliseconds(kProcessTimeoutMs);
    while (!FileExists(marker) && Clock::now() < deadline) std::this_thread::sleep_for(kPollStep);
    const double elapsed = MillisecondsSince(start);
    const bool ended = ::WaitForSingleObject(process->Get(), kProcessTimeoutMs) == WAIT_OBJECT_0;
    if (!ended || !FileExists(marker)) return std::nullopt;
    return elapsed;
}

// One compile step: the include expansion into a temporary copy, the runtime started and waited for.
inline std::optional<double> TimedCompile(const std::string& runtime, const std::string& script, const std::string& output,
                                          const std::string& tempFolder)
{
    const TCompileSeam seam{.RuntimePath = runtime, .TempFolder = tempFolder, .Run = StartAndWait};
    const auto start = Clock::now();
    const TCompileOutcome outcome =
        CompileScript(script, {.Output = output, .Icon = "", .Options = " /NOSYSTRAY", .StaticIncludes = true}, seam);
    const double elapsed = MillisecondsSince(start);
    if (outcome != TCompileOutcome::Ran || !FileExists(output)) return std::nullopt;
    return elapsed;
}

// A script in `folder` whose first line writes a marker, and the program compiled from it.
class TFirstLineScript {
public:
    explicit TFirstLineScript(const BenchFolder& folder)
        : marker_(folder.File("marker.txt")), script_(folder.File("first.scp")), program_(folder.File("first.exe"))
    {
    }

    const std::string& Script() const { return script_; }
    bool Write() const { return WriteWholeFile(script_, "WriteLn>" + marker_ + ",r,started\r\nLet>done=1\r\n"); }
    bool Compile(const std::string& runtime, const std::string& tempFolder) const
    {
        return TimedCompile(runtime, script_, program_, tempFolder).has_value();
    }
    // A start to the first line of a command line that runs the script.
    std::optional<double> FirstLine(const std::string& commandLine) const { return TimedFirstLine(commandLine, marker_); }
    // The floor: the compiled program's own.
    std::optional<double> ProgramFirstLine() const { return FirstLine(QuotedArgument(program_)); }

private:
    std::string marker_;
    std::string script_;
    std::string program_;
};

// "<what>: N ms (median of 5), R x the compiled program's F ms (goal at most G x)"
inline void PrintAgainstFloor(const char* what, double figure, double floor, double goal)
{
    std::printf("%s: %.0f ms (median of %d), %.2f x the compiled program's %.0f ms (goal at most %.1f x)\n", what,
                figure, kRuns, figure / floor, floor, goal);
}

} // namespace first_line
