// program_target: a stand-in for the program that the kit's own tests drive: a main window of the program's class answering run requests, and message dialogs.
//
// Options: --box TEXT (before the main window exists, shows TEXT in a Yes/No confirmation and ends
// with its modal result); --exit-code N (the exit code after a close, default 0).
// Run requests: "box:TEXT" shows TEXT in a Yes/No confirmation and replies "box:" and the button
// chosen; any other request replies "echo:" and the request. Every reply ends with two blanks.
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include <windows.h>

#include "tests/kit/program_control.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/message_dialog.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;

struct TTargetOptions {
    std::optional<std::string> StartBox;
    int ExitCode = 0;
};

std::optional<TTargetOptions> ParseOptions(int argc, char** argv)
{
    TTargetOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        if (option == "--box")
            options.StartBox = argv[++i];
        else if (option == "--exit-code")
            options.ExitCode = std::atoi(argv[++i]);
        else
            return std::nullopt;
    }
    return options;
}

std::string ButtonName(int modalResult)
{
    switch (modalResult) {
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "Cancel";
    }
}

int Confirm(TApplication& application, const std::string& text)
{
    return ShowMessageDialog(application, text, TMessageKind::Confirmation, TMessageButtons::YesNo);
}

// The main window: replies to run requests from a text it keeps until the next request.
class TTargetForm : public TForm {
public:
    explicit TTargetForm(TApplication& application)
        : TForm(application, {.ClassName = kProgramWindowClass, .Caption = "Kolvex target"})
    {
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COPYDATA) return Reply(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        if (message == WM_CLOSE) {
            Application().Terminate();
            return 0;
        }
        return TForm::HandleMessage(message, wParam, lParam);
    }

private:
    LRESULT Reply(const COPYDATASTRUCT& data)
    {
        const char* text = static_cast<const char*>(data.lpData);
        const std::string request = text && data.cbData > 0 ? std::string(text, data.cbData - 1) : std::string();
        constexpr std::string_view kBoxRequest = "box:";
        if (request.starts_with(kBoxRequest))
            reply_ = "box:" + ButtonName(Confirm(Application(), request.substr(kBoxRequest.size())));
        else
            reply_ = "echo:" + request;
        reply_ += "  ";
        return reinterpret_cast<LRESULT>(reply_.c_str());
    }

    std::string reply_;
};

int RunTarget(const TTargetOptions& options)
{
    TApplication application("Kolvex");
    if (options.StartBox) return Confirm(application, *options.StartBox);
    TTargetForm form(application);
    application.Run();
    return options.ExitCode;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<TTargetOptions> options = ParseOptions(argc, argv);
    if (!options) return kExitUsage;
    try {
        return RunTarget(*options);
    } catch (const std::exception&) {
        return kExitFailure;
    }
}
