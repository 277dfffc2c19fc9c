// The system's open and save dialogs.
#pragma once

#include <string>

#include <windows.h>

// The dialog's options: no read-only box, resizable, and the three asked for; a save dialog never
// asks for an existing file, whatever `mustExist` says.
DWORD FileDialogFlags(bool save, bool keepFolder, bool overwritePrompt, bool mustExist);

// Shows the open dialog (or the save dialog when `save`) owned by `owner`, starting from `fileName`.
// On confirm returns true with the chosen path in `fileName`; otherwise false, `fileName` unchanged.
// `keepFolder`: the process's current folder stays as it was; `overwritePrompt`: saving onto an
// existing file asks first; `mustExist`: an open dialog takes only existing files (ignored on save).
// An empty title or start folder leaves the system's own.
bool ShowFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter, bool save,
                    bool keepFolder, bool overwritePrompt, bool mustExist, std::string& fileName,
                    const std::string& title = {}, const std::string& startFolder = {});
