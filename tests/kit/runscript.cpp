// runscript: runs one script with the real host form, prints its result, and logs and answers every box it shows.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>

#include "interpreter/run_entries.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/kit_lines.h"
#include "ui/timer.h"

namespace {

constexpr int kExitUsage = 2;
// For an exception that leaves the run. A script that ran to its end gives 0 whatever its result
// says, so callers must read the printed result.
constexpr int kExitFailure = 3;
constexpr UINT kFileStopPollMs = 20;

struct TKitOptions {
    std::deque<std::string> Answers;
    // Optional, so that a given 0 differs from no option at all.
    std::optional<UINT> StopAfterMs;
    std::string StopWhenFile;
    std::string Script;
    std::string Parameters;
};

void PrintUsage()
{
    std::fputs("usage: runscript [--answer BUTTON]... [--stop-after MS] [--stop-when-file FILE] SCRIPT [PARAMETERS]\n", stderr);
}

std::optional<TKitOptions> ParseArguments(int argc, char** argv)
{
    TKitOptions options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        // Checked before any value is taken, so the ++i below stay inside argv. With "--answer" as
        // the last word, i + 1 equals argc and the usage is shown.
        if ((argument == "--answer" || argument == "--stop-after" || argument == "--stop-when-file") && i + 1 >= argc)
            return std::nullopt;
        if (argument == "--answer") {
            options.Answers.emplace_back(argv[++i]);
        } else if (argument == "--stop-after") {
            options.StopAfterMs = static_cast<UINT>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--stop-when-file") {
            options.StopWhenFile = argv[++i];
        } else {
            // The first word that is no option is the script. Everything after it goes to the
            // script, even a word such as --answer.
            break;
        }
    }
    if (i >= argc) return std::nullopt;
    options.Script = argv[i++];
    for (; i < argc; ++i) {
        if (!options.Parameters.empty()) options.Parameters += ' ';
        options.Parameters += argv[i];
    }
    return options;
}

// The script's file name without folder and extension.
std::string BaseName(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "demo.v2.txt" becomes "demo.v2". A name that starts with its
    // only dot is kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void WriteBytes(FILE* stream, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    // Flushed at once so that a program reading the stream sees each box while the script still
    // runs.
    std::fflush(stream);
}

int RunScript(TKitOptions& options)
{
    TKolvexProgram program;
    TfrmDrellan& host = program.HostForm();
    // Called for each box; the button it returns is the answer. It holds `options` by reference,
    // which is fine because main owns them for longer than the program lives.
    program.Application().SetDialogObserver([&options](const TDialogNotice& notice) -> std::optional<std::string> {
        WriteBytes(stderr, "BOX: " + BoxLine(notice.Caption, notice.Text, notice.Buttons) + "\n");
        const TBoxAnswer answer = ChooseAnswer(notice.Buttons, options.Answers);
        if (!answer.NotOffered.empty()) WriteBytes(stderr, "KIT: answer " + answer.NotOffered + " is not offered\n");
        return answer.Button;
    });

    // Both timers are declared after `program`, so they are destroyed before the host their
    // handlers refer to.
    TTimer stopTimer;
    stopTimer.SetEnabled(false);
    if (options.StopAfterMs) {
        stopTimer.OnTimer = [&] {
            // Switched off before the stop, so the stop is asked for only once.
            stopTimer.SetEnabled(false);
            host.StopMacro();
        };
        stopTimer.SetInterval(*options.StopAfterMs);
        stopTimer.SetEnabled(true);
    }
    // A stop as soon as a file exists: something the run started tells the kit it has got there.
    TTimer fileStopTimer;
    fileStopTimer.SetEnabled(false);
    if (!options.StopWhenFile.empty()) {
        fileStopTimer.OnTimer = [&] {
            // Only existence counts, not content, so the file may still be empty.
            if (::GetFileAttributesA(options.StopWhenFile.c_str()) == INVALID_FILE_ATTRIBUTES) return;
            fileStopTimer.SetEnabled(false);
            host.StopMacro();
        };
        fileStopTimer.SetInterval(kFileStopPollMs);
        fileStopTimer.SetEnabled(true);
    }

    TRunArguments arguments;
    arguments.Name = BaseName(options.Script);
    arguments.ScriptFile = options.Script;
    arguments.OverwriteLog = "0";
    arguments.LogLevel = "0";
    arguments.EncryptionMode = "0";
    arguments.Parameters = options.Parameters;
    // RunMacro comes back only with the script's result, so the box observer and both timers must
    // be set up before this call.
    const std::string result = RunMacro(host, arguments, kDebugOff);
    WriteBytes(stdout, result + "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Binary mode keeps "\n" as one byte, where text mode would write "\r\n". It must be set
    // before the first output.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::optional<TKitOptions> options = ParseArguments(argc, argv);
    if (!options) {
        PrintUsage();
        return kExitUsage;
    }
    try {
        return RunScript(*options);
    } catch (const std::exception& error) {
        // Goes to stderr, so stdout carries nothing but a script's result.
        std::fprintf(stderr, "KIT: %s\n", error.what());
    } catch (...) {
        std::fputs("KIT: unknown exception\n", stderr);
    }
    return kExitFailure;
}
