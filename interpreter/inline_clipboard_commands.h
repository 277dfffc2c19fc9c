// The dispatcher's own commands that act on Windows: the clipboard commands and WaitReady.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

void BindInlineClipboardCommands(CommandDispatcher& dispatcher);

// Sets the variable the argument names to the clipboard's text; without text the variable is left alone.
void GetClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);
// Puts the resolved argument on the clipboard as text, unless a window holds the clipboard open.
void PutClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);
// Waits while a window holds the clipboard open, letting messages run; a stop ends the wait.
void WaitClipBoard(TRunContext& ctx, const std::string& argument, int32_t extra);
// "1": waits for the desktop to stop painting (the tray icon does not blink meanwhile); else for input to settle.
void WaitReadyCommand(TRunContext& ctx, const std::string& argument, int32_t extra);
