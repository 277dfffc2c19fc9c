// The enabling rule of the macro commands by the list's selection.
#include "manager/main_window/command_state.h"

namespace {

// Only Run Now and View Log File depend on the arguments; the other flags are fixed for a single
// selection.
TMacroCommandState OneSelected(bool hasLogFile, bool runUnderWay)
{
    TMacroCommandState state;
    state.EditScript = true;
    state.MacroProperties = true;
    state.Rename = true;
    state.RemoveFromGroup = true;
    state.Delete = true;
    state.RunNow = !runUnderWay;
    state.ViewLogFile = hasLogFile;
    state.CreateExe = true;
    state.DesktopShortcut = true;
    state.ScheduleEnabled = true;
    return state;
}

// The state starts with every flag false, so a command added to the struct stays off for several
// macros until it is set here.
TMacroCommandState SeveralSelected()
{
    TMacroCommandState state;
    state.Delete = true;
    state.ScheduleEnabled = true;
    return state;
}

} // namespace

TMacroCommandState MacroCommandsFor(size_t selectedCount, bool firstHasLogFile, bool runUnderWay)
{
    // The empty braces yield a state whose flags all keep their false defaults.
    if (selectedCount == 0) return {};
    if (selectedCount == 1) return OneSelected(firstHasLogFile, runUnderWay);
    return SeveralSelected();
}
