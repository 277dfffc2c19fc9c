// Run requests as other programs send them: the input is a copy-data message's bytes, and split at its NULs
// the parameters of a command line. A request text is cut into a trimmed name before the first slash and
// its options, reads the same without the service's prefix and when written back as name and options; the
// switches agree with each other; and a request served over a small macro table leaves no record running.
#include <algorithm>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "interpreter/script_text.h"
#include "manager/runs/copy_data_reply.h"
#include "manager/library/macro_table.h"
#include "manager/runs/run_dispatch.h"
#include "manager/runs/run_request.h"
#include "manager/program/startup_switches.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A command line holds at most some thousands of characters; more parameters add nothing.
constexpr size_t kMaxParameters = 64;

// A plain macro, one whose manual runs ask for its password, and one in a group.
constexpr std::string_view kTable =
    "Hello::::::1:0:\"\":0:::::0::::1::H:General:I:Y:0::\r\n"
    "Secret::::::1:0:\"\":2:::::0::::1::H:General:I:Y:0::\r\n"
    "Morning Report:23456:08:30:::1:0:\"%TEMP%\\morning.log\":0:::::0::::1::H:Office\\Reports:I:Y:0::\r\n";

// Every script file exists; the password prompt is cancelled; a run gives back its parameters.
class ScriptRunner final : public TRunHost {
public:
    std::string GroupFolder(const std::string& groupPath) override { return "C:\\Library\\" + groupPath; }
    bool FileExists(const std::string& path) override { return path.ends_with(".scp"); }
    std::string RunScript(const TScriptRunOrder& order) override { return "ran " + order.Parameters; }
    void SetMacroPassword(std::string_view) override {}
    void ClearMacroPassword() override {}
    TSecretText AskPassword() override { return {}; }
    std::optional<TSecretText> ReadPasswordFile(const std::string&) override { return std::nullopt; }
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    void SetSchedulerRunning(bool) override {}
    std::string Today() override { return "6/1/2024"; }
    TClockTime Now() override { return {10, 0}; }
    void RunStarted() override {}
    void RunFinished(int32_t) override {}
};

bool IsTrimmed(std::string_view text) { return TrimView(text) == text; }

void CheckRequest(std::string_view text)
{
    const TRunRequest request = ParseRunRequest(text);
    FuzzCheck(IsTrimmed(request.Name) && IsTrimmed(request.Parameters) && IsTrimmed(request.LogFile),
              "the parts of a request are trimmed");
    FuzzCheck(request.Name.find('/') == std::string::npos, "the name ends at the first slash");
    FuzzCheck(request.LogFile.find('/') == std::string::npos, "the log file ends at the next slash");
    FuzzCheck(request.LogFileGiven == (text.find("/LOGFILE=") != std::string_view::npos),
              "a log file is given by its switch");
    if (!request.LogFileGiven)
        FuzzCheck(request.LogFile.empty() && request.LogLevel == "0" && request.Purge.empty(),
                  "without the switch the run keeps its own log");
    const TRunRequest rewritten = ParseRunRequest(request.Name + "/" + request.Parameters);
    // Only the name and the options: blanks dropped after the first slash may join it to a "LOGFILE=" option.
    FuzzCheck(rewritten.Name == request.Name && rewritten.Parameters == request.Parameters,
              "a request written as its name and options reads the same");
    const TRunRequest ofService = ParseRunRequest(StripServicePrefix("-SVC:" + std::string(text)));
    FuzzCheck(ofService.Name == request.Name && ofService.Parameters == request.Parameters,
              "the service's prefix changes nothing");
}

void CheckSwitches(const std::vector<std::string>& parameters)
{
    for (const std::string_view setting : {"0", "1", ""}) {
        const TStartupSwitches switches = ReadStartupSwitches(parameters, setting);
        FuzzCheck(switches.HasParameters == !parameters.empty(), "parameters are seen");
        FuzzCheck(!switches.RunRequest || switches.HasParameters, "a run request needs a parameter");
        FuzzCheck(!switches.SingleInstanceTest || (setting != "0" && !switches.Editor && !switches.RunRequest),
                  "the one-instance rule stands aside for the editor and run requests");
        if (parameters.empty()) continue;
        const std::string_view first = TrimView(parameters.front());
        const std::pair<std::string_view, bool> leading[] = {
            {"-HIDE", switches.Hide},         {"/HIDE", switches.Hide},     {"-NOSYSTRAY", switches.NoTray},
            {"/NOSYSTRAY", switches.NoTray}, {"-EDITOR", switches.Editor},
        };
        for (const auto& [name, seen] : leading)
            if (first.starts_with(name))
                FuzzCheck(seen && !switches.RunRequest, "a first parameter that is a switch asks for no run");
    }
}

// The command line's parameters: the input's pieces between NULs.
std::vector<std::string> ParametersOf(std::string_view bytes) { return PiecesBetweenNuls(bytes, kMaxParameters); }

void CheckServed(std::string_view text)
{
    TMacroTable table;
    table.LoadText(kTable);
    ScriptRunner host;
    TRunDispatch dispatch(table, host);
    const TRequestOutcome outcome = dispatch.RunRequest(std::string(text));
    FuzzCheck(table.GetRunningMacros() == 0, "a served request leaves no macro running");
    FuzzCheck(outcome.Found || outcome.Result.empty(), "a request of nothing runs nothing");
    TReplyKeeper replies(1);
    FuzzCheck(replies.Keep(outcome.Result) == outcome.Result + "  ", "the reply is the result and two blanks");
    const TRunRequest request = ParseRunRequest(text);
    if (outcome.Found && SameText(request.Name, "Hello"))
        FuzzCheck(outcome.Result == "ran " + request.Parameters, "the macro runs with the request's options");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = FuzzText(data, size);
    const std::string request = RequestTextFromCopyData(data, size);
    FuzzCheck(request == bytes.substr(0, bytes.find('\0')), "a copy-data request ends at its first NUL");
    CheckRequest(request);
    CheckServed(request);

    const std::vector<std::string> parameters = ParametersOf(bytes);
    CheckSwitches(parameters);
    const std::string joined = JoinParameters(parameters);
    if (ReadStartupSwitches(parameters, "1").RunRequest) CheckRequest(StripServicePrefix(joined));
    return 0;
}
