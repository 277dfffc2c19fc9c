// TfrmMacro: the macro properties dialog, made once at start-up and kept: New and the edit step of the main window fill it and show it; its OK step saves the macro.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "manager/main_window/macro_actions.h"
#include "manager/properties/macro_debugger.h"
#include "manager/properties/macro_editor_link.h"
#include "manager/properties/macro_save.h"

class TApplication;
class TSettingsStore;
class TMacroTable;

// What the dialog works with; every reference outlives the dialog.
struct TMacroFormContext {
    TApplication& Application;
    TSettingsStore& Settings;
    TMacroTable& Table;
    TMacroSaveServices& Files;
    // The main window: owner, and what the dialog centres on.
    std::function<HWND()> MainWindow;
    // The group paths of the group combo, in the tree's order.
    std::function<std::vector<std::string>()> GroupNames;
    // The main window's list filled again for its current group, with the row of `name` selected and
    // shown; not called while the search bar is active.
    std::function<void(const std::string& name)> RefreshListAndSelect;
    std::function<bool()> SearchBarActive;
    // The macro hot keys off while the dialog is open, registered again on every way out.
    std::function<void()> UnregisterHotKeys;
    std::function<void()> RegisterHotKeys;
    std::function<void(bool running)> SetSchedulerRunning;
    // The debugger's reach into the program and the desktop (its RunDebug unset: see RunDebug below);
    // its StopMacro is also the Run button's stop.
    TDebuggerServices Debugger;
    // A debug run of the dialog's Run button or of its editor, until it ends: window searches pass over
    // the two windows, and an enciphered debug copy is read with `password` (empty for a plain one).
    std::function<void(TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2, std::string_view password)>
        RunDebug;
    // The temporary folder (the debug copy's fall-back).
    std::string TempFolder;
    // The data folder (the Run button's debug copy lies there while no editor is open).
    std::string DataFolder;
    // Help for a help context, as the program's other Help buttons show it; unset: no help.
    std::function<void(int helpContext)> ShowHelp;
    // The command definitions "comdef.ini" (the data folder's): read once as the dialog is made (the
    // palette's hints, the quick help, the function list), and by the code builder at each use.
    std::string CommandDefinitionsPath;
    // Help for a keyword of the help file (a command's topic), whose viewer is then given Enter once its
    // window is there; unset: no help.
    std::function<void(const std::string& keyword)> ShowKeywordHelp;
    // The code builder's image capture tool, owned by the builder's window; unset: none.
    std::function<void(HWND owner)> OpenCaptureTool;
    // The system's platform id and major version (VER_PLATFORM_WIN32_WINDOWS / _NT and 4, 5, 6, ...),
    // for the rule of automatic logon; unset: the running system's.
    std::function<std::pair<DWORD, DWORD>()> SystemVersion;
    // The script editor window, made when the Advanced Editor is first asked for (at most one, kept
    // until the dialog goes); unset: no editor, and the Advanced Editor button stays off.
    TMacroScriptEditorFactory EditorFactory;
    // What the editor's Help menu offers besides help: the About box and the open-windows viewer.
    std::function<void()> ShowAbout;
    std::function<void()> ViewSystemWindows;
    // Create Exe of a script's text (the editor's): the compiler's boxes and options dialog owned by
    // `owner`, %SCRIPT_DIR% standing for `scriptFolder`; unset: no compiler.
    std::function<void(HWND owner, std::string_view text, const std::string& scriptFolder)> CreateExe;
};

inline constexpr char kMacroFormClass[] = "TfrmMacro";
inline constexpr char kMacroFormCaption[] = "Macro";

// Control ids of TfrmMacro, for the programs and tests that drive it.
namespace MacroFormIds {
inline constexpr int txtName = 101;
inline constexpr int btnRun = 102;
inline constexpr int btnOK = 109;      // not IDOK: Enter in an edit does not save
inline constexpr int btnCancel = 103;  // not IDCANCEL: Escape presses it only when the setting says so
inline constexpr int btnHelp = 104;
inline constexpr int btnOpenEditor = 105;
inline constexpr int btnImport = 106;
inline constexpr int TabbedNotebook1 = 107;
inline constexpr int lstScript = 108;
// The cursor monitor on the top strip.
inline constexpr int sbPosRel = 110;
inline constexpr int lblCursorpos = 111;
// The rest of the Script page: the palette, the quick-help strip and its button, the function list.
inline constexpr int tvCommands = 112;
inline constexpr int rchQH = 113;
inline constexpr int TBXButton1 = 114;
inline constexpr int lstFuncs = 115;
// Run When: the seven day boxes from Monday to Sunday are chkM to chkM + 6.
inline constexpr int chkM = 201;
inline constexpr int txtHour = 208;
inline constexpr int UDHour = 209;
inline constexpr int txtMin = 210;
inline constexpr int UDMin = 211;
inline constexpr int txtRepeat = 212;
inline constexpr int UDRepeat = 213;
inline constexpr int chkMonth = 214;
inline constexpr int txtMonthDate = 215;
inline constexpr int UDMonthDate = 216;
inline constexpr int btnAdvanced = 217;
// Trigger.
inline constexpr int cboTriggerType = 301;
inline constexpr int cboTrigger = 302;
inline constexpr int lblTriggerLabel = 303;
inline constexpr int txtTrigger = 304;
inline constexpr int btnTriggerBrowse = 305;
inline constexpr int chkWinVis = 306;
inline constexpr int lblTrigger = 307;
// AutoLogon.
inline constexpr int chkAutoLogon = 401;
inline constexpr int chkServiceUser = 402;
inline constexpr int txtALUsername = 403;
inline constexpr int txtALPassword = 404;
inline constexpr int txtALVerifyPassword = 405;
inline constexpr int lblXPAL = 406;
inline constexpr int lblALUsername = 407;
inline constexpr int lblALPassword = 408;
inline constexpr int lblALVerifyPassword = 409;
// Logging.
inline constexpr int chkLogging = 501;
inline constexpr int chkPurge = 502;
inline constexpr int txtLogFile = 503;
inline constexpr int Button2 = 504;
inline constexpr int rgLogLevel = 505;
// Encryption.
inline constexpr int chkEncrypt = 601;
inline constexpr int txtPassword = 602;
inline constexpr int txtVerify = 603;
inline constexpr int chkPassRunNow = 604;
inline constexpr int chkPassSched = 605;
// Hot Key.
inline constexpr int chkHotKey = 701;
inline constexpr int cboSysKeys = 702;
inline constexpr int cboHotKey = 703;
inline constexpr int chkFreeFormHotKey = 704;
inline constexpr int HotKey1 = 705;
// Group.
inline constexpr int cboGroups = 801;
inline constexpr int chkQuickLaunch = 802;
} // namespace MacroFormIds

// Texts the dialog shows, for its tests and the test kit.
namespace MacroFormTexts {
inline constexpr char kSaveChanges[] = "Do you want to save your changes?";
inline constexpr char kScriptNotSaved[] =
    "Unable to save macro - it may be in use. \r\nPressing Shift-Esc will stop all running macros.\r\n"
    "Do you want to continue closing macro and lose changes?";
inline constexpr char kTrailingBlanksHead[] = "Warning! The following lines have trailing invisible characters:";
inline constexpr char kTrailingBlanksTail[] = "These may be undesirable. Do you want to remove them now?";
inline constexpr char kEditorOpenOnCancel[] =
    "You have the editor open.  Are you sure you want to cancel and lose changes?";
inline constexpr char kF8OpensEditor[] = "You pressed F8.  Do you want to open the Advanced Editor for debugging?";
inline constexpr char kDebugCopyNeedsPassword[] =
    "This macro is encrypted: enter its password on the Encryption page first, so that the copy of the script "
    "it runs from is encrypted too.";
inline constexpr char kDebugCopyNotWritten[] = "The script could not be written to the copy it runs from.";
inline constexpr char kNoCommandDefinitions[] = "Cannot find comdef.ini - Code Builder will be disabled.";
} // namespace MacroFormTexts

class TfrmMacro final : public TMacroEditSurface {
public:
    explicit TfrmMacro(TMacroFormContext context);
    ~TfrmMacro() override;
    TfrmMacro(const TfrmMacro&) = delete;
    TfrmMacro& operator=(const TfrmMacro&) = delete;

    // New Macro: an empty dialog for `currentGroup`, shown modally; nothing while the dialog is visible.
    void NewMacro(const std::string& currentGroup);

    // The edit step's surface: an existing macro read by the main window, shown modally, or for the
    // Edit Script target loaded into the hidden dialog with the editor window shown modally over it.
    // Visible while the dialog or the editor shows; the dialog comes forward first.
    bool Visible() const override;
    void FocusVisible() override;
    void Open(const TMacroEditOpening& opening) override;

    // The editor-only start: the editor window alone on `path` (empty: no file), the program's main
    // window; nothing without an editor factory.
    void OpenEditorAlone(const std::string& path);

    HWND Handle() const;
    // The marks the editor and the tests read: modified, and saved (the latest OK step ran to its end).
    bool Modified() const;
    bool Saved() const;
    // An editor window opened from the dialog is open.
    bool EditorOpen() const;

private:
    class TForm;
    std::unique_ptr<TForm> form_;
};
