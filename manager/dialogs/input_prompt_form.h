// TfrmInputPrompt: asks the user for one line of text under a prompt.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kInputPromptFormClass[] = "TfrmInputPrompt";

// Control ids of TfrmInputPrompt, for the programs and tests that drive it.
namespace InputPromptFormIds {
inline constexpr int lblPrompt = 101;
inline constexpr int txtValue = 102;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace InputPromptFormIds

struct TInputPrompt {
    std::string Caption;
    std::string Prompt;
    std::string Default;
};

// Shows TfrmInputPrompt for one answer, placed on `owner` by the placement rule, with the default text
// selected in its edit; returns the text at OK, none when cancelled.
std::optional<std::string> AskForText(TApplication& application, HWND owner, HWND mainWindow,
                                      const TInputPrompt& prompt);
