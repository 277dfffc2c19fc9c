// The window commands the dispatcher carries out inline: SetFocus, GetWindowHandle and the choice of GetActiveWindow.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

// SetFocus>window: brings the window (a title, or a handle under WIN_USEHANDLE) to the front; a
// title that names no window shows the window-not-present box.
void InlineSetFocus(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowHandle>title,variable: the handle in decimal of the window the title names; nothing
// is written when none is present.
void InlineGetWindowHandle(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetActiveWindow>...: the child-window variant when GAW_TYPE is "1", the plain one otherwise.
void InlineGetActiveWindow(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds SET, GWH and GAW.
void BindInlineWindowCommands(CommandDispatcher& dispatcher);
