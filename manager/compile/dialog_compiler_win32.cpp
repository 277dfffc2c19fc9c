// TDialogScriptCompiler: the runtime looked for and started by its full path, the options asked for, the temporary copies made and removed, the wait.
#include "manager/compile/dialog_compiler.h"

#include <functional>

#include "desktop/host_form.h"
#include "interpreter/file_access.h"
#include "interpreter/temporary_file.h"
#include "interpreter/translation.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/message_dialog.h"
#include "ui/module_path.h"

namespace {

constexpr std::string_view kOldWindowsPrefix = "95/98";
constexpr DWORD kWaitSliceMilliseconds = 100;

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

// Waits for the process, the program's windows painted meanwhile (and messages sent to them served)
// but nothing else taken: the tray menu, hot keys, the scheduler's timer and other posted messages
// wait in the queue until the compile is done. `shouldEnd` is asked between slices.
void WaitPainting(HANDLE process, const std::function<bool()>& shouldEnd)
{
    while (true) {
        const DWORD woke =
            ::MsgWaitForMultipleObjects(1, &process, FALSE, kWaitSliceMilliseconds, QS_PAINT | QS_SENDMESSAGE);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return;
        MSG message;
        while (::PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT))
            ::DispatchMessageA(&message);
        if (shouldEnd()) return;
    }
}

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
        Inform(FailureText(TCompileOutcome::CopyNotWritten, {}));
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
    const TCompileOutcome outcome = CompileScript(script, choice, seam, scriptFolder);
    if (outcome != TCompileOutcome::Ran) Inform(FailureText(outcome, script));
}

std::string TDialogScriptCompiler::FailureText(TCompileOutcome outcome, const std::string& script) const
{
    switch (outcome) {
    case TCompileOutcome::ScriptUnreadable: return Tr(CompileTexts::kScriptUnreadable) + "\r\n" + script;
    case TCompileOutcome::CopyNotWritten:
        return Tr(CompileTexts::kCopyNotWritten) + "\r\n" + hostForm_.TempFolder();
    case TCompileOutcome::Ran:
    case TCompileOutcome::StartFailed: break;
    }
    return Tr(CompileTexts::kCompilerNotStarted);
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
    WaitPainting(process.Get(), [this] { return hostForm_.ApplicationClosing(); });
    return true;
}
