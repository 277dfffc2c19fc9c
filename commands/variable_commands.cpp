// Assigned: whether the run's variables or the program's "/name=value" parameters know a name.
#include "commands/variable_commands.h"

#include <string_view>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace variable_commands {

namespace {

// A "/name=value" parameter of the program with this name (parameters without "=" name nothing).
bool IsProcessParameter(TRunContext& ctx, std::string_view name)
{
    for (const std::string& parameter : ctx.Host.ProcessParameters()) {
        if (parameter.empty() || parameter.front() != '/') continue;
        const size_t equals = parameter.find('=');
        if (equals == std::string::npos) continue;
        if (SameText(std::string_view(parameter).substr(1, equals - 1), name)) return true;
    }
    return false;
}

} // namespace

void Assigned(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    SetResult(ctx, cut.Rest, BoolText(false));
    const bool known = ctx.Vars.Find(cut.Piece) != nullptr || IsProcessParameter(ctx, cut.Piece);
    if (known) SetResult(ctx, cut.Rest, BoolText(true));
}

void Bind(CommandDispatcher& dispatcher) { dispatcher.Bind("ASS", Assigned); }

} // namespace variable_commands
