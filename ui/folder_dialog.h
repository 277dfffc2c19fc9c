// The system's folder dialog.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

// Lets the user pick a file-system folder in the system's folder dialog owned by `owner`, with `title`
// above the tree and `start` selected when it exists. The folder chosen, none when cancelled.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, const std::string& start = {});
