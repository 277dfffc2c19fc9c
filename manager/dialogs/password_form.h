// TfrmPassword: asks for the password of an encrypted macro; the typed text comes back as secret text.
#pragma once

#include <windows.h>

#include "manager/library/secret_text.h"

class TApplication;

inline constexpr char kPasswordFormClass[] = "TfrmPassword";

// Control ids of TfrmPassword, for the programs and tests that drive it.
namespace PasswordFormIds {
inline constexpr int txtPassword = 101;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace PasswordFormIds

// Shows TfrmPassword for one prompt, placed on `owner` by the placement rule, and returns the password
// typed at OK; empty when the user cancelled. The edit's text and every copy made on the way are wiped.
TSecretText AskMacroPassword(TApplication& application, HWND owner, HWND mainWindow);
