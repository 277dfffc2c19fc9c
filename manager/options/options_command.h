// The main window's Options command: the pause key let go, the options dialog shown, and what the program takes over after it closes.
#pragma once

#include <string>

#include <windows.h>

#include "manager/options/options_form.h"
#include "manager/settings/settings_store.h"

class TApplication;

// What the program changes around the options dialog.
class TOptionsProgram {
public:
    virtual ~TOptionsProgram() = default;
    // The pause hot key is unregistered while the dialog shows, so that the pause field can take it.
    virtual void UnregisterPauseKey() = 0;
    // The stop and pause hot keys registered again from their shortcut texts.
    virtual void RegisterStopAndPauseKeys(const std::string& stopKey, const std::string& pauseKey) = 0;
    // The interpreter's host form: its caption names the stop key.
    virtual void SetHostCaption(const std::string& caption) = 0;
    // The running indicator's balloons and the interpreter's screen-saver guard.
    virtual void SetRunBalloon(bool shown) = 0;
    virtual void SetGuardScreenSaver(bool on) = 0;
};

struct TOptionsContext {
    TApplication& Application;
    TSettingsStore& Settings;
    HWND MainWindow;
    // The program's folder and data folder (the scheduling-on-exit values).
    std::string ProgramFolder;
    std::string DataFolder;
    TOptionsMainWindow Follow;
    TOptionsProgram& Program;
};

// Options: the dialog shown modally, then, whichever button closed it, the stop and pause keys, the
// host form's caption, the balloons and the screen-saver guard taken from the settings.
void ShowOptions(TOptionsContext& context);
