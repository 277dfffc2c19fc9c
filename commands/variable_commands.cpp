// Assigned: whether the run's variables or the program's "/name=value" parameters know a name.
#include "commands/variable_commands.h"

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "interpreter/value_resolution.h"

namespace variable_commands {

void Assigned(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    SetResult(ctx, cut.Rest, BoolText(false));
    const bool known =
        ctx.Vars.Find(cut.Piece) != nullptr || ProcessParameterValue(ctx.Host.ProcessParameters(), cut.Piece);
    if (known) SetResult(ctx, cut.Rest, BoolText(true));
}

void Bind(CommandDispatcher& dispatcher) { dispatcher.Bind("ASS", Assigned); }

} // namespace variable_commands
