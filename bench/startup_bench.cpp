// Benchmark of the program's start-up under Wine: from starting kolvex.exe until it serves run requests, with the sample library and with 10,000 macros.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>

#include "bench/bench_folder.h"
#include "bench/bench_settings.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using std::chrono::milliseconds;

constexpr int kRuns = 5;
constexpr int kManyMacros = 10000;
constexpr milliseconds kStartTimeout(30000);
constexpr milliseconds kCloseTimeout(30000);
constexpr double kGoalMs = 500;

// The milliseconds from starting the program until its start-up is done; none when it did not start.
// The program is closed again (and killed when it does not end).
std::optional<double> TimedStart(const std::string& program)
{
    std::string commandLine = QuotedArgument(program);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const auto start = std::chrono::steady_clock::now();
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return std::nullopt;
    const TKernelHandle process(started.hProcess);
    const TKernelHandle thread(started.hThread);
    const bool ready = WaitForProgramReady(started.dwProcessId, kStartTimeout, process.Get());
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EndProgram(process.Get(), started.dwProcessId, kCloseTimeout);
    if (!ready) return std::nullopt;
    return elapsed;
}

std::optional<double> MedianStart(const std::string& program, const std::string& dataFolder)
{
    const TBenchSettings settings(dataFolder);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const std::optional<double> time = TimedStart(program);
        if (!time) return std::nullopt;
        times.push_back(*time);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string FolderOf(const BenchFolder& folder) { return std::filesystem::path(folder.File("x")).parent_path().string(); }

bool CopySampleLibrary(const std::string& library, const BenchFolder& folder)
{
    std::error_code error;
    std::filesystem::copy(library, FolderOf(folder), std::filesystem::copy_options::recursive, error);
    return !error && std::filesystem::exists(folder.File("macros.dat"));
}

bool WriteManyMacros(const BenchFolder& folder)
{
    std::ofstream table(folder.File("macros.dat"), std::ios::binary);
    for (int number = 1; number <= kManyMacros; ++number)
        table << DefaultMacroLine("Macro " + std::to_string(number)) << "\r\n";
    return static_cast<bool>(table);
}

bool Report(const char* library, const std::optional<double>& median)
{
    if (!median) {
        std::printf("%s: program did not start\n", library);
        return false;
    }
    std::printf("%s: %.0f ms (median of %d starts; goal under %.0f ms)\n", library, *median, kRuns, kGoalMs);
    return true;
}

} // namespace

// Arguments (optional): the program's file and the sample library's folder; by default those of the
// build and the checkout this benchmark was built in.
int main(int argc, char** argv)
{
    const std::string program = argc > 1 ? argv[1] : ProgramFolderPath() + "\\..\\manager\\kolvex.exe";
    const std::string library = argc > 2 ? argv[2] : ProgramFolderPath() + "\\..\\..\\..\\samples\\library";
    std::printf("start-up of %s until it serves run requests\n", program.c_str());

    const BenchFolder sample("kolvex_startup_sample_");
    if (!CopySampleLibrary(library, sample)) {
        std::fprintf(stderr, "no sample library at %s\n", library.c_str());
        return 1;
    }
    if (!Report("the sample library", MedianStart(program, FolderOf(sample)))) return 1;

    const BenchFolder many("kolvex_startup_many_");
    if (!WriteManyMacros(many)) {
        std::fprintf(stderr, "cannot write the macro table of %d macros\n", kManyMacros);
        return 1;
    }
    return Report("10,000 macros", MedianStart(program, FolderOf(many))) ? 0 : 1;
}
