// SetFocus, GetWindowHandle and GetActiveWindow as the dispatcher carries them out, on the window search.
#include "interpreter/inline_window_commands.h"

#include "commands/command_pattern.h"
#include "commands/window_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/window_search.h"

// Carries out window commands by reading the run's settings, searching for a window by title, and
// bringing it to the front or storing its handle. The dispatcher reaches the routines through the
// codes bound at the end. Both title searches take their search options from the run's context and
// treat a zero handle as no window.
void InlineSetFocus(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string target = ctx.Resolve(argument);
    // The handle path returns without a search, so neither the stop check nor the not-present box
    // below applies to it.
    if (SettingIsOn(ctx, "WIN_USEHANDLE")) {
        ForceForeground(WindowHandleFromNumber(StrToIntOrZero(target)));
        return;
    }
    if (const intptr_t window = FindNamedWindow(WindowSearchFor(ctx), target)) {
        ForceForeground(window);
        return;
    }
    // A search that a stop request cut short reports nothing.
    if (ctx.StopSeen()) return;
    ReportWindowNotPresent(ctx, target);
}

void InlineGetWindowHandle(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    // Only the title is resolved here. A zero handle skips the store, so the variable keeps its
    // earlier value.
    if (const intptr_t window = FindNamedWindow(WindowSearchFor(ctx), ctx.Resolve(cut.Piece)))
        SetResult(ctx, cut.Rest, WindowHandleText(window));
}

void InlineGetActiveWindow(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    if (SettingIsOn(ctx, "GAW_TYPE"))
        GetActiveChildWindow(ctx, argument, extra);
    else
        GetActiveWindow(ctx, argument, extra);
}

void BindInlineWindowCommands(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("SET", InlineSetFocus);
    dispatcher.Bind("GWH", InlineGetWindowHandle);
    dispatcher.Bind("GAW", InlineGetActiveWindow);
}
