// TfrmMacro's window: its controls on the top strip, the eight pages and the bottom strip, the kept values and marks, and the steps of its lifecycle (the files macro_form_*.cpp each hold one part).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "manager/code_builder/code_builder.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/dialogs/dialog_buttons.h"
#include "manager/properties/macro_form.h"
#include "manager/properties/macro_form_state.h"
#include "manager/script_pane/command_locator.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/script_pane/quick_help_strip.h"
#include "ui/bitmap_button.h"
#include "ui/check_button.h"
#include "ui/combo_box.h"
#include "ui/dialog_form.h"
#include "ui/digit_edit.h"
#include "ui/group_box.h"
#include "ui/hot_key_field.h"
#include "ui/label.h"
#include "ui/line_edit.h"
#include "ui/message_dialog.h"
#include "ui/popup_menu.h"
#include "ui/radio_group.h"
#include "ui/script_memo.h"
#include "ui/splitter.h"
#include "ui/status_bar.h"
#include "ui/tab_book.h"
#include "ui/timer.h"
#include "ui/up_down.h"

// The key combo, which also tells when its list drops down (the list is filtered then).
class TDropDownCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    std::function<void()> OnDropDown;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// A schedule number: its digit edit and the up-down beside it.
struct TNumberField {
    TNumberField(HWND page, int editId, int upDownId, const RECT& bounds, int minimum, int maximum);
    TDigitEdit Edit;
    TUpDown UpDown;
};

// Every control of the dialog, made on the form and its pages.
struct TMacroFormControls {
    explicit TMacroFormControls(TDialogForm& form);

    // Top strip.
    TLabel lblName;
    TLineEdit txtName;
    TBitmapButton btnRun;
    // The cursor monitor: its options button and the panel with the position.
    TBitmapButton sbPosRel;
    TLabel lblCursorpos;
    // Bottom strip.
    TBitmapButton btnOK;
    TBitmapButton btnCancel;
    TBitmapButton btnHelp;
    TBitmapButton btnOpenEditor;
    TBitmapButton btnImport;
    TStatusBar StatusBar1;
    TTabBook TabbedNotebook1;
    std::array<TTabPage*, kMacroPageCount> Pages{};

    // Script: the palette left of the splitter, the memo with the quick-help strip under it, and the
    // function list over the memo while it shows.
    TCommandLocator tvCommands;
    TSplitter Splitter1;
    TScriptMemo lstScript;
    TQuickHelpStrip QuickHelp;
    TFunctionList lstFuncs;

    // Run When.
    TGroupBox grpDays;
    std::vector<std::unique_ptr<TCheckButton>> Days;  // Monday to Sunday
    TGroupBox grpTime;
    TLabel lblAt;
    TNumberField Hour;
    TLabel lblColon;
    TNumberField Minute;
    TLabel lblRepeat;
    TNumberField Repeat;
    TLabel lblMinutes;
    TGroupBox grpMonthly;
    TCheckButton chkMonth;
    TNumberField MonthDate;
    TLabel lblOfEachMonth;
    TBitmapButton btnAdvanced;

    // Trigger.
    TLabel lblTriggerType;
    TComboBox cboTriggerType;
    TLabel lblTrigger;
    TComboBox cboTrigger;
    TLabel lblTriggerLabel;
    TLineEdit txtTrigger;
    TBitmapButton btnTriggerBrowse;
    TCheckButton chkWinVis;

    // AutoLogon.
    TCheckButton chkAutoLogon;
    TCheckButton chkServiceUser;
    TLabel lblALUsername;
    TLineEdit txtALUsername;
    TLabel lblALPassword;
    TLineEdit txtALPassword;
    TLabel lblALVerifyPassword;
    TLineEdit txtALVerifyPassword;
    TLabel lblXPAL;

    // Logging.
    TCheckButton chkLogging;
    TCheckButton chkPurge;
    TLabel lblLogFile;
    TLineEdit txtLogFile;
    TBitmapButton Button2;
    TRadioGroup rgLogLevel;

    // Encryption.
    TCheckButton chkEncrypt;
    TLabel lblPassword;
    TLineEdit txtPassword;
    TLabel lblVerify;
    TLineEdit txtVerify;
    TCheckButton chkPassRunNow;
    TCheckButton chkPassSched;

    // Hot Key.
    TCheckButton chkHotKey;
    TComboBox cboSysKeys;
    TLabel lblDash;
    TDropDownCombo cboHotKey;
    TCheckButton chkFreeFormHotKey;
    THotKeyField HotKey1;

    // Group.
    TLabel lblGroups;
    TComboBox cboGroups;
    TCheckButton chkQuickLaunch;
};

// The dialog is also the host of the editor windows it makes.
class TfrmMacro::TForm final : public TDialogForm, public TMacroEditorHost {
public:
    explicit TForm(TMacroFormContext context);
    ~TForm() override;

    void NewMacro(const std::string& currentGroup);
    void Open(const TMacroEditOpening& opening);
    void OpenEditorAlone(const std::string& path);
    // The dialog or its editor window shows; brought forward, the dialog first.
    bool SurfaceVisible() const;
    void FocusSurface();

    bool Modified() const { return modified_; }
    bool EditorOpen() const { return editorOpen_; }

    // ---- TMacroEditorHost (macro_form_editor.cpp).
    HWND Handle() const override { return TDialogForm::Handle(); }
    bool Visible() const override { return TDialogForm::Visible(); }
    std::string MacroName() const override;
    std::string ScriptText() const override;
    void TakeScriptText(std::string_view text) override;
    std::optional<std::string> MacroFile(std::string_view extension) const override;
    bool WriteMacroFile(const std::string& path, std::string_view text) override;
    void SetEditorOpen(bool open) override;
    bool Saved() const override { return saved_; }
    void SetSaved() override { saved_ = true; }
    void RunOkStep() override { btnOKClick(); }
    TMacroDebugger& Debugger() override { return debugger_; }
    std::string GroupFolder() const override;
    std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) override;
    const TCommandDefinitions& CommandDefinitions() const override { return definitions_; }
    TCodeBuilder& CodeBuilder() override { return codeBuilder_; }
    TCursorMonitor& CursorMonitor() override { return cursorMonitor_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id, int code) override;
    void OnModalShown() override;

private:
    // ---- Lifecycle (macro_form.cpp).
    void ShowDialog();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void CloseWith(int result);
    void btnCancelClick();
    void ShowHelp();
    bool PreviewKey(const MSG& message);
    void SelectPage(TMacroPage page);
    void PageChanged();
    void LayOut();
    void ApplySystemLogonRule();
    std::string LogonKey() const;

    // ---- Controls to and from the state, enabling rules, change handlers (macro_form_pages.cpp).
    void BindHandlers();
    void ShowState(const TMacroFormState& state);
    TMacroFormState StateOfControls() const;
    void ClearMacroForm();
    void KeepValues(const TMacroFormState& state);
    void ShowScript(const TSecretScriptLines& lines);
    TSecretText ScriptSecret() const;
    std::string SelectedGroup() const;
    void SetModified() { modified_ = true; }
    void ScheduleEditChanged(const TLineEdit& edit);
    void MinuteStepped();
    void chkMonthClick();
    void cboTriggerTypeChange();
    void ShowTriggerType(TTriggerType type);
    void chkAutoLogonClick();
    void chkServiceUserClick();
    void EnableLogonEdits();
    void chkLoggingClick();
    void EnableLogging(bool on);
    void chkEncryptClick();
    void FillGroups(const std::string& selected);

    // ---- The Script page: palette, memo keys and popup, quick help, cursor monitor (macro_form_script.cpp).
    void BindScriptHandlers();
    void LayOutScriptPage();
    void ShowScriptPage();
    void ClearScriptPage();
    void WriteScriptPageSize();
    bool ScriptKey(UINT message, WPARAM key);
    void lstScriptKeyUp(uint32_t key);
    void lstScriptMouseUp();
    void RefreshQuickHelp(uint32_t key);
    void tvCommandsDblClick(const std::string& command);
    void InsertScriptLine(const std::string& text);
    void popEditPopup(POINT screen);
    void EditLineWithBuilder();
    POINT BuilderPoint() const;
    void ShowTopicHelp(const std::string& topic);
    void CopyScript();
    void CutScript();
    void CopyOrCut(bool cut);
    void PasteScript();
    void sbPosRelClick();

    // ---- The editor window (macro_form_editor.cpp).
    void btnOpenEditorClick();
    bool MakeEditor(bool editorOnly);
    std::function<void(int, const std::string&)> EditorHelp();
    bool EditorCanOpen() const;
    void AskToOpenEditorForF8();
    // OK with the editor beside the dialog: the memo takes its text and it closes; false when it stayed.
    bool TakeTextAndCloseEditor();
    // The editor window destroyed, without its close step.
    void FreeEditor();
    void EnableEditorButtons();

    // ---- Hot-key pickers (macro_form_hot_keys.cpp).
    void RestoreHotKeyLists();
    void ShowHotKeyPickers(const TMacroFormState& state);
    void EnableHotKeyCombos();
    void UncheckComboHotKey();
    void chkHotKeyClick();
    void chkFreeFormHotKeyClick();
    void cboSysKeysChange();
    int32_t SelectedHotKey() const;
    void SelectHotKey(int32_t designIndex);

    // ---- Buttons and the OK step (macro_form_ok.cpp).
    void btnOKClick();
    void ReportProblem(const TSaveProblem& problem);
    void AskAboutTrailingBlanks();
    void btnImportClick();
    void Button2Click();
    void btnTriggerBrowseClick();
    void btnAdvancedClick();
    void btnRunClick();
    void ShowRunning(bool running);

    // ---- The debugger's side of the dialog (macro_form_debug.cpp).
    // The context's services, with the run given the password typed in the dialog for an enciphered copy.
    TDebuggerServices DebuggerServices();
    // A debug run of the editor's or of the Run button's goes on: the editor must stay as it is.
    bool DebugRunGoesOn() const { return debugger_.Running() || !debugger_.NotDebugging; }
    // Why no debug copy can be written now (an enciphered macro without its password yet); none when one can.
    std::optional<std::string> DebugCopyRefusal() const;
    // Writes the copy of `text`, enciphered like the macro's script while the encryption box is checked:
    // the mode to run it with, or none with the system's reason.
    std::optional<std::string> WriteDebugBytes(const std::string& path, std::string_view text, std::string& reason);
    // The Run button's copy: the open editor's debug copy, else the data folder's; written there, or in
    // the temporary folder when that cannot be written. Its path and mode; none when it was refused or
    // not written (the reason shown).
    std::optional<std::pair<std::string, std::string>> WriteRunCopy(std::string_view text);
    std::string RunCopyPath() const;
    // A problem with the editor's debug copy, shown once the editor's action is over unless a later
    // copy of the same action was written (its fall-back folder).
    void NoteDebugCopyProblem(const std::string& text);
    void ShowDebugCopyNote();
    int Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons, std::optional<POINT> at);
    POINT BoxPoint(int leftOffset) const;

    TMacroFormContext context_;
    TMacroFormControls controls_;
    // The values kept beside the controls (repeat-until, recovery, allow-service, start time, last run,
    // schedule flag, trigger state, loaded group, the editing and recording marks, hour and minute at show).
    TMacroFormState kept_;
    // The key combo's items: indices into the design list.
    std::vector<int32_t> offeredKeys_;
    bool modified_ = false;
    bool saved_ = false;
    bool editorOpen_ = false;
    bool editorOpenedOnce_ = false;
    bool closed_ = true;
    bool running_ = false;
    bool escapeCancels_ = false;
    int helpContext_ = 20;
    int hook_ = 0;
    // The debugger's cells and notifications; it outlives the editor window it works.
    TMacroDebugger debugger_;
    // The editor's debug copy problem waiting to be shown (see NoteDebugCopyProblem).
    std::optional<std::string> debugCopyNote_;
    bool debugCopyNotePosted_ = false;
    // The command definitions read as the dialog was made, the code builder over the same file, the
    // memo line new lines go in at, and the cursor monitor on the top strip.
    TCommandDefinitions definitions_;
    TCodeBuilder codeBuilder_;
    int32_t insertionLine_ = 0;
    TPopupMenu popEdit;
    // Looks for the help viewer's window after help for a command's topic, for a while.
    TTimer helpWait_;
    TCursorMonitor cursorMonitor_;
    // The editor window and what it was made with; last, so that it goes before the controls.
    std::unique_ptr<TMacroEditorServices> editorServices_;
    std::unique_ptr<TMacroScriptEditor> editor_;
};

// Posted to the dialog: a problem with the editor's debug copy is shown (see NoteDebugCopyProblem).
inline constexpr UINT kDebugCopyNoteMessage = WM_APP + 42;

// A typed secret read straight into wiped memory.
TSecretText SecretOf(const TLineEdit& edit);

// The line, with its break, that separates the parts of a message.
inline constexpr char kLineBreak[] = "\r\n";
