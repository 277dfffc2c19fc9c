// The system command family: ShutDownWindows and PlayWav.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace system_commands {

// The ExitWindowsEx flags, as the system defines them.
inline constexpr uint32_t kExitLogOff = 0x0;
inline constexpr uint32_t kExitShutDown = 0x1;
inline constexpr uint32_t kExitReboot = 0x2;
inline constexpr uint32_t kExitForce = 0x4;

// The flags of a shutdown action: 0 shut down, 1 restart, 2 log off, 3 to 5 the same forced; above 5
// a forced log off, below 0 a log off.
uint32_t ShutdownFlags(int32_t action);

// SDW: stops the run, ends the Windows logon as the action asks, then closes the host form.
void ShutDownWindows(TRunContext& ctx, const std::string& argument, int32_t extra);
// PLA: plays the wave file (resolved by the dispatcher) to its end; the system's default sound for
// a file that cannot be played.
void PlayWav(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds SDW and PLA.
void Bind(CommandDispatcher& dispatcher);

} // namespace system_commands
