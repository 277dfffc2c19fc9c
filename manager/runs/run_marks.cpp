// The runs' marks: the running flag and what the main window and the tray show of it.
#include "manager/runs/run_marks.h"

void TRunMarks::RunStarted()
{
    running_ = true;
    views_.ShowRunUnderWay(true);
    views_.ShowRunningStatus();
}

bool TRunMarks::RunFinished(int32_t stillMarked)
{
    // Nested runs: the outer one is still marked while an inner one ends.
    if (stillMarked >= 2) return false;
    ShowEnded();
    if (trayIcon_) views_.EndTrayBlink(true);
    return true;
}

void TRunMarks::Stop()
{
    if (!running_) return;
    views_.StopRuns();
    ShowEnded();
    if (trayIcon_) views_.EndTrayBlink(false);
}

void TRunMarks::ShowEnded()
{
    running_ = false;
    views_.ShowRunUnderWay(false);
}
