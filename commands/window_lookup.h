// The window lookup of the control commands, shared by the other families that name a window the same way.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

struct TRunContext;

namespace control_commands {

// The window a window piece names: a decimal handle while WIN_USEHANDLE is "1" (whatever it is,
// 0 for a piece that is no number), else the window the title search in the WF_TYPE mode finds;
// none when it finds none.
std::optional<HWND> LookUpWindow(TRunContext& ctx, const std::string& window);

} // namespace control_commands
