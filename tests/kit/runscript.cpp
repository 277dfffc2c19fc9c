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
#include "manager/program_wiring.h"
#include "ui/timer.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;

struct TKitOptions {
    std::deque<std::string> Answers;
    std::optional<UINT> StopAfterMs;
    std::string Script;
    std::string Parameters;
};

void PrintUsage()
{
    std::fputs("usage: runscript [--answer BUTTON]... [--stop-after MS] SCRIPT [PARAMETERS]\n", stderr);
}

std::optional<TKitOptions> ParseArguments(int argc, char** argv)
{
    TKitOptions options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--answer" || argument == "--stop-after") && i + 1 >= argc) return std::nullopt;
        if (argument == "--answer") {
            options.Answers.emplace_back(argv[++i]);
        } else if (argument == "--stop-after") {
            options.StopAfterMs = static_cast<UINT>(std::strtoul(argv[++i], nullptr, 10));
        } else {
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
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Line breaks written as the two characters "\n", so that one box is one line.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\r' || text[i] == '\n')
            line += "\\n";
        else
            line += text[i];
    }
    return line;
}

std::string JoinedButtons(const std::vector<std::string>& buttons)
{
    std::string joined;
    for (const std::string& button : buttons) joined += (joined.empty() ? "" : ",") + button;
    return joined;
}

bool Offers(const TDialogNotice& notice, const std::string& button)
{
    for (const std::string& offered : notice.Buttons)
        if (offered == button) return true;
    return false;
}

// The next given answer when the box offers it; otherwise OK when offered, else the first button.
std::string ChooseAnswer(const TDialogNotice& notice, std::deque<std::string>& answers)
{
    if (!answers.empty()) {
        std::string given = answers.front();
        answers.pop_front();
        if (Offers(notice, given)) return given;
        std::fprintf(stderr, "KIT: answer %s is not offered\n", given.c_str());
    }
    if (Offers(notice, "OK")) return "OK";
    return notice.Buttons.empty() ? std::string() : notice.Buttons.front();
}

void WriteBytes(FILE* stream, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

int RunScript(TKitOptions& options)
{
    TKolvexProgram program;
    TfrmDrellan& host = program.HostForm();
    program.Application().SetDialogObserver([&options](const TDialogNotice& notice) -> std::optional<std::string> {
        WriteBytes(stderr, "BOX: " + notice.Caption + " | " + OneLine(notice.Text) + " | " +
                               JoinedButtons(notice.Buttons) + "\n");
        return ChooseAnswer(notice, options.Answers);
    });

    TTimer stopTimer;
    stopTimer.SetEnabled(false);
    if (options.StopAfterMs) {
        stopTimer.OnTimer = [&] {
            stopTimer.SetEnabled(false);
            host.StopMacro();
        };
        stopTimer.SetInterval(*options.StopAfterMs);
        stopTimer.SetEnabled(true);
    }

    TRunArguments arguments;
    arguments.Name = BaseName(options.Script);
    arguments.ScriptFile = options.Script;
    arguments.OverwriteLog = "0";
    arguments.LogLevel = "0";
    arguments.EncryptionMode = "0";
    arguments.Parameters = options.Parameters;
    const std::string result = RunMacro(host, arguments, kDebugOff);
    WriteBytes(stdout, result + "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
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
        std::fprintf(stderr, "KIT: %s\n", error.what());
    } catch (...) {
        std::fputs("KIT: unknown exception\n", stderr);
    }
    return kExitFailure;
}
