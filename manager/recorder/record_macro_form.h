// TfrmRecordMacro: the recorder's options dialog: the new macro's name, the stop letter, the playback speed, the mouse sensitivity and the recording's options, checked when the user presses Start.
#pragma once

#include <memory>
#include <optional>

#include <windows.h>

#include "manager/recorder/record_options.h"

class TApplication;
class TSettingsStore;
class TMacroTable;

inline constexpr char kRecordMacroFormClass[] = "TfrmRecordMacro";

// Control ids of TfrmRecordMacro, for the programs and tests that drive it.
namespace RecordMacroFormIds {
inline constexpr int txtMacroName = 101;
inline constexpr int cboHotKey = 102;
inline constexpr int tbSpeed = 103;
inline constexpr int tbMouseSens = 104;
inline constexpr int chkRecWin = 105;
inline constexpr int chkLowLevel = 106;
inline constexpr int chkMinimizeAll = 107;
inline constexpr int chkRunApp = 108;
inline constexpr int txtApp = 109;
inline constexpr int sp1 = 110;  // the browse button of the application
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace RecordMacroFormIds

// The dialog is made once and may be shown again: what the user set stays, except the name, the
// speed and the stop letter, which every showing starts afresh, and the low-level box, cleared.
class TfrmRecordMacro {
public:
    // `table` is read by the checks; `settings` holds RecordStop; `mainWindow` owns and places the dialog.
    TfrmRecordMacro(TApplication& application, TSettingsStore& settings, const TMacroTable& table, HWND mainWindow);
    ~TfrmRecordMacro();
    TfrmRecordMacro(const TfrmRecordMacro&) = delete;
    TfrmRecordMacro& operator=(const TfrmRecordMacro&) = delete;

    // Shows the dialog modally with the minimise box ticked as given; the user's choices when Start
    // passed the checks (RecordStop then written), nothing on Cancel, Escape or the close box.
    std::optional<TRecordOptions> Execute(bool minimizeAll);

private:
    class TDialog;
    std::unique_ptr<TDialog> dialog_;
};
