// The commands the host form serves: the program's icon and WaitReady.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace host_commands {

// The icon command: "file,index", both resolved; the icon at that index of the file becomes the
// program's icon (the tray icon is left alone).
void ChangeIcon(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitReady>flag: "1" waits for the desktop to stop painting (the tray icon does not blink
// meanwhile); anything else waits for input to settle.
void WaitReady(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds ICO and WRD.
void Bind(CommandDispatcher& dispatcher);

} // namespace host_commands
