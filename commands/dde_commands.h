// The DDE command family: a request of an item's value that waits for the answer while messages run, and a poke of a value into an item.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
class ScriptDdeClient;
struct TRunContext;

namespace dde_commands {

// The results of a request that got no value.
inline constexpr const char* kServiceInvalid = "DDE_SERVICE_INVALID";
inline constexpr const char* kTimedOut = "DDE_TIMED_OUT";

// Both commands cut their pieces with the rest resolved as a whole before each cut, so that one
// variable may hold several arguments; the result variable's name is taken as written.
struct TRequestArguments {
    std::string Service;
    std::string Topic;
    std::string Item;
    std::string ResultVariable;
    int64_t TimeoutSeconds = 0;  // whole seconds; 0 for no limit
};
TRequestArguments ReadRequestArguments(TRunContext& ctx, const std::string& argument);

struct TPokeArguments {
    std::string Service;
    std::string Topic;
    std::string Item;
    std::string Data;
};
TPokeArguments ReadPokeArguments(TRunContext& ctx, const std::string& argument);

// DDERequest>service,topic,item,result variable,time-out: the item's value as text, or
// DDE_SERVICE_INVALID at once when no server takes up the conversation, or DDE_TIMED_OUT once the
// time-out (whole seconds; anything else, and 0, no limit) has passed without an answer. A stop ends
// the wait too, with an empty text. The conversation is closed on every path.
void RequestItemValue(TRunContext& ctx, ScriptDdeClient& client, const std::string& argument);
// DDEPoke>service,topic,item,data: puts the data into the item; nothing is reported, a service that
// is not running included.
void PokeItemValue(TRunContext& ctx, ScriptDdeClient& client, const std::string& argument);

// The two commands on the host form's DDE client.
void DDERequest(TRunContext& ctx, const std::string& argument, int32_t extra);
void DDEPoke(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds DRQ and DPK.
void Bind(CommandDispatcher& dispatcher);

} // namespace dde_commands
