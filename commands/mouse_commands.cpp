// The mouse commands' rules that need no Windows header: reading the position of a move, and offsetting it.
#include "commands/mouse_commands.h"

#include <algorithm>
#include <limits>

#include "commands/command_pattern.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace mouse_commands {

namespace {

// A coordinate: a whole number in the user's text that fits 32 bits.
std::optional<int32_t> ReadCoordinate(const std::string& text)
{
    const std::optional<int64_t> value = TryStrToInt64(text);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

int32_t HeldInRange(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

std::optional<TMousePosition> ReadMousePosition(TRunContext& ctx, const std::string& argument)
{
    // Without a comma there is no y: the move is refused before anything is resolved.
    if (argument.find(',') == std::string::npos) return std::nullopt;
    const TArgumentCut cut = CutAtLastComma(argument);
    const std::optional<int32_t> x = ReadCoordinate(ctx.Resolve(cut.Piece));
    const std::optional<int32_t> y = ReadCoordinate(ctx.Resolve(cut.Rest));
    if (!x || !y) return std::nullopt;
    return TMousePosition{*x, *y};
}

TMousePosition OffsetPosition(const TMousePosition& position, int64_t dx, int64_t dy)
{
    return {HeldInRange(position.X + dx), HeldInRange(position.Y + dy)};
}

} // namespace mouse_commands
