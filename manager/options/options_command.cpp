// The Options command: the pause key released, the dialog for the running system, and the settings it wrote taken over by the program.
#include "manager/options/options_command.h"

#include "desktop/system_version.h"

namespace {

// Whether the running system lets the scheduler service keep scheduling after exit.
bool SystemAllowsSchedulingOnExit()
{
    const TSystemVersion version = RunningSystemVersion();
    return SchedulingOnExitAllowed(version.Platform == VER_PLATFORM_WIN32_WINDOWS, version.Major);
}

void TakeOver(TOptionsProgram& program, const TOptionsFollowUp& followUp)
{
    program.RegisterStopAndPauseKeys(followUp.StopKey, followUp.PauseKey);
    program.SetHostCaption(followUp.HostCaption);
    program.SetRunBalloon(followUp.RunBalloon);
    program.SetGuardScreenSaver(followUp.GuardScreenSaver);
}

} // namespace

void ShowOptions(TOptionsContext& context)
{
    context.Program.UnregisterPauseKey();
    const TOptionsPlace place{.ProgramFolder = context.ProgramFolder,
                              .DataFolder = context.DataFolder,
                              .SchedulingOnExitAllowed = SystemAllowsSchedulingOnExit()};
    ShowOptionsDialog(context.Application, context.MainWindow, context.Settings, place, context.Follow);
    TakeOver(context.Program, OptionsFollowUp(context.Settings));
}
