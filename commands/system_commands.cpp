// The shutdown actions of ShutDownWindows as the flags Windows is asked with.
#include "commands/system_commands.h"

#include <array>

namespace system_commands {

uint32_t ShutdownFlags(int32_t action)
{
    static constexpr std::array<uint32_t, 6> kActions = {
        kExitShutDown, kExitReboot, kExitLogOff,
        kExitShutDown | kExitForce, kExitReboot | kExitForce, kExitLogOff | kExitForce,
    };
    if (action < 0) return kExitLogOff;
    if (action >= static_cast<int32_t>(kActions.size())) return kExitLogOff | kExitForce;
    return kActions[static_cast<size_t>(action)];
}

} // namespace system_commands
