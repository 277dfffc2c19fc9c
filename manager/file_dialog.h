// The manager's file dialog: the system's open and save dialogs, and the settings of the places that use them.
#pragma once

#include <string>

#include <windows.h>

// What a place of the program asks its file dialog for.
struct TFileDialogSetting {
    bool Save;
    const char* DefaultExtension;  // handed to the system as written
    const char* Filter;            // "description|pattern" pairs
    const char* Title;
    bool MustExist;  // open dialogs only: a save dialog never asks for an existing file
};

inline constexpr TFileDialogSetting kCompileOutputDialog{true, "*.exe", "Program Files (*.exe)|*.exe", "Compile to...",
                                                         true};
inline constexpr TFileDialogSetting kCompileIconDialog{false, "*.ico", "Icon Files (*.ico)|*.ico", "Use Icon...", true};
inline constexpr TFileDialogSetting kExternalEditorDialog{false, "*.exe", "Program Files|*.exe|All Files|*.*", "Open",
                                                          true};
inline constexpr TFileDialogSetting kImportSettingsDialog{false, "*.dat",
                                                          "Macro Settings File (macros.dat)|macros.dat", "Open", true};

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

// The same for one of the settings above; every such place asks before overwriting.
bool ShowFileDialog(HWND owner, const TFileDialogSetting& setting, bool keepFolder, std::string& fileName,
                    const std::string& startFolder = {});
