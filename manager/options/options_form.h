// TfrmOptions: the options dialog, its boxes filled from the settings and written back by OK, with the stop key field and the pause key pair.
#pragma once

#include <functional>

#include <windows.h>

#include "manager/dialogs/help_topics.h"
#include "manager/options/options_state.h"
#include "manager/settings/settings_store.h"

class TApplication;

inline constexpr char kOptionsFormClass[] = "TfrmOptions";
inline constexpr char kOptionsFormCaption[] = "Options";
inline constexpr int kOptionsFormHelpContext = HelpContext::Options;

// Control ids of TfrmOptions, for the programs and tests that drive it.
namespace OptionsFormIds {
inline constexpr int chkStartMin = 101;
inline constexpr int chkMultInst = 102;
inline constexpr int chkCloseButton = 103;
inline constexpr int chkLargeButtons = 104;
inline constexpr int chkAllowClose = 105;
inline constexpr int chkEscCancels = 106;
inline constexpr int chkWarnSpaces = 107;
inline constexpr int chkStopScheduler = 108;
inline constexpr int chkByPassProps = 109;
inline constexpr int chkRunBalloon = 110;
inline constexpr int chkScreenSaver = 111;
inline constexpr int txtExtEditor = 112;
inline constexpr int btnBrowse = 113;
inline constexpr int chkExtEditor = 114;
inline constexpr int HotKey1 = 115;
inline constexpr int HotKey2 = 116;
inline constexpr int txtPauseCheat = 117;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace OptionsFormIds

// What the main window does at once when OK writes its two settings.
struct TOptionsMainWindow {
    std::function<void(bool on)> CloseButtonMinimizes;
    std::function<void(bool large)> LargeButtons;
};

// Shows the dialog modally, centred on `mainWindow` (or on its monitor); OK writes the settings and
// closes it unless the pause key is the stop key. True when OK closed it.
bool ShowOptionsDialog(TApplication& application, HWND mainWindow, TSettingsStore& settings,
                       const TOptionsPlace& place, const TOptionsMainWindow& follow);
