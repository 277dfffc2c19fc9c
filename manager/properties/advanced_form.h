// TfrmAdvanced: the advanced schedule dialog of the macro properties dialog: when repeating stops, what a restart does about a missed run, and whether the scheduler service may run the macro.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/dialogs/help_topics.h"

class TApplication;

inline constexpr char kAdvancedFormClass[] = "TfrmAdvanced";
inline constexpr char kAdvancedFormCaption[] = "Advanced Schedule";
inline constexpr int kAdvancedFormHelpContext = HelpContext::AdvancedSchedule;

// Control ids of TfrmAdvanced, for the programs and tests that drive it.
namespace AdvancedFormIds {
inline constexpr int optContinuous = 101;
inline constexpr int optStopTime = 102;
inline constexpr int txtHour = 103;
inline constexpr int udHour = 104;
inline constexpr int txtMin = 105;
inline constexpr int udMin = 106;
inline constexpr int optNoRecovery = 107;
inline constexpr int optRunIm = 108;
inline constexpr int optRunOnStartup = 109;
inline constexpr int chkAllowService = 110;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace AdvancedFormIds

// The values it edits, kept by the properties dialog.
struct TAdvancedSchedule {
    std::string RepeatUntilHour = "nn";  // "nn": repeat continuously
    std::string RepeatUntilMinute = "nn";
    std::string Recovery = "0";          // "0", "1" or "2"
    bool AllowService = true;

    bool operator==(const TAdvancedSchedule&) const = default;
};

// Shows the dialog modally over `owner` (centred on it, or on its monitor when it would not fit there).
// True when OK wrote the dialog's choices into `values`; Cancel leaves them. `onOptionClicked` is called
// on every click of an option button or of the check box (the properties dialog counts as modified).
bool EditAdvancedSchedule(TApplication& application, HWND owner, TAdvancedSchedule& values,
                          const std::function<void()>& onOptionClicked);
