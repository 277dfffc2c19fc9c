// The window waits: WaitWindowOpen and WaitWindowClosed by title or handle, and WaitWindowChanged for the foreground window.
#include "commands/window_commands.h"

#include <optional>

#include "commands/command_pattern.h"
#include "desktop/window_search.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace window_commands {

namespace {

// Whether the window the argument names is there now; WF_TYPE is read again at every test.
bool WindowPresent(TRunContext& ctx, const std::string& window, bool byHandle)
{
    if (byHandle) return WindowHandleExists(WindowHandleFromNumber(StrToIntOrZero(window)));
    std::string matched;
    return MatchWindowTitle(WindowSearchFor(ctx), window, matched);
}

void WaitForWindow(TRunContext& ctx, const std::string& window, bool open)
{
    const double timeout = TimeoutSeconds(ctx, ReadSetting(ctx, "WW_TIMEOUT"));
    const bool byHandle = SettingIsOn(ctx, "WIN_USEHANDLE");
    // A search a stop cut short says nothing about the window.
    WaitWithTimeout(ctx, "WW_RESULT", timeout,
                    [&] { return WindowPresent(ctx, window, byHandle) == open && !ctx.StopSeen(); });
}

} // namespace

void WaitWindowOpen(TRunContext& ctx, const std::string& argument, int32_t) { WaitForWindow(ctx, argument, true); }

void WaitWindowClosed(TRunContext& ctx, const std::string& argument, int32_t) { WaitForWindow(ctx, argument, false); }

void WaitWindowChanged(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::optional<int64_t> seconds = TryStrToInt64(argument);
    const double timeout = seconds && *seconds > 0 ? static_cast<double>(*seconds) : 0.0;
    const intptr_t noted = ctx.Host.ForegroundWindow();
    WaitWithTimeout(ctx, "WCC_RESULT", timeout, [&] { return ctx.Host.ForegroundWindow() != noted; });
}

} // namespace window_commands
