// Benchmark of the program's start-up under Wine: from starting kolvex.exe until it serves run requests, with the sample library and with 10,000 macros, beside the compiled program's start to its first line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <windows.h>

#include "bench/bench_folder.h"
#include "bench/bench_settings.h"
#include "bench/first_line.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using std::chrono::milliseconds;

constexpr int kManyMacros = 10000;
constexpr milliseconds kStartTimeout(30000);
constexpr milliseconds kCloseTimeout(30000);
// The tray program's start at most this many times the compiled program's start to its first line, and
// 10,000 macros at most this many times the sample library.
constexpr double kFloorGoal = 2;
constexpr double kManyGoal = 1.2;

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

// The compiled program's start to its first line (first) in turn with the program's start (second).
std::optional<first_line::TPairedMedians> MedianStart(const std::string& program, const std::string& dataFolder,
                                                      const first_line::TFirstLineScript& floor)
{
    const TBenchSettings settings(dataFolder);
    return first_line::PairedMedians([&] { return floor.ProgramFirstLine(); }, [&] { return TimedStart(program); });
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

bool Report(const char* library, const std::optional<first_line::TPairedMedians>& medians)
{
    if (!medians) {
        std::printf("%s: program did not start\n", library);
        return false;
    }
    first_line::PrintAgainstFloor(library, medians->Second, medians->First, kFloorGoal);
    return true;
}

} // namespace

// Arguments (optional): the program's file, the sample library's folder and the runtime's file; by
// default those of the build and the checkout this benchmark was built in.
int main(int argc, char** argv)
{
    const std::string program = argc > 1 ? argv[1] : ProgramFolderPath() + "\\..\\manager\\kolvex.exe";
    const std::string library = argc > 2 ? argv[2] : ProgramFolderPath() + "\\..\\..\\..\\samples\\library";
    const std::string runtime = argc > 3 ? argv[3] : ProgramFolderPath() + "\\..\\manager\\zivr.exe";
    const BenchFolder floorFolder("kolvex_startup_floor_");
    const first_line::TFirstLineScript floor(floorFolder);
    if (!floor.Write() || !floor.Compile(runtime, std::filesystem::temp_directory_path().string())) {
        std::fprintf(stderr, "the runtime %s did not compile the first-line script\n", runtime.c_str());
        return 1;
    }
    std::printf("start-up of %s until it serves run requests\n", program.c_str());

    const BenchFolder sample("kolvex_startup_sample_");
    if (!CopySampleLibrary(library, sample)) {
        std::fprintf(stderr, "no sample library at %s\n", library.c_str());
        return 1;
    }
    const std::optional<first_line::TPairedMedians> sampleStart = MedianStart(program, FolderOf(sample), floor);
    if (!Report("the sample library", sampleStart)) return 1;

    const BenchFolder many("kolvex_startup_many_");
    if (!WriteManyMacros(many)) {
        std::fprintf(stderr, "cannot write the macro table of %d macros\n", kManyMacros);
        return 1;
    }
    const std::optional<first_line::TPairedMedians> manyStart = MedianStart(program, FolderOf(many), floor);
    if (!Report("10,000 macros", manyStart)) return 1;
    std::printf("10,000 macros: %.2f x the sample library (goal at most %.1f x)\n", manyStart->Second / sampleStart->Second,
                kManyGoal);
    return 0;
}
