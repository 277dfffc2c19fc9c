// Benchmark of compiling under Wine: a 1,000-line script through the compile step and the runtime, and the time from a start to the script's first line, of the compiled program beside kolvex.exe's run request for the same script.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_settings.h"
#include "bench/first_line.h"
#include "bench/realistic_script.h"
#include "interpreter/file_access.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

using namespace first_line;

constexpr int kScriptLines = 1000;
constexpr const char* kCompileGoal = " (goal under 2000 ms)";
constexpr double kRequestGoal = 1.5;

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
    const TFirstLineScript first(folder);
    if (!first.Write() || !first.Compile(runtime, tempFolder)) return 1;
    const TBenchSettings settings(std::filesystem::path(folder.File("x")).parent_path().string());
    const std::string request = QuotedArgument(program) + " " + QuotedArgument(first.Script());
    const std::optional<TPairedMedians> medians =
        PairedMedians([&] { return first.ProgramFirstLine(); }, [&] { return first.FirstLine(request); });
    if (!medians) {
        std::printf("start to first line, the compiled program beside kolvex.exe's run request: failed\n");
        return 1;
    }
    Report("start to first line, the compiled program", medians->First);
    PrintAgainstFloor("start to first line, kolvex.exe's run request", medians->Second, medians->First, kRequestGoal);
    return 0;
}
