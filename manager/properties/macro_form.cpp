// TfrmMacro: New and Edit, showing the dialog (size, place, the macro hot keys off), the close paths that ask about changes and give the hot keys back, Ctrl+Tab, help, and the rule for automatic logon.
#include "manager/properties/macro_form_window.h"

#include <algorithm>

#include "desktop/system_version.h"
#include "interpreter/translation.h"
#include "manager/command_defs/quick_help.h"
#include "manager/dialogs/help_topics.h"
#include "manager/dialogs/place_dialog.h"
#include "manager/library/safe_save.h"
#include "manager/settings/settings_access.h"
#include "manager/settings/settings_store.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"

namespace {

constexpr int kMinimumWidth = 530;
constexpr int kMinimumHeight = 425;
constexpr int kAbsentWidth = 460;
constexpr int kAbsentHeight = 420;

static_assert(kMacroPageHelpContexts.size() == kMacroPageCount);

constexpr char kClassicLogonNote[] =
    "XP Users: AutoLogon cannot work with the new XP \"Welcome\" screen and will only work with the classic logon "
    "prompt.  To revert to the classic logon prompt, choose \"User Accounts\" from the control panel, then click "
    "\"Change the way users log on or off\". Uncheck \"Use the Welcome screen\" and click \"Apply Options\".";
constexpr char kNoLogonOn9x[] = "AutoLogon is not supported in Windows 95/98/Me.";
constexpr char kNoLogonOnVista[] = "AutoLogon is not currently supported in Windows Vista.";

std::pair<DWORD, DWORD> SystemPlatformAndMajor()
{
    const TSystemVersion version = RunningSystemVersion();
    return {version.Platform, version.Major};
}

// The note that takes the place of the logon boxes on systems where automatic logon cannot work; none
// where it can.
const char* LogonRefusal(std::pair<DWORD, DWORD> version)
{
    if (version.first == VER_PLATFORM_WIN32_WINDOWS) return kNoLogonOn9x;
    if (version.second == 6) return kNoLogonOnVista;
    return nullptr;
}

bool ControlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The page captions one by one (AutoLogon's stays), then the rest of the form but its combo boxes, its
// notebook and the trigger page; in Japanese the Run button and the memo take the Japanese character set.
void TranslateMacroForm(TDialogForm& form, TMacroFormControls& c)
{
    for (int page = 0; page < kMacroPageCount; ++page)
        if (page != static_cast<int>(TMacroPage::AutoLogon))
            c.TabbedNotebook1.SetPageCaption(page, Tr(c.TabbedNotebook1.PageCaption(page)));
    TranslateForm(form, {.Untranslated = {c.Pages[static_cast<size_t>(TMacroPage::Trigger)]->Handle()},
                         .ComboBoxes = false,
                         .TabCaptions = false});
    if (TranslationLanguage() != "ja_JP") return;
    const HFONT runFont = reinterpret_cast<HFONT>(::SendMessageA(c.btnRun.Handle(), WM_GETFONT, 0, 0));
    const HFONT japanese = form.KeepFont(CreateFontVariant(runFont, {.CharSet = SHIFTJIS_CHARSET}));
    ::SendMessageA(c.btnRun.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(japanese), TRUE);
    c.lstScript.SetCharacterSet(SHIFTJIS_CHARSET);
}

// Posted to the dialog as it becomes active: the editor opens once the activation is over.
constexpr UINT kActivatedMessage = WM_APP + 41;

} // namespace

TfrmMacro::TForm::TForm(TMacroFormContext context)
    : TDialogForm(context.Application, {kMacroFormClass, kMacroFormCaption, context.MainWindow ? context.MainWindow() : nullptr}),
      context_(std::move(context)), controls_(*this),
      debugger_(DebuggerServices(), [this]() -> TDebugEditorView* { return editor_ ? &editor_->DebugView() : nullptr; }),
      definitions_(ReadCommandDefinitions(context_.CommandDefinitionsPath)),
      codeBuilder_(TCodeBuilderContext{.Application = context_.Application,
                                       .DefinitionsPath = context_.CommandDefinitionsPath,
                                       .Owner = [this] { return Handle(); },
                                       .ShowHelp = context_.ShowKeywordHelp,
                                       .OpenCaptureTool = context_.OpenCaptureTool}),
      cursorMonitor_(context_.Application, controls_.lblCursorpos.Handle())
{
    helpWait_.SetEnabled(false);
    ApplyWindowStyles(Handle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX,
                      WS_EX_CONTROLPARENT);
    BindHandlers();
    BindScriptHandlers();
    RestoreHotKeyLists();
    controls_.MonthDate.Edit.SetValue("0");
    TranslateMacroForm(*this, controls_);
    ::SetWindowPos(Handle(), nullptr, 0, 0, kMinimumWidth, kMinimumHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
    PageChanged();
}

TfrmMacro::TForm::~TForm()
{
    if (hook_) Application().RemoveMessageHook(hook_);
}

void TfrmMacro::TForm::NewMacro(const std::string& currentGroup)
{
    if (Visible()) return;
    ClearMacroForm();
    ShowState(NewMacroForm(currentGroup));
    SelectPage(TMacroPage::Script);
    ApplySystemLogonRule();
    ShowDialog();
}

void TfrmMacro::TForm::Open(const TMacroEditOpening& opening)
{
    if (Visible()) return;
    ClearMacroForm();
    ShowState(MacroFormOf(opening.Record, opening.Password.View(), LogonKey()));
    ShowScript(opening.Lines);
    SelectPage(TMacroPage::Script);
    modified_ = false;
    ApplySystemLogonRule();
    if (opening.Target != TEditTarget::Editor || !EditorCanOpen()) {
        ShowDialog();
        return;
    }
    // Edit Script: the dialog stays hidden with the macro in it, and the editor shows modally over it.
    // Its close saves through the OK step, which closes the dialog as well.
    closed_ = false;
    if (context_.UnregisterHotKeys) context_.UnregisterHotKeys();
    btnOpenEditorClick();
    if (!closed_) FormClose();
}

bool TfrmMacro::TForm::SurfaceVisible() const { return Visible() || (editor_ && editor_->Visible()); }

void TfrmMacro::TForm::FocusSurface()
{
    if (Visible()) {
        ::SetForegroundWindow(Handle());
        ::SetFocus(Handle());
        return;
    }
    if (editor_ && editor_->Visible()) editor_->FocusVisible();
}

void TfrmMacro::TForm::ShowDialog()
{
    FormShow();
    hook_ = Application().AddMessageHook([this](MSG& message) { return PreviewKey(message); });
    ShowModal();
    Application().RemoveMessageHook(hook_);
    hook_ = 0;
    // The application ended the loop: the dialog still closes its way.
    if (!closed_) FormClose();
}

// Everything but the focus, before the window shows.
void TfrmMacro::TForm::FormShow()
{
    closed_ = false;
    if (context_.SetSchedulerRunning) context_.SetSchedulerRunning(true);
    if (context_.UnregisterHotKeys) context_.UnregisterHotKeys();
    const int width = std::max(kMinimumWidth, context_.Settings.ReadInteger("MacroPropsWidth", kAbsentWidth));
    const int height = std::max(kMinimumHeight, context_.Settings.ReadInteger("MacroPropsHeight", kAbsentHeight));
    ::SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND mainWindow = context_.MainWindow ? context_.MainWindow() : nullptr;
    PlaceDialog(Handle(), mainWindow, mainWindow);
    escapeCancels_ = SettingOr(context_.Settings, "EscapeCancels") == "True";
    editorOpenedOnce_ = false;
    ::EnableWindow(controls_.btnRun.Handle(), TRUE);
    ShowScriptPage();
}

void TfrmMacro::TForm::OnModalShown()
{
    if (context_.Settings.ReadInteger("MacroPropsMax", 0) == 1) ::ShowWindow(Handle(), SW_MAXIMIZE);
    if (::IsWindowEnabled(controls_.txtName.Handle())) controls_.txtName.Focus();
    modified_ = false;
    if (definitions_.Empty())
        Ask(MacroFormTexts::kNoCommandDefinitions, TMessageKind::Information, {TDialogButton::Ok}, std::nullopt);
}

// A close asked for by the close box, Cancel or Escape: true when the dialog may close.
bool TfrmMacro::TForm::FormCloseQuery()
{
    if (Application().Terminated()) return true;
    if (editorOpen_ || DebugRunGoesOn()) return false;
    if (!modified_) return true;
    const int answer = Ask(Tr(MacroFormTexts::kSaveChanges), TMessageKind::Confirmation,
                           {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel}, BoxPoint(-130));
    if (answer == IDYES) {
        // The OK step closes the dialog itself once it saved; otherwise the dialog stays with its input.
        btnOKClick();
        return false;
    }
    if (answer != IDNO) return false;
    ClearMacroForm();
    return true;
}

void TfrmMacro::TForm::FormClose()
{
    ClearMacroForm();
    if (Visible()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (::GetWindowPlacement(Handle(), &placement)) {
            const RECT& normal = placement.rcNormalPosition;
            context_.Settings.WriteInteger("MacroPropsHeight", normal.bottom - normal.top);
            context_.Settings.WriteInteger("MacroPropsWidth", normal.right - normal.left);
        }
        context_.Settings.WriteInteger("MacroPropsMax", ::IsZoomed(Handle()) ? 1 : 0);
        WriteScriptPageSize();
    }
    closed_ = true;
    if (context_.RegisterHotKeys) context_.RegisterHotKeys();
}

void TfrmMacro::TForm::CloseWith(int result)
{
    FormClose();
    SetModalResult(result);
}

// With the editor open Cancel asks first, and Yes loses the changes of both windows; without it
// Cancel is the close box (the close query still asks about changes). Refused during a debug run.
void TfrmMacro::TForm::btnCancelClick()
{
    // A debug run still uses the editor and the dialog's cells: nothing goes while it runs.
    if (DebugRunGoesOn()) return;
    if (editorOpen_) {
        if (Ask(Tr(MacroFormTexts::kEditorOpenOnCancel), TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No},
                std::nullopt) != IDYES)
            return;
        // The editor goes without its own close question: its changes go with the dialog's.
        FreeEditor();
        modified_ = false;
        CloseWith(IDCANCEL);
        return;
    }
    FreeEditor();
    ::SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

// A new macro opens straight in the editor when the setting asks for it, once per showing.
void TfrmMacro::TForm::FormActivate()
{
    if (!Visible() || editorOpenedOnce_ || kept_.Editing) return;
    if (SettingOr(context_.Settings, "ByPassProps") != "1" || !EditorCanOpen()) return;
    editorOpenedOnce_ = true;
    btnOpenEditorClick();
}

void TfrmMacro::TForm::ShowHelp()
{
    if (context_.ShowHelp) context_.ShowHelp(helpContext_);
}

// The form sees Ctrl+Tab and F1 before the control that has the focus.
bool TfrmMacro::TForm::PreviewKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN) return false;
    if (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd)) return false;
    if (message.wParam == VK_TAB && ControlHeld()) {
        const int next = (controls_.TabbedNotebook1.ActivePage() + 1) % kMacroPageCount;
        SelectPage(static_cast<TMacroPage>(next));
        return true;
    }
    if (message.wParam == VK_F1 && message.hwnd == controls_.lstScript.Handle()) {
        const TScriptMemo& memo = controls_.lstScript;
        ShowTopicHelp(CaretHelpTopic(memo.SelectedText(), memo.Line(memo.Caret().Line)));
        return true;
    }
    if (message.wParam == VK_F1) {
        ShowHelp();
        return true;
    }
    if (message.wParam == VK_F8 && message.hwnd == controls_.lstScript.Handle() && EditorCanOpen()) {
        AskToOpenEditorForF8();
        return true;
    }
    return false;
}

void TfrmMacro::TForm::SelectPage(TMacroPage page)
{
    controls_.TabbedNotebook1.SetActivePage(static_cast<int>(page));
    PageChanged();
}

void TfrmMacro::TForm::PageChanged()
{
    const int page = controls_.TabbedNotebook1.ActivePage();
    if (page >= 0 && page < kMacroPageCount) helpContext_ = kMacroPageHelpContexts[page];
    const bool script = page == static_cast<int>(TMacroPage::Script);
    controls_.btnOpenEditor.SetVisible(script);
    controls_.btnImport.SetVisible(script);
}

// The boxes of the automatic logon cannot work on Windows 95, 98 and Me and on Windows of major
// version 6: there they are disabled and the note says why.
void TfrmMacro::TForm::ApplySystemLogonRule()
{
    const auto version = context_.SystemVersion ? context_.SystemVersion() : SystemPlatformAndMajor();
    const char* refusal = LogonRefusal(version);
    for (HWND control : {controls_.chkAutoLogon.Handle(), controls_.chkServiceUser.Handle(),
                         controls_.lblALUsername.Handle(), controls_.lblALPassword.Handle(),
                         controls_.lblALVerifyPassword.Handle()})
        ::EnableWindow(control, refusal ? FALSE : TRUE);
    ::SetWindowTextA(controls_.lblXPAL.Handle(), refusal ? refusal : kClassicLogonNote);
}

std::string TfrmMacro::TForm::LogonKey() const { return SettingOr(context_.Settings, "LogonPasswordKey"); }

LRESULT TfrmMacro::TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT reflected = 0;
    if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
        return 0;
    }
    case WM_SIZE:
        LayOut();
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == controls_.TabbedNotebook1.Handle() &&
            reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
            PageChanged();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) ::PostMessageA(Handle(), kActivatedMessage, 0, 0);
        break;
    case kActivatedMessage:
        RunGuarded("properties dialog activation", [this] { FormActivate(); });
        return 0;
    case kDebugCopyNoteMessage:
        RunGuarded("properties dialog debug copy", [this] { ShowDebugCopyNote(); });
        return 0;
    case WM_HELP:
        // F1 is answered by the key preview; the class library's own help stays out.
        return TRUE;
    case WM_CLOSE:
        RunGuarded("properties dialog close", [this] {
            if (FormCloseQuery()) CloseWith(IDCANCEL);
        });
        return 0;
    default:
        break;
    }
    return TDialogForm::HandleMessage(message, wParam, lParam);
}

// Escape arrives as IDCANCEL (no control has that id); it presses Cancel only when the setting says so.
void TfrmMacro::TForm::OnCommand(int id, int code)
{
    if (id == IDCANCEL && escapeCancels_) btnCancelClick();
}

TfrmMacro::TfrmMacro(TMacroFormContext context) : form_(std::make_unique<TForm>(std::move(context))) {}

TfrmMacro::~TfrmMacro() = default;

void TfrmMacro::NewMacro(const std::string& currentGroup) { form_->NewMacro(currentGroup); }

bool TfrmMacro::Visible() const { return form_->SurfaceVisible(); }

void TfrmMacro::FocusVisible() { form_->FocusSurface(); }

void TfrmMacro::Open(const TMacroEditOpening& opening) { form_->Open(opening); }

void TfrmMacro::OpenEditorAlone(const std::string& path) { form_->OpenEditorAlone(path); }

HWND TfrmMacro::Handle() const { return form_->Handle(); }

bool TfrmMacro::Modified() const { return form_->Modified(); }

bool TfrmMacro::Saved() const { return form_->Saved(); }

bool TfrmMacro::EditorOpen() const { return form_->EditorOpen(); }
