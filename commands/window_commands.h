// The window command family: bringing a window to the front, its handle, and the foreground window's title, position and size.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace window_commands {

// SetFocus>window: brings the window (a title, or a handle under WIN_USEHANDLE) to the front; a
// title that names no window shows the window-not-present box.
void SetFocus(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowHandle>title,variable: the handle in decimal of the window the title names; nothing
// is written when none is present.
void GetWindowHandle(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetActiveWindow>title variable,x variable,y variable[,width variable,height variable]: the
// foreground window's text (its handle in decimal under WIN_USEHANDLE), left, top, width and
// height. With GAW_TYPE "1" it is GetActiveChildWindow.
void GetActiveWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
// The same for the first child (at any depth, in the system's order) of the foreground window that
// is visible and has a text; none gives an empty title and zeros.
void GetActiveChildWindow(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds SET, GWH, GAW and GAC.
void Bind(CommandDispatcher& dispatcher);

} // namespace window_commands
