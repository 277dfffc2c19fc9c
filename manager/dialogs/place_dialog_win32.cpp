// PlaceDialog: window and monitor rectangles from the system, the position from the pure placement rule.
#include "manager/dialogs/place_dialog.h"

#include "manager/dialogs/dialog_placement.h"
#include "ui/form.h"

namespace {

// Gathers the rectangles of the owner, the monitor and the dialog from the system, lets
// DialogPosition choose the corner, and moves the dialog there without resizing or activating it.
// ShowPlacedModal does this before the form is run.
TScreenRect ScreenRectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TScreenRect MonitorShowing(HWND window)
{
    const HMONITOR monitor = window ? ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    // GetMonitorInfoA needs the structure's size filled in beforehand and fails without it; the
    // primary screen's size then stands in.
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoA(monitor, &info))
        return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return ScreenRectOf(info.rcMonitor);
}

} // namespace

void PlaceDialog(HWND dialog, HWND owner, HWND mainWindow)
{
    if (!::IsWindow(owner)) owner = nullptr;
    // The owner is checked first, so a handle that is no longer a window is not taken over here.
    // With neither window left, MonitorShowing(nullptr) picks the primary monitor.
    if (!::IsWindow(mainWindow)) mainWindow = owner;
    const TScreenRect monitor = MonitorShowing(mainWindow);
    RECT ownerBounds{};
    // Without usable owner bounds the monitor acts as the owner, so the dialog is centred on it.
    const TScreenRect ownerRect = owner && ::GetWindowRect(owner, &ownerBounds) ? ScreenRectOf(ownerBounds) : monitor;
    RECT bounds{};
    if (!::GetWindowRect(dialog, &bounds)) return;
    const TScreenPoint origin =
        DialogPosition(ownerRect, monitor, bounds.right - bounds.left, bounds.bottom - bounds.top);
    ::SetWindowPos(dialog, nullptr, origin.X, origin.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ShowPlacedModal(TForm& form, HWND owner, HWND mainWindow)
{
    PlaceDialog(form.Handle(), owner, mainWindow);
    return form.ShowModal();
}
