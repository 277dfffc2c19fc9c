// TfrmGroupFolderErr: tells that a macro group's folder is gone and asks whether to remap or delete the group.
#pragma once

#include <windows.h>

class TApplication;

inline constexpr char kGroupFolderErrorFormClass[] = "TfrmGroupFolderErr";

// Control ids of TfrmGroupFolderErr, for the programs and tests that drive it.
namespace GroupFolderErrorFormIds {
inline constexpr int lblMessage = 101;
inline constexpr int btnRemap = IDYES;
inline constexpr int btnDelete = IDNO;
} // namespace GroupFolderErrorFormIds

// Shows TfrmGroupFolderErr, placed on `owner` by the placement rule: IDYES for "Remap Directory",
// IDNO for "Delete Group", IDCANCEL when it was closed otherwise.
int AskGroupFolderError(TApplication& application, HWND owner, HWND mainWindow);
