// TDialogScriptCompiler: the runtime looked for and started by its full path, the options asked for, the temporary copies made and removed, the wait.
#include "manager/compile/dialog_compiler.h"

#include "desktop/host_form.h"
#include "desktop/process_start.h"
#include "interpreter/file_access.h"
#include "interpreter/temporary_file.h"
#include "interpreter/translation.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/message_dialog.h"
#include "ui/module_path.h"

namespace {

constexpr std::string_view kOldWindowsPrefix = "95/98";

// The window stays painted but takes no input while the runtime runs.
class TDisabledWindow {
public:
    explicit TDisabledWindow(HWND window) : window_(window && ::IsWindowEnabled(window) ? window : nullptr)
    {
        if (window_) ::EnableWindow(window_, FALSE);
    }
    ~TDisabledWindow()
    {
        if (window_) ::EnableWindow(window_, TRUE);
    }
    TDisabledWindow(const TDisabledWindow&) = delete;
    TDisabledWindow& operator=(const TDisabledWindow&) = delete;

private:
    HWND window_;
};

} // namespace

std::string RuntimePath() { return ProgramFolderPath() + "\\" + kRuntimeFileName; }

TDialogScriptCompiler::TDialogScriptCompiler(TApplication& application, TfrmDrellan& hostForm,
                                             std::function<HWND()> owner, std::function<HWND()> mainWindow)
    : application_(application), hostForm_(hostForm), owner_(std::move(owner)), mainWindow_(std::move(mainWindow))
{
}

bool TDialogScriptCompiler::CompilerAvailable()
{
    if (FileExists(RuntimePath())) return true;
    Inform(Tr(CompileTexts::kNoCompiler));
    return false;
}

void TDialogScriptCompiler::CompileFile(const std::string& script, const std::string& output)
{
    if (const std::optional<TCompileChoice> choice = Ask(output)) Compile(script, *choice, {});
}

void TDialogScriptCompiler::CompileText(std::string_view plain, const std::string& scriptFolder,
                                        const std::string& output)
{
    const std::optional<TCompileChoice> choice = Ask(output);
    if (!choice) return;
    const TTemporaryFile copy(hostForm_.TempFolder(), plain);
    if (copy.Path().empty()) {
        Inform(Tr(CompileTexts::kCompilerNotStarted));
        return;
    }
    // Without a folder of its own, %SCRIPT_DIR% is the copy's folder.
    Compile(copy.Path(), *choice, scriptFolder);
}

std::optional<TCompileChoice> TDialogScriptCompiler::Ask(const std::string& output)
{
    const bool iconAllowed = !hostForm_.State().OSVersion.starts_with(kOldWindowsPrefix);
    return AskCompileOptions(application_, owner_(), mainWindow_(), output, iconAllowed);
}

void TDialogScriptCompiler::Compile(const std::string& script, const TCompileChoice& choice,
                                    const std::string& scriptFolder)
{
    const TCompileSeam seam{.RuntimePath = RuntimePath(),
                            .TempFolder = hostForm_.TempFolder(),
                            .Run = [this](const std::string& commandLine) { return RunRuntime(commandLine); }};
    if (CompileScript(script, choice, seam, scriptFolder) == TCompileOutcome::Ran) return;
    Inform(Tr(CompileTexts::kCompilerNotStarted));
}

void TDialogScriptCompiler::Inform(const std::string& text)
{
    ShowMessageDialog(application_, text, TMessageKind::Information, TMessageButtons::Ok, owner_());
}

bool TDialogScriptCompiler::RunRuntime(const std::string& commandLine)
{
    const std::string runtime = RuntimePath();
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION created{};
    std::string line = commandLine;  // the system may write into the line it is handed
    if (!::CreateProcessA(runtime.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE,
                          nullptr, nullptr, &startup, &created))
        return false;
    const TKernelHandle process(created.hProcess);
    const TKernelHandle thread(created.hThread);
    const TDisabledWindow disabled(owner_());
    // Only a stop asked for since the start ends the wait: the stop flag stays set between runs.
    const uint64_t generationAtStart = hostForm_.State().StopGeneration;
    WaitForProcess(process.Get(), {.LetMessagesRun = [this] { application_.ProcessMessages(); },
                                   .ShouldEnd = [this, generationAtStart] {
                                       return hostForm_.State().StopGeneration != generationAtStart ||
                                              hostForm_.ApplicationClosing();
                                   }});
    return true;
}
