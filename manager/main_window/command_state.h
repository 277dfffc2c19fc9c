// Which of the main window's macro commands are enabled for the macros selected in the list.
#pragma once

#include <cstddef>

struct TMacroCommandState {
    bool EditScript = false;
    bool MacroProperties = false;
    bool Rename = false;
    bool RemoveFromGroup = false;
    bool Delete = false;
    bool RunNow = false;
    bool ViewLogFile = false;
    bool CreateExe = false;
    bool DesktopShortcut = false;
    bool ScheduleEnabled = false;

    bool operator==(const TMacroCommandState&) const = default;
};

// None selected: every command off. One: every command on, except Run Now only while no run started
// from the main window is under way, and View Log File only when the macro has a log file. Several:
// only Delete and Schedule Enabled.
TMacroCommandState MacroCommandsFor(size_t selectedCount, bool firstHasLogFile, bool runUnderWay);
