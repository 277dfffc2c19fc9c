// The window command family: finding, waiting for, reading, moving, sizing and closing the windows of other programs, and listing them.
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

// A window argument is a title (found through the window search in the mode of WF_TYPE), or under
// WIN_USEHANDLE a handle written in decimal.

// GetWindowPos>window,x variable,y variable: the left and top of the window; a title that names no
// window shows the not-present box "in GetWindowPosition Not Present.", a handle that is no window
// gives 0 and 0.
void GetWindowPos(TRunContext& ctx, const std::string& argument, int32_t extra);
// CloseWindow>window: posts WM_CLOSE to it (without waiting); a missing window shows the not-present box.
void CloseWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
// WindowAction>action,window: 0 restore, 1 maximize, 2 minimize, 3 post WM_CLOSE, others nothing.
// A window found by title comes to the front first; a missing one shows the not-present box.
void WindowAction(TRunContext& ctx, const std::string& argument, int32_t extra);
// MoveWindow>window,x,y and ResizeWindow>window,width,height: the rest after the window is resolved
// as a whole and then cut, each piece resolved again. A missing window is passed over silently.
void MoveWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
void ResizeWindow(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowProcess>window,id variable,executable variable: the id of the process owning the window
// and the path of its executable; a missing window gives 0, a process that cannot be read an empty path.
void GetWindowProcess(TRunContext& ctx, const std::string& argument, int32_t extra);

// WaitWindowOpen>window and WaitWindowClosed>window (the argument comes resolved): until the window
// is there, or is gone; WW_RESULT "TRUE", or "FALSE" after WW_TIMEOUT seconds (0 or not set: no limit).
void WaitWindowOpen(TRunContext& ctx, const std::string& argument, int32_t extra);
void WaitWindowClosed(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitWindowChanged>seconds (resolved, whole seconds; anything else: no limit): until another window
// is in the foreground; WCC_RESULT "TRUE", or "FALSE" at the time-out.
void WaitWindowChanged(TRunContext& ctx, const std::string& argument, int32_t extra);

// FindWindowWithText>text,flag,variable: the title (the handle under WIN_USEHANDLE) of the top-level
// window owning the first child whose list line contains the text, letter case ignored; "NOT FOUND"
// (or "0") when none does. Flag "1" brings the window found to the front.
void FindWindowWithText(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowText>window,variable: the texts of the children of the top-level window of exactly this
// title (or handle), joined with CR LF.
void GetWindowText(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetWindowList>variable: the titles of the visible top-level windows, each followed by CR LF.
void GetWindowList(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds every code of the family: SET, GWH, GAW, GAC, GWP, CLO, WIN, MVW, RSW, GPW, WWO, WWC, WWX,
// FIN, GWT and GWL.
void Bind(CommandDispatcher& dispatcher);

} // namespace window_commands
