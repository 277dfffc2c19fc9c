// The program's own modal message dialog: kinds with their icons and captions, and the button sets the interpreter uses.
#pragma once

#include <string>

#include <windows.h>

class TApplication;

enum class TMessageKind { Warning, Error, Information, Confirmation, Custom };
enum class TMessageButtons { OkAbort, Ok, AbortIgnore, YesNo };

// "Warning", "Error", "Information", "Confirm"; the application title for a custom dialog.
std::string MessageDialogCaption(const TApplication& application, TMessageKind kind);

// Shows `text` in a modal dialog owned by `owner` (null: the application window) and returns the
// modal result: IDOK, IDABORT, IDIGNORE, IDYES or IDNO for the buttons, IDCANCEL when it was closed.
// The application's dialog observer is told of the dialog once it is visible and may answer it.
int ShowMessageDialog(TApplication& application, const std::string& text, TMessageKind kind,
                      TMessageButtons buttons, HWND owner = nullptr);
