// TRunMarks: whether a run is under way as the main window and the tray show it: Run Now and Stop as runs start and end, and the Stop command.
#pragma once

#include <cstdint>

// What the marks change on the screen; the program's windows implement it.
class TRunMarkViews {
public:
    virtual ~TRunMarkViews() = default;
    // While a run is under way Run Now is off and Stop (window and tray) on; afterwards the other way.
    virtual void ShowRunUnderWay(bool underWay) = 0;
    // The running macros' names in the status bar and the tray's hint.
    virtual void ShowRunningStatus() = 0;
    // The interpreter stops every run (they share one stop flag).
    virtual void StopRuns() = 0;
    // The tray icon stops blinking; `resetIcon` also puts the application's icon back.
    virtual void EndTrayBlink(bool resetIcon) = 0;
};

class TRunMarks {
public:
    TRunMarks(TRunMarkViews& views, bool trayIcon) : views_(views), trayIcon_(trayIcon) {}

    // A run of any kind is under way (Run Now, a schedule, a hot key, quick launch, a request).
    bool Running() const { return running_; }
    void RunStarted();
    // `stillMarked` counts the records marked running, the finishing one included (a run of a script
    // file marks none). True when it was the last run: nothing runs any more.
    bool RunFinished(int32_t stillMarked);
    // The Stop command, the tray's Stop and the stop key: stops the runs under way, if any.
    void Stop();

private:
    void ShowEnded();

    TRunMarkViews& views_;
    bool trayIcon_;
    bool running_ = false;
};
