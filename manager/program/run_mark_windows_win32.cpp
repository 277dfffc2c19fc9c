// The runs' marks on the main window, the tray menu and icon, and the interpreter host form.
#include "manager/program/run_mark_windows.h"

#include "desktop/host_form.h"
#include "manager/main_window/macro_list_win32.h"
#include "manager/main_window/main_window.h"
#include "manager/program/tray_menus.h"
#include "ui/application.h"

void TRunMarkWindows::ShowRunUnderWay(bool underWay)
{
    parts_.TrayMenus.SetStopEnabled(underWay);
    parts_.MainWindow.Enable(TMainAction::Break, underWay);
    // Run Now follows the selection and whether a run is under way.
    parts_.MacroList.SelectionChanged();
}

void TRunMarkWindows::ShowRunningStatus()
{
    if (parts_.ShowRunningStatus) parts_.ShowRunningStatus();
}

void TRunMarkWindows::StopRuns() { parts_.HostForm.StopMacro(); }

void TRunMarkWindows::EndTrayBlink(bool resetIcon)
{
    if (resetIcon) parts_.HostForm.TrayIcon1.SetIcon(parts_.Application.Icon());
    parts_.HostForm.State().BlinkTray = false;
}
