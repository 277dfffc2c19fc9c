// The folder dialog of a macro group's path: the system's folder browser with a New Directory button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kGroupFolderBrowserCaption[] = "Group Path";

// Control ids the folder dialog gains, for the programs and tests that drive it.
namespace GroupFolderBrowserIds {
inline constexpr int btnNewDir = 0x3F01;
} // namespace GroupFolderBrowserIds

// Lets the user pick a folder in the system's folder dialog ("Group Path"), rooted at the desktop,
// starting in `start`, centred on `owner` by the placement rule, with the selected path as its status
// text and OK enabled only while a folder is selected. New Directory (enabled likewise) asks for a
// name, creates that folder in the selected one, tells `onNewFolder` of it and opens the dialog again
// there; a folder that cannot be created is not reported. Returns the folder chosen at OK, none when
// the dialog was cancelled.
std::optional<std::string> BrowseForGroupFolder(TApplication& application, HWND owner, HWND mainWindow,
                                                const std::string& start,
                                                const std::function<void(const std::string& folder)>& onNewFolder);
