// Benchmark of the commands that read the whole desktop: GetWindowList and FindWindowWithText with 300 windows of another program open.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

#include "bench/window_peer.h"
#include "interpreter/run_entries.h"
#include "manager/program/program_wiring.h"
#include "ui/handles.h"

namespace {

constexpr int kWindows = 300;
constexpr int kCalls = 20;
constexpr const char* kPrefix = "Kvx Bench Window";

// `kCalls` lines of `line`, then the result.
std::string RepeatedScript(const std::string& line, const std::string& result)
{
    std::string script;
    for (int call = 0; call < kCalls; ++call) script += line + "\n";
    return script + "Let>MACRO_RESULT=" + result + "\n";
}

struct TTimedRun {
    double Milliseconds = 0;
    std::string Result;
};

TTimedRun TimeScript(TfrmDrellan& host, const std::string& script, const std::string& path)
{
    std::ofstream(path, std::ios::binary) << script;
    TRunArguments arguments;
    arguments.Name = "window list bench";
    arguments.ScriptFile = path;
    arguments.LogLevel = "0";
    // Started after the script file is written and closed, so that work is not timed. The cost of
    // the run itself is, and the baseline takes it out.
    const auto start = std::chrono::steady_clock::now();
    TTimedRun run;
    run.Result = RunMacro(host, arguments, kDebugOff);
    run.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return run;
}

size_t LineCount(const std::string& text)
{
    size_t lines = 0;
    // Counts CR LF pairs, so text after the last pair does not count: two titles, each ended by a
    // pair, give 2.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

} // namespace

// Argument: the test peer testwin.exe.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: window_list_bench TESTWIN.EXE\n", stderr);
        return 2;
    }
    const TWindowPeer peer(argv[1], kWindows, kPrefix);
    if (!peer.WaitForWindows()) {
        std::fputs("the test peer's windows did not come\n", stderr);
        return 1;
    }
    TKolvexProgram program;
    TfrmDrellan& host = program.HostForm();
    const std::string path = (std::filesystem::temp_directory_path() / "kolvex_window_list_bench.scp").string();

    // The run itself and its lines cost this much without the commands.
    const TTimedRun baseline = TimeScript(host, RepeatedScript("Let>L=x", "%L%"), path);
    const TTimedRun list = TimeScript(host, RepeatedScript("GetWindowList>L", "%L%"), path);
    const TTimedRun missing = TimeScript(host, RepeatedScript("FindWindowWithText>Kvx no such text,0,R", "%R%"), path);
    const TTimedRun found = TimeScript(
        host, RepeatedScript("FindWindowWithText>" + std::string(kPrefix) + " 1 label,0,R", "%R%"), path);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);

    const size_t titles = LineCount(list.Result);
    // Other windows on the desktop can add titles, so 300 is a lower bound. The label search must
    // give the title of the window that holds the label, Kvx Bench Window 1.
    if (titles < static_cast<size_t>(kWindows) || missing.Result != "NOT FOUND" ||
        found.Result != std::string(kPrefix) + " 1") {
        std::fprintf(stderr, "unexpected results: %zu titles, \"%s\", \"%s\"\n", titles, missing.Result.c_str(),
                     found.Result.c_str());
        return 1;
    }
    // For example, 140 ms against a baseline of 40 ms is 100 / 20 = 5 ms per call.
    const auto perCall = [&baseline](const TTimedRun& run) { return (run.Milliseconds - baseline.Milliseconds) / kCalls; };
    std::printf("GetWindowList with %zu visible titled windows: %.2f ms per call (goal under 5 ms)\n", titles, perCall(list));
    std::printf("FindWindowWithText over the same desktop, no match: %.2f ms per call (goal under 10 ms)\n", perCall(missing));
    std::printf("FindWindowWithText over the same desktop, matching the first window's label: %.2f ms per call "
                "(goal under 10 ms)\n",
                perCall(found));
    return 0;
}
