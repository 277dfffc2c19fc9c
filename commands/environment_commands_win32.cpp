// GetEnvVar and SetEnvVar through the process environment of the system.
#include "commands/environment_commands.h"

#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"

namespace environment_commands {

namespace {

// The whole value, read again with the size the system asks for while the value grows meanwhile;
// empty for a variable that does not exist.
std::string EnvironmentValue(const std::string& name)
{
    std::string value(256, '\0');
    while (true) {
        const DWORD capacity = static_cast<DWORD>(value.size());
        const DWORD length = ::GetEnvironmentVariableA(name.c_str(), value.data(), capacity);
        if (length == 0) return {};
        if (length < capacity) {
            value.resize(length);
            return value;
        }
        // Too small: `length` is the size needed, the closing zero included.
        value.resize(length);
    }
}

} // namespace

void GetEnvVar(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    SetResult(ctx, pieces[1], EnvironmentValue(ctx.Resolve(pieces[0])));
}

void SetEnvVar(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    const std::string name = ctx.Resolve(pieces[0]);
    const std::string value = ctx.Resolve(pieces[1]);
    ::SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GEV", GetEnvVar);
    dispatcher.Bind("SEV", SetEnvVar);
}

} // namespace environment_commands
