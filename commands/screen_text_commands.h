// The screen text command family: the text painted at a point, inside a rectangle or a window, and the wait for a text on the screen, read through the screen-text capture library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace screen_text_commands {

// The bytes of the buffer the library writes its UTF-16 text into (and is told it has).
inline constexpr size_t kTextBufferBytes = 81920;
// The error text when start-up could not load the library.
inline constexpr const char* kNoLibraryMessage = "Unable to load Text Capture Library";

// Every command here reaches the library start-up loaded; without one it shows "Line: n Unable to
// load Text Capture Library" (information, OK; nothing under IGNOREERRORS), the run goes on and
// the command does nothing more. When any of the library's four functions is missing, the command
// does nothing. A text variable receives the text the library gave, or an empty text when it said
// it had none. Coordinates are resolved; variable names are taken as written.

// GetTextAtPoint>x,y,text variable,number variable: the text at the point, and the number the
// library hands back with it.
void GetTextAtPoint(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetTextInRect>x1,y1,x2,y2,text variable: the text inside the rectangle.
void GetTextInRect(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowTextEx>window,text variable: the window (looked up as the control commands do, under
// WIN_USEHANDLE and WF_TYPE) is brought to the front, the text inside its screen rectangle read,
// and the window that was in front before is brought back. A title not found writes nothing.
void GetWindowTextEx(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitScreenText>text: WST_RESULT "TRUE" once the primary screen's text contains the text (case
// sensitive; an empty text is never found), "FALSE" once WST_TIMEOUT seconds (0: no limit) have
// passed without it; RES receives the screen's text at every round. A stop ends the wait. Without
// the library the box is shown once and the wait runs all the same, never seeing the text.
void WaitScreenText(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds GTA, GTI, GWE and WST.
void Bind(CommandDispatcher& dispatcher);

} // namespace screen_text_commands
