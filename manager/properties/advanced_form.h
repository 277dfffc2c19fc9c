// TfrmAdvanced: the advanced schedule dialog of the macro properties dialog: when repeating stops, what a restart does about a missed run, and whether the scheduler service may run the macro.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

class TApplication;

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
