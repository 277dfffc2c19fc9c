// What command routines reach of the desktop through the run's host: the key sender, the input block, the shell file operation, the session end, the host window and the host form's own routines.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <windows.h>

#include "desktop/dde_client.h"
#include "desktop/input_block.h"
#include "desktop/send_keys.h"
#include "desktop/session_end.h"
#include "desktop/shell_file_op.h"
#include "desktop/transfer_status.h"
#include "desktop/window_messages.h"
#include "desktop/window_search.h"
#include "interpreter/run_context.h"

class DesktopServices {
public:
    // The component that types keys; it keeps the keys it put down until they are let up.
    virtual TSendKeys& KeySender() = 0;
    // The block of the user's own keyboard and mouse input; released at the end of every run, on a
    // stop and before every box a run shows.
    virtual TInputBlock& InputBlock() = 0;
    // Frees the user's input if a run blocked it: call before showing a window the user must answer.
    void ReleaseInputBlock() { InputBlock().Release(); }
    // Messages to other programs' windows, given up on a hung window or a stop.
    virtual TWindowMessenger& WindowMessenger() = 0;
    // The shell file operation the file commands share.
    virtual TShellFileOp& ShellFileOperation() = 0;
    // The window that owns what a run puts on the clipboard.
    virtual HWND HostWindow() = 0;
    // The windows a search leaves out (the editor and properties window of a debug run).
    virtual TWindowExclusions WindowExclusions() = 0;
    // Waits until no input (or, with `paint`, no painting) has arrived for a while; a stop ends the wait.
    virtual void WaitReady(bool paint) = 0;
    // Makes the icon at `index` of `file` the program's icon (the tray icon is left alone).
    virtual void ChangeIcon(const std::string& file, int32_t index) = 0;
    // Whether the program is closing: waits for other programs end then.
    virtual bool ApplicationClosing() { return false; }
    // The end of the Windows logon that ShutDownWindows asks for.
    virtual TSessionEnd& SessionEnd() = 0;
    // Closes (hides, never destroys) the host form, as after a shutdown request.
    virtual void CloseHostForm() = 0;
    // The host form's temporary-file routine: the name of a new empty file in the temporary folder.
    virtual std::string NewTemporaryFile() = 0;
    // The screen-text capture library start-up loaded; none when it could not be loaded.
    virtual HMODULE TextCaptureLibrary() = 0;
    // The status window of the FTP and mail commands.
    virtual TransferStatusWindow& TransferStatus() = 0;
    // The DDE client of the DDE commands.
    virtual ScriptDdeClient& DdeClient() = 0;

protected:
    ~DesktopServices() = default;
};

// The desktop of the run's host; a host without one (a run with no desktop) is a programming error.
inline DesktopServices& DesktopOf(TRunContext& ctx)
{
    DesktopServices* desktop = ctx.Host.Desktop();
    if (!desktop) throw std::logic_error("This command needs a desktop, and the run's host has none.");
    return *desktop;
}
