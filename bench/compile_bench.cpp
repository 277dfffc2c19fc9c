// Benchmark of compiling under Wine: a 1,000-line script through the compile step and the runtime, and the time from a start to the script's first line, of the compiled program beside kolvex.exe's run request for the same script.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "bench/bench_folder.h"
#include "bench/bench_settings.h"
#include "bench/realistic_script.h"
#include "interpreter/file_access.h"
#include "manager/compile/compile_script.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kScriptLines = 1000;
constexpr DWORD kProcessTimeoutMs = 60000;
constexpr const char* kCompileGoal = " (goal under 2000 ms)";
constexpr auto kPollStep = std::chrono::milliseconds(1);

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<TKernelHandle> Start(std::string commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return std::nullopt;
    ::CloseHandle(started.hThread);
    return TKernelHandle(started.hProcess);
}

bool StartAndWait(const std::string& commandLine)
{
    const std::optional<TKernelHandle> process = Start(commandLine);
    return process && ::WaitForSingleObject(process->Get(), kProcessTimeoutMs) == WAIT_OBJECT_0;
}

// The median of the runs' times; none as soon as one run fails.
std::optional<double> Median(const std::function<std::optional<double>()>& run)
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

// One compile step: the include expansion into a temporary copy, the runtime started and waited for.
std::optional<double> TimedCompile(const std::string& runtime, const std::string& script, const std::string& output,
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

// From the start of the command line until the marker the script's first line writes is there; the
// process is waited for and the marker removed.
std::optional<double> TimedFirstLine(const std::string& commandLine, const std::string& marker)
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

bool Report(const char* what, const std::optional<double>& median, const char* goal = "")
{
    if (!median) {
        std::printf("%s: failed\n", what);
        return false;
    }
    std::printf("%s: %.0f ms (median of %d)%s\n", what, *median, kRuns, goal);
    return true;
}

} // namespace

// Arguments (optional): the runtime's file and the program's; by default those of the build this
// benchmark was built in.
int main(int argc, char** argv)
{
    const std::string runtime = argc > 1 ? argv[1] : ProgramFolderPath() + "\\..\\manager\\zivr.exe";
    const std::string program = argc > 2 ? argv[2] : ProgramFolderPath() + "\\..\\manager\\kolvex.exe";
    const BenchFolder folder("kolvex_compile_");
    const std::string tempFolder = std::filesystem::temp_directory_path().string();

    const std::string big = folder.File("big.scp");
    if (!WriteWholeFile(big, RealisticScript(kScriptLines))) return 1;
    const bool compiled = Report("compile of a 1,000-line script",
                                 Median([&] { return TimedCompile(runtime, big, folder.File("big.exe"), tempFolder); }),
                                 kCompileGoal);
    if (!compiled) return 1;

    // A script whose first line writes the marker, as a program of its own and as a run request.
    const std::string marker = folder.File("marker.txt");
    const std::string first = folder.File("first.scp");
    const std::string firstProgram = folder.File("first.exe");
    if (!WriteWholeFile(first, "WriteLn>" + marker + ",r,started\r\nLet>done=1\r\n")) return 1;
    if (!TimedCompile(runtime, first, firstProgram, tempFolder)) return 1;
    const bool programRan = Report("start to first line, the compiled program",
                                   Median([&] { return TimedFirstLine(QuotedArgument(firstProgram), marker); }));
    const TBenchSettings settings(std::filesystem::path(folder.File("x")).parent_path().string());
    const bool requestRan =
        Report("start to first line, kolvex.exe's run request",
               Median([&] { return TimedFirstLine(QuotedArgument(program) + " " + QuotedArgument(first), marker); }));
    return programRan && requestRan ? 0 : 1;
}
