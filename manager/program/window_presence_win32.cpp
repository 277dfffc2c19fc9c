// TWindowPresence over the real windows: the start placement applied, hide and show with the placement rules, the place read back at exit.
#include "interpreter/translation.h"
#include "manager/program/window_presence.h"

#include "desktop/window_search.h"
#include "manager/main_window/main_form.h"
#include "ui/application.h"
#include "ui/form.h"

namespace {

TScreenArea PrimaryMonitor()
{
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

TScreenArea BoundsOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Shows the hourglass for one scope.
class TWaitCursor {
public:
    TWaitCursor() : previous_(::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
    ~TWaitCursor() { ::SetCursor(previous_); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    HCURSOR previous_;
};

} // namespace

TWindowPresence::TWindowPresence(TPresenceParts parts, bool trayIcon, bool hideFlag, bool hasParameters)
    : parts_(parts), trayIcon_(trayIcon), hideFlag_(hideFlag), hasParameters_(hasParameters)
{
}

void TWindowPresence::SetHidden(bool hidden)
{
    hidden_ = hidden;
    if (OnTrayItemCaption) OnTrayItemCaption(Tr(hidden ? kTrayItemShow : kTrayItemHide));
}

void TWindowPresence::ResetFormPosition()
{
    start_ = ::ResetFormPosition(parts_.Settings, hasParameters_, trayIcon_, PrimaryMonitor());
    parts_.MainForm.CloseMinimises = start_.CloseMinimises;
    if (start_.Borderless) parts_.MainForm.SetSizeableBorder(false);
    // The form is owned by the hidden application window, which has no button of its own.
    if (!trayIcon_) {
        const HWND form = parts_.MainForm.Handle();
        ApplyWindowStyles(form, static_cast<DWORD>(::GetWindowLongPtrA(form, GWL_STYLE)),
                          static_cast<DWORD>(::GetWindowLongPtrA(form, GWL_EXSTYLE)) | WS_EX_APPWINDOW);
    }
    parts_.MainForm.SetBounds(start_.Left, start_.Top, start_.Width, start_.Height);
    SetHidden(start_.Hidden);
}

void TWindowPresence::HideAtStart()
{
    if ((trayIcon_ && start_.StartMinimised) || hideFlag_) HideToTray();
}

void TWindowPresence::ShowAtStart()
{
    if (hidden_) return;
    ::ShowWindow(parts_.MainForm.Handle(), start_.StartIconic ? SW_SHOWMINNOACTIVE : SW_SHOW);
    shownWithBorder_ = parts_.MainForm.HasBorder();
}

void TWindowPresence::HideToTray()
{
    if (trayIcon_ || hideFlag_) {
        // The windows go first: their deactivation must still find the window shown.
        parts_.Application.HideWindow();
        parts_.MainForm.Hide();
        parts_.HostForm.Hide();
        SetHidden(true);
    }
    if (OnHidden) OnHidden();
}

void TWindowPresence::ShowOrHide()
{
    if (!hidden_) {
        HideToTray();
        return;
    }
    ShowFromTray();
}

void TWindowPresence::ShowFromTray()
{
    const TWaitCursor hourglass;
    TTavrixMainForm& form = parts_.MainForm;
    bool maximised = ::IsZoomed(form.Handle()) != FALSE;
    if (!form.HasBorder()) {
        // Shrunk at start-up: the size and place of the settings, or maximised.
        const TShowPlacement placement = PlacementForShow(parts_.Settings, true, PrimaryMonitor());
        form.SetSizeableBorder(true);
        maximised = placement.Maximised;
        if (!maximised) form.SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);
    }
    if (!maximised) {
        const TScreenArea kept = KeepOnDesktop(BoundsOf(form.Handle()), PrimaryMonitor());
        form.SetBounds(kept.Left, kept.Top, kept.Width, kept.Height);
    }
    ::SetForegroundWindow(form.Handle());
    ::ShowWindow(form.Handle(), maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::BringWindowToTop(form.Handle());
    shownWithBorder_ = true;
    SetHidden(false);
}

void TWindowPresence::DoRestore(bool dispatchRunning)
{
    if (!hidden_ || dispatchRunning) return;
    // A window still shrunk from a start in the tray gets its size and place as from the tray menu.
    ShowFromTray();
    if (!captureToolOpen_) return;
    // The capture tool stays in front: the main window goes to the bottom without taking the focus,
    // and the tool (the innermost modal form) comes to the foreground.
    ::SetWindowPos(parts_.MainForm.Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (const TForm* tool = parts_.Application.ActiveModalForm()) ForceForeground(reinterpret_cast<intptr_t>(tool->Handle()));
}

void TWindowPresence::Activate(bool dispatchRunning)
{
    DoRestore(dispatchRunning);
    const HWND form = parts_.MainForm.Handle();
    if (!hidden_ && ::IsIconic(form)) ::ShowWindow(form, SW_RESTORE);
    ::SetForegroundWindow(form);
}

void TWindowPresence::OwnerMinimised()
{
    if (hidden_) return;
    parts_.MainForm.Hide();
    SetHidden(true);
}

void TWindowPresence::Deactivated(bool dispatchRunning)
{
    if (hidden_ && !dispatchRunning) DoRestore(dispatchRunning);
}

void TWindowPresence::SaveWindowPart(int splitWidth)
{
    const HWND window = parts_.MainForm.Handle();
    SaveWindowPlacement(parts_.Settings, !hasParameters_ && shownWithBorder_, ::IsZoomed(window) != FALSE,
                        BoundsOf(window), splitWidth);
}
