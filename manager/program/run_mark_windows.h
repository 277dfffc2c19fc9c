// TRunMarkWindows: the runs' marks shown on the real windows: Run Now and Stop of the main window, the tray menu's Stop, the tray icon, and the interpreter stopped.
#pragma once

#include <functional>
#include <utility>

#include "manager/runs/run_marks.h"

class TApplication;
class TfrmDrellan;
class TMacroList;
class TMainWindow;
class TTrayMenus;

struct TRunMarkWindowParts {
    TApplication& Application;
    TfrmDrellan& HostForm;
    TMainWindow& MainWindow;
    TMacroList& MacroList;
    TTrayMenus& TrayMenus;
    // The running macros' names shown (status bar, tray hint).
    std::function<void()> ShowRunningStatus;
};

class TRunMarkWindows final : public TRunMarkViews {
public:
    explicit TRunMarkWindows(TRunMarkWindowParts parts) : parts_(std::move(parts)) {}

    void ShowRunUnderWay(bool underWay) override;
    void ShowRunningStatus() override;
    void StopRuns() override;
    void EndTrayBlink(bool resetIcon) override;

private:
    TRunMarkWindowParts parts_;
};
