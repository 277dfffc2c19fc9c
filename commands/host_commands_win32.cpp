// The icon command and WaitReady, served by the desktop's host form.
#include "commands/host_commands.h"

#include <string_view>

#include "desktop/desktop_services.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace host_commands {

// Turns two script commands into calls on the desktop services, resolving the script's text first;
// Bind ties each routine to its three-letter code.
void ChangeIcon(TRunContext& ctx, const std::string& argument, int32_t)
{
    const size_t comma = argument.find(',');
    // The cut comes before resolving, so a comma inside a variable's value stays in the file name;
    // without a comma the whole argument is the file.
    const std::string file = ctx.Resolve(std::string_view(argument).substr(0, comma));
    const std::string index =
        comma == std::string::npos ? std::string() : ctx.Resolve(std::string_view(argument).substr(comma + 1));
    DesktopOf(ctx).ChangeIcon(file, StrToIntOrZero(index));
}

void WaitReady(TRunContext& ctx, const std::string& argument, int32_t)
{
    DesktopServices& desktop = DesktopOf(ctx);
    if (ctx.Resolve(argument) != "1") {
        desktop.WaitReady(false);
        return;
    }
    const bool blinking = ctx.State.BlinkTray;
    // Restored below only if it was on.
    ctx.State.BlinkTray = false;
    desktop.WaitReady(true);
    if (blinking) ctx.State.BlinkTray = true;
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("ICO", ChangeIcon);
    dispatcher.Bind("WRD", WaitReady);
}

} // namespace host_commands
