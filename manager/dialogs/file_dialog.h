// The settings of the manager's places that use the file dialog.
#pragma once

#include <string>

#include <windows.h>

#include "ui/file_dialog.h"

// What a place of the program asks its file dialog for.
struct TFileDialogSetting {
    bool Save;
    const char* DefaultExtension;  // handed to the system as written
    const char* Filter;            // "description|pattern" pairs
    const char* Title;
    bool MustExist;  // open dialogs only: a save dialog never asks for an existing file
};

inline constexpr TFileDialogSetting kCompileOutputDialog{true, "*.exe", "Program Files (*.exe)|*.exe", "Compile to...",
                                                         false};
inline constexpr TFileDialogSetting kCompileIconDialog{false, "*.ico", "Icon Files (*.ico)|*.ico", "Use Icon...", true};
inline constexpr TFileDialogSetting kExternalEditorDialog{false, "*.exe", "Program Files|*.exe|All Files|*.*", "Open",
                                                          true};
inline constexpr TFileDialogSetting kImportSettingsDialog{false, "*.dat",
                                                          "Macro Settings File (macros.dat)|macros.dat", "Open", true};

// The same for one of the settings above; every such place asks before overwriting.
bool ShowFileDialog(HWND owner, const TFileDialogSetting& setting, bool keepFolder, std::string& fileName,
                    const std::string& startFolder = {});
