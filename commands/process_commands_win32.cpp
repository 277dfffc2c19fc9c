// Run Program and ExecuteFile: starting programs through the desktop's process start and the shell, with the run's stop ending every wait.
#include "commands/process_commands.h"

#include <windows.h>

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "desktop/process_start.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace process_commands {

namespace {

int ShowCommandOf(TWindowMode mode)
{
    switch (mode) {
    case TWindowMode::Hidden: return SW_HIDE;
    case TWindowMode::Minimized: return SW_SHOWMINIMIZED;
    case TWindowMode::Maximized: return SW_SHOWMAXIMIZED;
    case TWindowMode::Normal: break;
    }
    // Normal breaks out of the switch to this return, which also serves a value outside the
    // enumeration.
    return SW_SHOWNORMAL;
}

// The run's waits let its messages run and end on its stop or when the program closes.
TWaitHooks WaitHooksOf(TRunContext& ctx)
{
    // Both hooks hold ctx by reference, so they must not outlive the run context; the callers here
    // build them just for the one call that waits.
    return {[&ctx] { ctx.Host.ProcessMessages(); },
            [&ctx] { return ctx.StopSeen() || DesktopOf(ctx).ApplicationClosing(); }};
}

// What the returned number means depends on the wait: a result of the waiting run, or the plain
// start's code. StartFailed must therefore be given the same wait to judge it.
int32_t StartOrRun(TRunContext& ctx, const std::string& commandLine, int showCommand, TRunWait wait)
{
    // A line of exactly 1024 characters still starts; one more is refused before any process is
    // created. The code returned counts as a failure in StartFailed with or without a wait.
    if (commandLine.size() > kRunCommandLineLimit) return kStartFailed;
    switch (wait) {
    // The boolean picks what ends the wait: false for the program's end, true for its being ready
    // for input.
    case TRunWait::UntilEnd: return RunAndWait(commandLine, showCommand, false, WaitHooksOf(ctx));
    case TRunWait::UntilReady: return RunAndWait(commandLine, showCommand, true, WaitHooksOf(ctx));
    case TRunWait::None: break;
    }
    return StartProgram(commandLine, showCommand);
}

// A failed start stops the run whatever the box is answered, and also when no box is shown.
void ReportFailedStart(TRunContext& ctx, const std::string& commandLine, int32_t result)
{
    // This returns ahead of StopMacro, so with "0" the run goes on and RP_RESULT is the only trace
    // of the failure.
    if (ReadSetting(ctx, "RP_DISPLAYERROR") == "0") return;
    ReportCommandError(ctx, StartErrorMessage(commandLine, result), TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort);
    ctx.Host.StopMacro();
}

void StartElevated(TRunContext& ctx, const std::string& commandLine, int showCommand, TRunWait wait)
{
    const TShellCommand command =
        SplitElevatedCommandLine(commandLine, [](const std::string& file) { return FileExists(file); });
    TShellStart start;
    start.File = command.Program;
    start.Parameters = command.Parameters;
    start.ShowCommand = showCommand;
    start.Elevate = true;
    // UntilReady has no counterpart here and counts as no wait.
    start.Wait = wait == TRunWait::UntilEnd;
    ShellExecuteWait(start, WaitHooksOf(ctx));
}

} // namespace

void RunProgram(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string commandLine = ctx.Resolve(argument);
    const int showCommand = ShowCommandOf(WindowModeFromSetting(ReadSetting(ctx, "RP_WINDOWMODE")));
    const TRunWait wait = RunWaitFromSetting(ReadSetting(ctx, "RP_WAIT"));
    if (SettingIsOn(ctx, "RP_ADMIN")) {
        // This path returns before RP_RESULT is set, so the variable keeps whatever an earlier
        // command left in it. The length limit in StartOrRun does not apply here either.
        StartElevated(ctx, commandLine, showCommand, wait);
        return;
    }
    const int32_t result = StartOrRun(ctx, commandLine, showCommand, wait);
    // The result is stored before the failure is judged, so it is already there when
    // ReportFailedStart shows its box or stops the run.
    SetResult(ctx, "RP_RESULT", IntToStr(result));
    if (StartFailed(wait, result)) ReportFailedStart(ctx, commandLine, result);
}

void ExecuteFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The argument is cut without another Resolve, because it arrives resolved; a comma that came
    // out of a variable therefore counts in the cut too.
    const TShellCommand command = SplitExecuteFileArgument(argument);
    TShellStart start;
    start.File = command.Program;
    start.Parameters = command.Parameters;
    ShellExecuteWait(start, WaitHooksOf(ctx));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("RUN", RunProgram);
    dispatcher.Bind("EXE", ExecuteFile);
}

} // namespace process_commands
