// TWindowPresence: where the main window is and whether the user sees it: its place at start, hiding to the tray and showing again, and its place written at exit.
#pragma once

#include <functional>
#include <string>

#include "interpreter/translation.h"
#include "manager/settings/settings_store.h"
#include "manager/program/window_placement.h"

class TApplication;
class TForm;
class TTavrixMainForm;

inline constexpr const char* kTrayItemShow = TrText("&Show");
inline constexpr const char* kTrayItemHide = TrText("H&ide");

struct TPresenceParts {
    TApplication& Application;
    TTavrixMainForm& MainForm;
    TForm& HostForm;
    TSettingsStore& Settings;
};

class TWindowPresence {
public:
    TWindowPresence(TPresenceParts parts, bool trayIcon, bool hideFlag, bool hasParameters);

    // Hidden to the tray (the tray item then offers "&Show").
    bool Hidden() const { return hidden_; }
    bool StartMinimised() const { return start_.StartMinimised; }
    // Told after every hide to the tray (the program saves its table then), and of the tray item's caption.
    std::function<void()> OnHidden;
    std::function<void(const std::string& caption)> OnTrayItemCaption;

    // The window's size, place and border from the settings, at creation. Without a tray icon the
    // window keeps its border and has a button on the task bar: that is where the user finds it.
    void ResetFormPosition();
    // Once the program's windows exist: a start in the tray, or with the hide switch, hides the window.
    void HideAtStart();
    // Hides the application, the main window and the host form to the tray.
    void HideToTray();
    // The tray item and the tray icon's double click: hides a shown window, shows a hidden one.
    void ShowOrHide();
    // The application is restored (a second start, a restore): shows a hidden window, unless a
    // scheduled, hot-key or quick-launch run is under way.
    void DoRestore(bool dispatchRunning);
    // A second start's wake-up: the window shown as by DoRestore, a minimised one restored, and
    // brought to the front.
    void Activate(bool dispatchRunning);
    // The image capture tool is shown (it stays in front of the main window when that is restored).
    void SetCaptureToolOpen(bool open) { captureToolOpen_ = open; }
    void OwnerMinimised();
    void Deactivated(bool dispatchRunning);
    // The group pane's width the settings give.
    int StartSplitWidth() const { return start_.SplitWidth; }
    // Writes the window's place and the group pane's width for the next start; the place only of a
    // window that was shown with its border (a window shrunk at start has no place of its own).
    void SaveWindowPart(int splitWidth);
    // Shows the window at the end of a start that does not begin in the tray.
    void ShowAtStart();

private:
    void ShowFromTray();
    void SetHidden(bool hidden);

    TPresenceParts parts_;
    bool trayIcon_;
    bool hideFlag_;
    bool hasParameters_;
    TStartPlacement start_;
    bool hidden_ = false;
    bool shownWithBorder_ = false;
    bool captureToolOpen_ = false;
};
