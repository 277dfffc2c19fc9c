// Benchmark of the script runner: tight Let>/If>/Goto> loops, with and without a Gosub> to the end of a long script.
#include "interpreter/runner.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/run_entries.h"
#include "bench/bench_host.h"

#ifdef _WIN32
#include "desktop/host_form.h"
#include "ui/application.h"
#endif

namespace {


struct TBenchScript {
    const char* Name;
    std::string Text;
    int64_t Lines;  // lines the run carries out
};

std::string CountingLoop(int64_t iterations, const std::string& callInLoop)
{
    return "Let>i=0\nLabel>top\nLet>i=i+1\n" + callInLoop + "If>i=" + std::to_string(iterations) +
           ",done\nGoto>top\nLabel>done\nLet>MACRO_RESULT=%i%\n";
}

// The loop alone: Let>, If> and Goto> per pass.
TBenchScript PlainLoop(int64_t iterations)
{
    return {"Let>/If>/Goto> loop", CountingLoop(iterations, ""), 3 * iterations + 2};
}

// The loop with a call of a subroutine that stands at the end of a 10,000-line script.
TBenchScript LoopWithFarGosub(int64_t iterations)
{
    constexpr int kScriptLines = 10000;
    std::string text = CountingLoop(iterations, "Gosub>far\n") + "Exit\n";
    const std::string subroutine = "SRT>far\nLet>j=i\nEND>far\n";
    for (int line = 10 + 3; line <= kScriptLines; ++line) text += "Let>filler=" + std::to_string(line) + "\n";
    text += subroutine;
    return {"the same with Gosub> to the end of 10,000 lines", text, 6 * iterations + 2};
}

// Boxes the run showed (the desktop-free host counts them; the host form would block on one).
int64_t BoxesOf(const InterpreterHost& host)
{
    const auto* benchHost = dynamic_cast<const BenchHost*>(&host);
    return benchHost ? benchHost->boxes : 0;
}

bool RunBench(InterpreterHost& host, const TBenchScript& script, int64_t iterations, const std::string& path)
{
    std::ofstream(path, std::ios::binary) << script.Text;
    TRunArguments arguments;
    arguments.Name = script.Name;
    arguments.ScriptFile = path;
    arguments.LogLevel = "0";

    const auto start = std::chrono::steady_clock::now();
    const std::string result = RunMacro(host, arguments, kDebugOff);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (result != std::to_string(iterations) || BoxesOf(host) != 0) {
        std::fprintf(stderr, "%s: unexpected result \"%s\", %lld boxes\n", script.Name, result.c_str(),
                     static_cast<long long>(BoxesOf(host)));
        return false;
    }
    std::printf("%s: %.0f lines per second (%lld lines in %.2f s)\n", script.Name,
                static_cast<double>(script.Lines) / seconds, static_cast<long long>(script.Lines), seconds);
    return true;
}

bool RunBenches(InterpreterHost& host, int64_t iterations, const std::string& path)
{
    BindCoreCommands(host.Dispatcher());
    return RunBench(host, PlainLoop(iterations), iterations, path) &&
           RunBench(host, LoopWithFarGosub(iterations), iterations, path);
}

} // namespace

// Optional argument: the number of loop passes (1,000,000 by default).
int main(int argc, char** argv)
{
    const int64_t iterations = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (iterations < 1) return 2;
    const std::string path = (std::filesystem::temp_directory_path() / "kolvex_runner_bench.scp").string();
#ifdef _WIN32
    // The program's own host form: message pumping, clock and waits as in a real run.
    TApplication application("Kolvex");
    TfrmDrellan host(application);
    std::printf("host: the interpreter host form\n");
#else
    BenchHost host;
    std::printf("host: without a desktop\n");
#endif
    const bool passed = RunBenches(host, iterations, path);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return passed ? 0 : 1;
}
