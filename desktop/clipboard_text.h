// Text put on the clipboard by one of the program's windows.
#pragma once

#include <string>

#include <windows.h>

// Puts the text (up to its first NUL, which ends it as the clipboard keeps it) on the clipboard for
// `owner`; false when the clipboard could not be opened or took nothing.
bool PutClipboardText(HWND owner, const std::string& text);
