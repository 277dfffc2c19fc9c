// The clipboard commands, on the clipboard owned by the desktop's host window.
#include "commands/clipboard_commands.h"

#include <cstring>

#include <windows.h>

#include "desktop/clipboard_guards.h"
#include "desktop/clipboard_text.h"
#include "desktop/desktop_services.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "ui/handles.h"

namespace clipboard_commands {

namespace {

// Moves text between script variables and the Windows clipboard, with the desktop's host window as
// the owner. Reading opens the clipboard itself, while writing gives up silently when it is held
// open, so a script can use WaitClipBoard first.
HWND ClipboardOwnerOf(TRunContext& ctx) { return DesktopOf(ctx).HostWindow(); }

} // namespace

void GetClipBoard(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (!::IsClipboardFormatAvailable(CF_TEXT)) return;
    const TOpenClipboard clipboard(ClipboardOwnerOf(ctx));
    if (!clipboard.IsOpen()) return;
    // The handle belongs to the clipboard, so the text is copied out before this object and then
    // the clipboard guard go out of scope.
    const TLockedGlobal text(::GetClipboardData(CF_TEXT));
    if (!text.Data()) return;
    // strnlen stops at the first NUL but never reads past the block's size.
    SetVariable(argument, std::string(text.Data(), ::strnlen(text.Data(), text.Size())), ctx.Vars);
}

void PutClipBoard(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (ClipboardHeldOpen()) return;
    PutClipboardText(ClipboardOwnerOf(ctx), ctx.Resolve(argument));
}

void WaitClipBoard(TRunContext& ctx, const std::string&, int32_t)
{
    while (ClipboardHeldOpen() && !ctx.StopSeen()) ctx.Host.WaitMilliseconds(1);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GCB", GetClipBoard);
    dispatcher.Bind("PUT", PutClipBoard);
    dispatcher.Bind("WCB", WaitClipBoard);
}

} // namespace clipboard_commands
