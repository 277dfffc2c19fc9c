// Program starts through CreateProcess and the shell, and the waits for a process that keep the message queue running.
#include "desktop/process_start.h"

#include <shellapi.h>

#include "ui/handles.h"

namespace {

// Every wait looks at the stop and lets messages run at least this often, whatever arrives.
constexpr DWORD kWaitSliceMilliseconds = 50;
// The simple start's code for a file that is no program.
constexpr int32_t kBadFormatCode = ERROR_BAD_FORMAT;

struct TStartedProgram {
    TKernelHandle Process;
    DWORD Error = ERROR_SUCCESS;
};

TStartedProgram CreateProgram(const std::string& commandLine, int showCommand)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION created{};
    // The system may write into the line it is handed.
    std::string line = commandLine;
    // A console of its own, so that a console program never shares (or holds up) the console of the
    // program that runs the script.
    const DWORD flags = NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE;
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &created))
        return {TKernelHandle(), ::GetLastError()};
    const TKernelHandle thread(created.hThread);
    return {TKernelHandle(created.hProcess), ERROR_SUCCESS};
}

bool HasEnded(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

int32_t ExitCodeOf(HANDLE process)
{
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code)) return kStillActive;
    return static_cast<int32_t>(code);
}

int32_t SimpleStartFailureCode(DWORD error)
{
    if (error < static_cast<DWORD>(kFirstStartSuccess)) return static_cast<int32_t>(error);
    if (error == ERROR_BAD_EXE_FORMAT) return kBadFormatCode;
    return 0;
}

} // namespace

bool WaitForProcess(HANDLE process, const TWaitHooks& hooks)
{
    while (true) {
        // Any input wakes the wait, posted messages too: the stop key arrives as a posted hot key.
        const DWORD woke =
            ::MsgWaitForMultipleObjectsEx(1, &process, kWaitSliceMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke == WAIT_FAILED) return false;
        hooks.LetMessagesRun();
        if (hooks.ShouldEnd()) return HasEnded(process);
    }
}

bool WaitForProcessReady(HANDLE process, const TWaitHooks& hooks)
{
    while (true) {
        // Ready (0), or a process with no message queue to wait for, or one that has ended (WAIT_FAILED).
        if (::WaitForInputIdle(process, kWaitSliceMilliseconds) != WAIT_TIMEOUT) return true;
        hooks.LetMessagesRun();
        if (hooks.ShouldEnd()) return HasEnded(process);
    }
}

int32_t RunAndWait(const std::string& commandLine, int showCommand, bool waitForInput, const TWaitHooks& hooks)
{
    if (commandLine.size() > kRunAndWaitLineLimit) return kStartFailed;
    const TStartedProgram started = CreateProgram(commandLine, showCommand);
    if (!started.Process) return kStartFailed;
    if (waitForInput)
        WaitForProcessReady(started.Process.Get(), hooks);
    else
        WaitForProcess(started.Process.Get(), hooks);
    return ExitCodeOf(started.Process.Get());
}

int32_t StartProgram(const std::string& commandLine, int showCommand)
{
    const TStartedProgram started = CreateProgram(commandLine, showCommand);
    if (!started.Process) return SimpleStartFailureCode(started.Error);
    return kStartSucceeded;
}

bool ShellExecuteWait(const TShellStart& start, const TWaitHooks& hooks)
{
    if (start.File.empty()) return false;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // A file that cannot be opened reports nothing: no box of the shell's own holds the run.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = start.Elevate ? "runas" : nullptr;
    info.lpFile = start.File.c_str();
    info.lpParameters = start.Parameters.empty() ? nullptr : start.Parameters.c_str();
    info.lpDirectory = start.Folder.empty() ? nullptr : start.Folder.c_str();
    info.nShow = start.ShowCommand;
    if (!::ShellExecuteExA(&info)) return false;
    // No process when the shell handed the file to a program already running.
    const TKernelHandle process(info.hProcess);
    if (start.Wait && process) WaitForProcess(process.Get(), hooks);
    return true;
}
