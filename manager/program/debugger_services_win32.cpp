// The debugger's services: the stop, the foreground and own windows, the quiet desktop, files and the information box through the host form and the system; and the debug run with its password held only while it runs.
#include "manager/program/debugger_services.h"

#include <string_view>

#include <windows.h>

#include "desktop/host_form.h"
#include "interpreter/file_access.h"
#include "interpreter/run_entries.h"
#include "manager/dialogs/dialog_buttons.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/library/text_lines.h"
#include "manager/runs/run_dispatch.h"
#include "manager/settings/settings_access.h"
#include "ui/application.h"
#include "ui/message_dialog.h"

namespace {

HWND WindowOf(intptr_t window) { return reinterpret_cast<HWND>(window); }

bool IsProgramBox(intptr_t window)
{
    DWORD process = 0;
    if (!::GetWindowThreadProcessId(WindowOf(window), &process) || process != ::GetCurrentProcessId()) return false;
    char className[64] = {};
    ::GetClassNameA(WindowOf(window), className, sizeof(className));
    return std::string_view(className) == kMessageDialogClass || std::string_view(className) == kApplicationWindowClass;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeStream(file.get());
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines(*bytes)) lines.emplace_back(line);
    return lines;
}

// An information box captioned with the program's title, as the program's other boxes about a run.
void ShowInformationBox(TApplication& application, const std::string& text)
{
    const std::unique_ptr<TMessageDialog> box =
        CreateMessageDialog(application, text, TMessageKind::Information, {TDialogButton::Ok});
    PrepareMessageDialog(*box, application.Title(), "", IDOK);
    box->ShowModal();
}

// An enciphered copy's password, held where the interpreter reads it for the run and wiped after it.
class TRunPassword {
public:
    TRunPassword(TRunHost& passwords, std::string_view password) : passwords_(passwords), held_(!password.empty())
    {
        if (held_) passwords_.SetMacroPassword(password);
    }
    ~TRunPassword()
    {
        if (held_) passwords_.ClearMacroPassword();
    }
    TRunPassword(const TRunPassword&) = delete;
    TRunPassword& operator=(const TRunPassword&) = delete;

private:
    TRunHost& passwords_;
    bool held_;
};

} // namespace

TDebuggerServices HostDebuggerServices(TfrmDrellan& host, TSettingsStore& settings)
{
    TDebuggerServices services;
    services.StopMacro = [&host] { host.StopMacro(); };
    services.ForegroundWindow = [] { return reinterpret_cast<intptr_t>(::GetForegroundWindow()); };
    services.IsProgramBox = IsProgramBox;
    services.IsWindowVisible = [](intptr_t window) { return ::IsWindowVisible(WindowOf(window)) != FALSE; };
    services.WaitReady = [&host] { host.WaitReady(false); };
    services.ForceForeground = [&host](intptr_t window) { host.ForceForeground(WindowOf(window)); };
    services.FileExists = [](const std::string& path) { return FileExists(path); };
    services.ReadLines = ReadTextLines;
    services.DeleteOneFile = [](const std::string& path) { RemoveFile(path); };
    services.ShowInformation = [&host](const std::string& text) { ShowInformationBox(host.Application(), text); };
    services.Setting = [&settings](const std::string& name) { return SettingOr(settings, name); };
    return services;
}

void RunDebugMacro(TfrmDrellan& host, TRunHost& passwords, TRunArguments& arguments, intptr_t excluded1,
                   intptr_t excluded2, std::string_view password)
{
    host.ExcludedWnd1 = WindowOf(excluded1);
    host.ExcludedWnd2 = WindowOf(excluded2);
    const TRunPassword held(passwords, password);
    static_cast<void>(DebugMacro(host, arguments));
}
