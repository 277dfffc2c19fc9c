// TdlgRename: asks for a new name for the selected macro, until the caller's check accepts one or the user cancels.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kRenameDialogClass[] = "TdlgRename";

// Control ids of TdlgRename, for the programs and tests that drive it.
namespace RenameDialogIds {
inline constexpr int txtNewName = 101;
inline constexpr int OKBtn = IDOK;
inline constexpr int CancelBtn = IDCANCEL;
} // namespace RenameDialogIds

// True when the new name may be taken; when not, it has told the user why.
using TNameValidator = std::function<bool(const std::string& newName)>;

// Shows TdlgRename for one rename, placed on `owner` by the placement rule, with `currentName` in the
// edit. OK asks `validateEdit` and closes only once it accepts; returns that name, none when cancelled.
std::optional<std::string> AskNewName(TApplication& application, HWND owner, HWND mainWindow,
                                      const std::string& currentName, const TNameValidator& validateEdit);
