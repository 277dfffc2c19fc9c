// The clipboard command family: GetClipBoard, PutClipBoard and WaitClipBoard.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace clipboard_commands {

// Sets the variable the argument names to the clipboard's text; without text the variable is left alone.
void GetClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);
// Puts the resolved argument on the clipboard as text, unless a window holds the clipboard open.
void PutClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);
// Waits while a window holds the clipboard open, letting messages run; a stop ends the wait.
void WaitClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds GCB, PUT and WCB.
void Bind(CommandDispatcher& dispatcher);

} // namespace clipboard_commands
