// Telnet commands: TelnetConnect, TelnetSend, TelnetWaitFor, TelnetClose over the run's session list.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace telnet_commands {

void Bind(CommandDispatcher& dispatcher);

void TelnetConnect(TRunContext& ctx, const std::string& argument, int32_t extra);
void TelnetSend(TRunContext& ctx, const std::string& argument, int32_t extra);
void TelnetWaitFor(TRunContext& ctx, const std::string& argument, int32_t extra);
void TelnetClose(TRunContext& ctx, const std::string& argument, int32_t extra);

// A connection that no answer reaches is given up after this long (a stop ends it sooner).
inline constexpr int64_t kConnectTimeoutMilliseconds = 15000;

} // namespace telnet_commands
