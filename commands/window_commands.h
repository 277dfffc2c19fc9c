// The window commands: the foreground window's title, position and size, or those of its first visible child with a text.
#pragma once

#include <cstdint>
#include <string>

struct TRunContext;

// GetActiveWindow>title variable,x variable,y variable[,width variable,height variable]: the
// foreground window's text (its handle in decimal under WIN_USEHANDLE), left, top, width and
// height. With GAW_TYPE "1" it is GetActiveChildWindow.
void GetActiveWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
// The same for the first child (at any depth, in the system's order) of the foreground window that
// is visible and has a text; none gives an empty title and zeros.
void GetActiveChildWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
