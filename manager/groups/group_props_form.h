// TfrmGroupProps: a macro group's name, folder and quick-launch setting, checked at OK.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "ui/button.h"

class TApplication;

inline constexpr char kGroupPropsFormClass[] = "TfrmGroupProps";

// Control ids of TfrmGroupProps, for the programs and tests that drive it.
namespace GroupPropsFormIds {
inline constexpr int txtGroupName = 101;
inline constexpr int txtPath = 102;
inline constexpr int btnBrowse = 103;
inline constexpr int chkQuick = 104;
inline constexpr int Button1 = IDOK;
inline constexpr int Button2 = IDCANCEL;
} // namespace GroupPropsFormIds

struct TGroupProps {
    std::string Name;
    std::string Folder;
    TCheckState QuickLaunch = TCheckState::Unchecked;
};

struct TGroupPropsOptions {
    // False for a new group: the quick-launch box is hidden and the window shorter by its row.
    bool ShowQuickLaunch = true;
    // False when the group must be remapped: Cancel, Escape and the close box do nothing.
    bool CanCancel = true;
};

// Shows TfrmGroupProps for one group, placed on `owner` by the placement rule, filled from `initial`.
// OK refuses, each with a message and in this order, an empty folder, a missing folder the user does
// not let it create (or that cannot be created), and a name GroupNameProblem refuses. Returns what OK
// accepted; none when cancelled.
std::optional<TGroupProps> EditGroupProps(TApplication& application, HWND owner, HWND mainWindow,
                                          const TGroupProps& initial, const TGroupPropsOptions& options = {});
