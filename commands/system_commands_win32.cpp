// ShutDownWindows through the desktop's session end, and PlayWav through the system's sound player.
#include "commands/system_commands.h"

#include <windows.h>
#include <mmsystem.h>

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace system_commands {

// Carries a script's shutdown action through to the end of the Windows session, and plays wave
// files synchronously. ShutdownFlags builds its masks without windows.h, so a mismatch with the
// system's values stops the build here.
static_assert(kExitLogOff == EWX_LOGOFF && kExitShutDown == EWX_SHUTDOWN && kExitReboot == EWX_REBOOT &&
              kExitForce == EWX_FORCE);

namespace {

constexpr const char* kNoShutdownPrivilege = "Unable to modify security rights for shutdown privileges.";

// Logs off only once the privilege is enabled; a refusal is reported and returns normally, so the
// caller carries on.
void ExitWindowsWithPrivilege(TRunContext& ctx, uint32_t flags)
{
    TSessionEnd& session = DesktopOf(ctx).SessionEnd();
    if (session.EnableShutdownPrivilege()) {
        session.EndLogon(flags);
        return;
    }
    ReportCommandError(ctx, kNoShutdownPrivilege, TMsgDlgType::mtError);
}

} // namespace

void ShutDownWindows(TRunContext& ctx, const std::string& argument, int32_t)
{
    // Action 4 gives 0x2 | 0x4 = 0x6, a forced restart; unreadable text counts as 0, a shut down.
    const uint32_t flags = ShutdownFlags(StrToIntOrZero(ctx.Resolve(argument)));
    ctx.Host.StopMacro();
    ExitWindowsWithPrivilege(ctx, flags);
    // Reached after a refused privilege too.
    DesktopOf(ctx).CloseHostForm();
}

// Without SND_ASYNC the call blocks, holding the run until the sound ends.
void PlayWav(TRunContext&, const std::string& argument, int32_t)
{
    ::PlaySoundA(argument.c_str(), nullptr, SND_FILENAME);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("SDW", ShutDownWindows);
    dispatcher.Bind("PLA", PlayWav);
}

} // namespace system_commands
