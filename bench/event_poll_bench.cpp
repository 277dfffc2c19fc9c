// Benchmark of the script events' poll: the runner's Let>/If>/Goto> loop with two window events registered, beside the same loop without events.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

#include "desktop/window_search.h"
#include "bench/window_peer.h"
#include "interpreter/run_entries.h"
#include "manager/program/program_wiring.h"
#include "ui/handles.h"

namespace {

constexpr int kPeerWindows = 100;
constexpr const char* kPeerPrefix = "Kvx Event Bench Window";
constexpr int64_t kPlainIterations = 200000;
constexpr int64_t kEventIterations = 100000;
constexpr int kSnapshots = 20;

// Two window events that never fire: a part of a title in mode 1 (every window and its
// descendants compared) and an exact title in mode 0; and the two in mode 0 (top-level windows only).
constexpr const char* kTwoWindowEvents = "OnEvent>WINDOW_OPEN,Kvx Event Bench No Such Window*,1,Never\n"
                                         "OnEvent>WINDOW_OPEN,Kvx Event Bench No Such Window,0,Never\n";
constexpr const char* kTwoTopLevelEvents = "OnEvent>WINDOW_OPEN,Kvx Event Bench No Such Window*,0,Never\n"
                                           "OnEvent>WINDOW_NOTOPEN,Shift+Esc To Stop,0,Never\n";

std::string CountingLoop(const std::string& events, int64_t iterations)
{
    return events + "Let>i=0\nLabel>top\nLet>i=i+1\nIf>i=" + std::to_string(iterations) +
           ",done\nGoto>top\nLabel>done\nLet>MACRO_RESULT=%i%\n";
}

// Lines per second of the loop; negative when the run did not count to its end.
double LinesPerSecond(TfrmDrellan& host, const std::string& events, int64_t iterations, const std::string& path)
{
    std::ofstream(path, std::ios::binary) << CountingLoop(events, iterations);
    TRunArguments arguments;
    arguments.Name = "event poll bench";
    arguments.ScriptFile = path;
    arguments.LogLevel = "0";
    const auto start = std::chrono::steady_clock::now();
    const std::string result = RunMacro(host, arguments, kDebugOff);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != std::to_string(iterations)) return -1;
    return static_cast<double>(3 * iterations + 2) / seconds;
}

// Milliseconds one snapshot of the desktop takes in the mode.
double SnapshotMilliseconds(TfrmDrellan& host, int32_t mode)
{
    const auto start = std::chrono::steady_clock::now();
    for (int snapshot = 0; snapshot < kSnapshots; ++snapshot)
        TakeSearchSnapshot(WindowSearchOf(host, host.WindowExclusions(), mode));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kSnapshots;
}

// The loop with window events registered that never fire must run at least this fast.
constexpr double kEventsGoal = 20000;

void PrintEvents(const char* what, double linesPerSecond, double plain)
{
    std::printf("the same with %s: %.0f lines per second (goal: over %.0f; %.1f us per poll)\n", what,
                linesPerSecond, kEventsGoal, 1e6 / linesPerSecond - 1e6 / plain);
}

} // namespace

// Optional argument: the test peer testwin.exe, whose windows make the desktop a busier one.
int main(int argc, char** argv)
{
    std::optional<TWindowPeer> peer;
    if (argc > 1) peer.emplace(argv[1], kPeerWindows, kPeerPrefix);
    if (peer && (!peer->Started() || !peer->WaitForWindows())) {
        std::fputs("the test peer's windows did not come\n", stderr);
        return 1;
    }
    TKolvexProgram program;
    TfrmDrellan& host = program.HostForm();
    const std::string path = (std::filesystem::temp_directory_path() / "kolvex_event_poll_bench.scp").string();

    const size_t windows = TakeSearchSnapshot(WindowSearchOf(host, host.WindowExclusions(), 1)).size();
    const double plain = LinesPerSecond(host, "", kPlainIterations, path);
    const double withEvents = LinesPerSecond(host, kTwoWindowEvents, kEventIterations, path);
    const double topLevel = LinesPerSecond(host, kTwoTopLevelEvents, kEventIterations, path);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (plain <= 0 || withEvents <= 0 || topLevel <= 0) {
        std::fputs("a run did not count to its end\n", stderr);
        return 1;
    }
    std::printf("desktop: %zu titled windows and descendants\n", windows);
    std::printf("Let>/If>/Goto> loop without events: %.0f lines per second\n", plain);
    PrintEvents("two window events, one in mode 1", withEvents, plain);
    PrintEvents("two window events in mode 0", topLevel, plain);
    std::printf("one snapshot of the desktop: %.2f ms in mode 0, %.2f ms in mode 1\n", SnapshotMilliseconds(host, 0),
                SnapshotMilliseconds(host, 1));
    return 0;
}
