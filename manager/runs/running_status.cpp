// The running macros' names from the table, and the tray status that shows each new set of them once.
#include "manager/runs/running_status.h"

#include "interpreter/translation.h"

TRunningNames RunningMacroNames(const TMacroTable& table)
{
    TRunningNames running;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const TSchedFields record = table.ReadMacroRecord(i);
        if (!IsRunningState(record.RunState)) continue;
        // The separator depends on the count, not on the text so far: the first running record
        // gets none, each later one gets ", " before its name.
        if (running.Count > 0) running.Names += ", ";
        running.Names += record.Name;
        ++running.Count;
    }
    return running;
}

TTrayStatus TRunningStatus::Update(const TRunningNames& running, bool trayHidden, bool balloonsAllowed,
                                   const std::string& currentGroup, const std::string& windowCaption)
{
    TTrayStatus status;
    if (running.Names.empty()) {
        balloonText_.clear();
        status.Hint = windowCaption;
        status.StatusText = currentGroup;
        return status;
    }
    // The names are remembered only when a balloon is really given. Names that changed while the
    // window was showing therefore still get theirs at the first update after it is hidden. Going
    // from "A" to "A, B" and back to "A" gives three balloons.
    if (trayHidden && balloonsAllowed && running.Names != balloonText_) {
        balloonText_ = running.Names;
        status.Balloon = running.Names;
    }
    status.Hint = Tr("Running:") + " " + running.Names;
    status.StatusText = running.Names;
    return status;
}
