// Benchmark of the text file commands: ReadFile of a 50 MB file and 100,000 WriteLn calls, with the peak memory.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "bench/bench_host.h"
#include "commands/text_file_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/run_context.h"
#include "bench/bench_folder.h"

using namespace text_file_commands;

namespace {

// Times two text file commands by calling the dispatcher directly, without a script run: one
// ReadFile of a 50 MB file, then 100,000 WriteLn calls. Both halves share the run context that
// main builds, and each passes its path through the variable F. Each checks its result before
// printing a figure, and the exit code is 0 only when both pass and the host's box count is still
// 0.
constexpr uint64_t kReadFileBytes = uint64_t{50} << 20;
constexpr int kWriteLines = 100000;


// The process's peak resident memory in MB; negative where it is not measured.
double PeakMemoryMb()
{
#ifdef _WIN32
    return -1;
#else
    // The value is a high-water mark that never falls, so a difference of two readings shows only
    // growth beyond the earlier peak.
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
#endif
}

// Lines of text with CR LF ends, written 1 MB at a time so that the file is never in memory here.
void WriteTextFile(const std::string& path, uint64_t size)
{
    std::string block;
    for (int line = 0; block.size() < (size_t{1} << 20); ++line)
        block += "line " + std::to_string(line) + " of some text, high bytes \xE9\xFC and a NUL " + std::string(1, '\0') + "\r\n";
    // Cuts the last line so that a block is exactly 1 MB; 50 blocks then give exactly the
    // 52,428,800 bytes that BenchReadFile compares with.
    block.resize(size_t{1} << 20);
    std::ofstream file(path, std::ios::binary);
    for (uint64_t written = 0; written < size; written += block.size())
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool BenchReadFile(TRunContext& ctx, const BenchFolder& folder)
{
    const std::string path = folder.File("big.txt");
    WriteTextFile(path, kReadFileBytes);
    SetVariable("F", path, ctx.Vars);
    // Read after the file is written, so the writing's own memory is already in the first peak.
    const double peakBefore = PeakMemoryMb();
    const auto start = std::chrono::steady_clock::now();
    ctx.Host.Dispatcher().ExecuteCommand("RFL", "%F%,DATA", ctx);
    const double seconds = SecondsSince(start);
    const double peakAfter = PeakMemoryMb();

    const TVariableTable* data = ctx.Vars.Find("DATA");
    // The text holds NUL bytes, so a read that stopped at one would fail this size check.
    if (!data || data->VarValue.size() != kReadFileBytes) {
        std::fprintf(stderr, "ReadFile: the variable does not hold the %llu bytes of the file\n",
                     static_cast<unsigned long long>(kReadFileBytes));
        return false;
    }
    // Replaces the 50 MB value so that the WriteLn half does not run with it in the variable
    // table.
    SetVariable("DATA", std::string(), ctx.Vars);
    std::printf("ReadFile of %llu MB: %.3f s (%.0f MB/s)", static_cast<unsigned long long>(kReadFileBytes >> 20), seconds,
                static_cast<double>(kReadFileBytes >> 20) / seconds);
    if (peakAfter >= 0)
        std::printf(", peak memory %.1f MB before and %.1f MB after (%.2f copies of the file)", peakBefore, peakAfter,
                    (peakAfter - peakBefore) / static_cast<double>(kReadFileBytes >> 20));
    std::printf("\n");
    return true;
}

bool BenchWriteLn(TRunContext& ctx, const BenchFolder& folder)
{
    const std::string path = folder.File("lines.txt");
    SetVariable("F", path, ctx.Vars);
    SetVariable("TEXT", "a line of text, with commas, as scripts write them", ctx.Vars);
    const auto start = std::chrono::steady_clock::now();
    for (int line = 0; line < kWriteLines; ++line) ctx.Host.Dispatcher().ExecuteCommand("WLN", "%F%,RES,%TEXT%", ctx);
    const double seconds = SecondsSince(start);

    const TVariableTable* result = ctx.Vars.Find("RES");
    // The text has 50 characters and each line adds CR LF, so 100,000 lines make 100,000 x 52 =
    // 5,200,000 bytes. RES shows only the last call's result; the size covers the earlier calls.
    const uint64_t expectedSize = uint64_t{kWriteLines} * (ctx.Vars.Find("TEXT")->VarValue.size() + 2);
    if (!result || result->VarValue != "0" || std::filesystem::file_size(path) != expectedSize) {
        std::fprintf(stderr, "WriteLn: the file does not hold the %d lines\n", kWriteLines);
        return false;
    }
    std::printf("WriteLn of %d lines: %.3f s (%.0f lines per second, one open, append and close each)\n", kWriteLines,
                seconds, kWriteLines / seconds);
    return true;
}

} // namespace

int main()
{
    BenchHost host;
    text_file_commands::Bind(host.Dispatcher());
    TRunArguments arguments;
    TRunContext ctx(host, arguments);
    SetRunStartSwitches(ctx.Vars);
    const BenchFolder folder("kolvex_text_bench_");
    const bool passed = BenchReadFile(ctx, folder) && BenchWriteLn(ctx, folder);
    return passed && host.boxes == 0 ? 0 : 1;
}
