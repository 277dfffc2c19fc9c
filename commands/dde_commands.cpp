// The DDE commands on any DDE client: their arguments, the request's wait for its answer, the poke.
#include "commands/dde_commands.h"

#include <memory>
#include <vector>

#include "commands/command_pattern.h"
#include "desktop/dde_client.h"
#include "interpreter/run_context.h"

namespace dde_commands {

namespace {

// Counted from zero, so 3 is the fourth piece, the one ReadRequestArguments stores as
// ResultVariable; the two must move together.
constexpr size_t kResultVariablePiece = 3;

} // namespace

TRequestArguments ReadRequestArguments(TRunContext& ctx, const std::string& argument)
{
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 5, kResultVariablePiece);
    return {pieces[0], pieces[1], pieces[2], pieces[3], WholeSecondsTimeout(pieces[4])};
}

TPokeArguments ReadPokeArguments(TRunContext& ctx, const std::string& argument)
{
    // No piece is exempted here as in the request: a poke has no result variable, so its data is
    // resolved like the rest.
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 4);
    return {pieces[0], pieces[1], pieces[2], pieces[3]};
}

void RequestItemValue(TRunContext& ctx, ScriptDdeClient& client, const std::string& argument)
{
    const TRequestArguments request = ReadRequestArguments(ctx, argument);
    // The clock is read before the conversation is opened, so time spent connecting counts against
    // the time-out.
    const uint64_t start = MillisecondClock(ctx);
    const std::unique_ptr<DdeConversation> conversation = client.OpenConversation(request.Service, request.Topic);
    if (!conversation) {
        SetResult(ctx, request.ResultVariable, kServiceInvalid);
        return;
    }
    conversation->RequestItem(request.Item);
    // Seconds become milliseconds here: 5 waits up to 5000, while 0 stays 0 and sets no limit.
    const TWaitEnd end = WaitUntil(ctx, start, request.TimeoutSeconds * 1000,
                                   [&conversation] { return conversation->ResponseArrived(); });
    // Only a time-out gets the fixed text; an answer and a stop both take ResponseText, which is
    // empty when a stop came first.
    SetResult(ctx, request.ResultVariable, end == TWaitEnd::TimedOut ? kTimedOut : conversation->ResponseText());
}

void PokeItemValue(TRunContext& ctx, ScriptDdeClient& client, const std::string& argument)
{
    const TPokeArguments poke = ReadPokeArguments(ctx, argument);
    const std::unique_ptr<DdeConversation> conversation = client.OpenConversation(poke.Service, poke.Topic);
    if (conversation) conversation->Poke(poke.Item, poke.Data);
}

} // namespace dde_commands
