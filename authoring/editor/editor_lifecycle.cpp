// TfrmEditor: its lifecycle: opened for the properties dialog's macro or alone on a file, shown with its settings, the close query in each mode and the close step that hands the text back.
#include "authoring/editor/editor_window.h"

#include "authoring/designer/dialog_designer.h"
#include "authoring/editor/editor_rules.h"
#include "interpreter/translation.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/dialogs/place_dialog.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/settings/settings_store.h"
#include "ui/application.h"

namespace {

// A window's setting that is absent reads as this.
constexpr int32_t kAbsent = -1;

// Where the questions stand: the window's centre moved by these.
constexpr int kQuestionLeft = -125;
constexpr int kQuestionTop = -50;
constexpr int kEditorOnlyQuestionLeft = -75;

} // namespace

// Beside a visible dialog the editor is shown modeless and this returns at once; otherwise it runs
// modally and returns only when the editor is closed.
void TfrmEditor::OpenForMacro()
{
    // Already open: brought forward with its text as it is.
    if (Visible()) return FocusVisible();
    macroMark_ = true;
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    const bool besideDialog = dialog_.Visible();
    const HWND owner = besideDialog ? dialog_.Handle() : (services_.MainWindow ? services_.MainWindow() : nullptr);
    // For a top-level window this index sets the owner, not a parent: the editor then stays above
    // that window.
    if (owner) ::SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    FormShow();
    // The hook is added once per showing; EndShowing removes it and clears hook_ so that the next
    // opening adds it again.
    if (!hook_) hook_ = Application().AddMessageHook([this](MSG& message) { return PreviewKey(message); });
    if (besideDialog) {
        Show();
        ::SetFocus(Editor.Handle());
        return;
    }
    ShowModal();
}

void TfrmEditor::OpenAlone(const std::string& path)
{
    // This must be set before FormShow, which reads it to choose the file mode and to leave the
    // macro's text out.
    services_.EditorOnly = true;
    macroMark_ = false;
    FormShow();
    // The file is loaded after FormShow because that empties the memo and clears the file name.
    if (!path.empty()) LoadStartFile(path);
    if (!hook_) hook_ = Application().AddMessageHook([this](MSG& message) { return PreviewKey(message); });
    Show();
    ::SetForegroundWindow(Handle());
    ::SetFocus(Editor.Handle());
}

void TfrmEditor::FocusVisible()
{
    if (!Visible()) return;
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    ::SetForegroundWindow(Handle());
    ::SetFocus(Editor.Handle());
}

// Resets the window for a new showing, whatever the last one left behind: first size, font and
// text, then the debug state, and only at the end the change tracking, so that filling the memo
// happens before it is turned on.
void TfrmEditor::FormShow()
{
    fileMode_ = services_.EditorOnly;
    fileName_.clear();
    savedToFile_ = false;
    if (!services_.EditorOnly && services_.SetSchedulerRunning) services_.SetSchedulerRunning(true);
    SetCaption(EditorCaption(services_.EditorOnly ? std::string() : dialog_.MacroName()));
    ApplyWindowSettings();

    Editor.SetText({});
    saved_ = true;
    const bool allChars = SettingIsOne(services_.Settings.ReadSetting(EditorSetting::ShowAllChars));
    Editor.SetShowAllCharacters(allChars);
    Check(TEditorAction::ShowAllChars, allChars);
    const bool wrap = SettingIsOne(services_.Settings.ReadSetting(EditorSetting::WordWrap));
    Editor.SetWordWrap(wrap);
    Check(TEditorAction::WordWrap, wrap);
    // The action is enabled before the macro's text is examined, since SwitchWordWrapOff may
    // disable it again for a script with overlong lines.
    Enable(TEditorAction::WordWrap, true);

    if (!services_.EditorOnly) {
        const std::string script = dialog_.ScriptText();
        std::vector<std::string> lines;
        for (const std::string_view line : TextLines(script)) lines.emplace_back(line);
        if (HasLineOfLimitLength(lines)) SwitchWordWrapOff();
        Editor.SetText(script);
    }
    PlaceWindow();

    dialog_.SetEditorOpen(true);
    Enable(TEditorAction::FindNext, false);
    Enable(TEditorAction::Undo, false);
    find_->Reset();
    Check(TEditorAction::Refocus, true);
    ResetDebugState();

    tracking_ = true;
    ApplyMenuSettings();
    ApplyPaneSettings();
    Editor.SetCaret({0, 0});
    CaretReleased();
    CaretMoved();
    LoadFavorites();
    tvSnippets->LoadSnippets();
    TCursorMonitor& monitor = dialog_.CursorMonitor();
    Check(TEditorAction::CursorMonitor, monitor.Following());
    monitor.SetRunning(true);
    RefreshQuickHelp(0);
    ShowStatus(false);
}

void TfrmEditor::ApplyWindowSettings()
{
    TSettingsStore& settings = services_.Settings;
    const std::string fontName = settings.ReadText(EditorSetting::FontName, {});
    const int32_t fontSize = settings.ReadInteger(EditorSetting::FontSize, kAbsent);
    if (!fontName.empty() && fontSize > 0) Editor.SetFont(TControlFont{.Name = fontName, .Size = fontSize});
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    // An absent width or height falls back to the window's present size, so the resize below then
    // changes nothing.
    const int32_t width = settings.ReadInteger(EditorSetting::Width, bounds.right - bounds.left);
    const int32_t height = settings.ReadInteger(EditorSetting::Height, bounds.bottom - bounds.top);
    ::SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int32_t split = settings.ReadInteger(EditorSetting::Split, kAbsent);
    // Zero is a valid split; only a negative value, such as the one for an absent setting, keeps
    // the current one.
    if (split >= 0) split_ = split;
    LayOut();
}

void TfrmEditor::PlaceWindow()
{
    // The normal size was already applied by ApplyWindowSettings, so the window has it to return
    // to when it is restored.
    if (services_.Settings.ReadInteger(EditorSetting::Maximised, 0) == 1) {
        ::ShowWindow(Handle(), SW_MAXIMIZE);
        return;
    }
    const HWND mainWindow = services_.MainWindow ? services_.MainWindow() : nullptr;
    const HWND over = !services_.EditorOnly && dialog_.Visible() ? dialog_.Handle() : mainWindow;
    PlaceDialog(Handle(), over, mainWindow);
}

void TfrmEditor::ApplyMenuSettings()
{
    TSettingsStore& settings = services_.Settings;
    const auto apply = [&settings, this](const char* name, TEditorAction action) {
        // A setting that is not readable as a boolean leaves the action's check mark as it is.
        // Only the backup action is cleared first, so without a setting it is off.
        if (const std::optional<bool> on = BooleanText(settings.ReadSetting(name))) Check(action, *on);
    };
    Check(TEditorAction::BackupOnSave, false);
    apply(EditorSetting::BackupOnSave, TEditorAction::BackupOnSave);
    apply(EditorSetting::RunFromTop, TEditorAction::RunFromTop);
    apply(EditorSetting::WatchOnStep, TEditorAction::WatchOnStep);
    apply(EditorSetting::WatchLock, TEditorAction::LockWatch);
}

// True means that the window is gone. A window that was not visible counts as closed, and after
// FormClose visibility is checked again because a failed OK step keeps the window open.
bool TfrmEditor::CloseWindow()
{
    if (!Visible()) return true;
    // A close asked for while the question of another is open waits for that one.
    if (closing_) return false;
    const TMarkScope closing(closing_);
    if (!FormCloseQuery()) return false;
    FormClose();
    return !Visible();
}

bool TfrmEditor::FormCloseQuery()
{
    // A debug run still uses the window: it stays, without a question. A run whose end was told but
    // which has not returned yet (it lets messages run as it finishes) closes the window once it has.
    if (Debugging()) {
        if (dialog_.Debugger().NotDebugging) closeAfterRun_ = true;
        return false;
    }
    if (saved_) return true;
    if (!services_.EditorOnly) {
        if (!Visible()) return true;
        const int answer = Ask(Tr(EditorText::SaveChanges), TMessageKind::Confirmation,
                               {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel},
                               BoxPoint(kQuestionLeft, kQuestionTop));
        if (answer == IDYES) spSaveClick();
        return answer == IDYES || answer == IDNO;
    }
    const int answer = Ask(Tr(EditorText::SaveChanges), TMessageKind::Confirmation,
                           {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel},
                           BoxPoint(kEditorOnlyQuestionLeft, kQuestionTop));
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    // Only this save counts: a cancelled Save As keeps the window open.
    savedToFile_ = false;
    spSaveClick();
    return savedToFile_;
}

void TfrmEditor::FormClose()
{
    // The window is restored before its settings are written, because a minimised window's
    // rectangle does not give its real size.
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    saved_ = true;
    dialog_.SetEditorOpen(false);
    dialog_.Debugger().DebugCommand = kContinueStop;
    // A trace chosen but not yet begun would start a run in the closed window.
    tmrTrace->SetEnabled(false);
    tracking_ = false;
    WriteWindowSettings();
    // A modal explorer still on the stack goes once its loop is over (the next close frees it).
    if (varEx_ && !varEx_->IsModal()) varEx_.reset();
    designer_.reset();
    TCursorMonitor& monitor = dialog_.CursorMonitor();
    if (!dialog_.Visible()) monitor.SetRunning(false);
    // An editor running alone has no dialog to hand the text to, so its closing ends the program.
    if (services_.EditorOnly) {
        EndShowing();
        Application().Terminate();
        return;
    }
    if (dialog_.Visible())
        dialog_.SetSaved();
    else
        dialog_.RunOkStep();
    // The memo is emptied only after this check, so the text is still there when the dialog could
    // not finish.
    if (!dialog_.Saved()) {
        // The OK step did not end: the text stays here for another try.
        dialog_.SetEditorOpen(true);
        tracking_ = true;
        return;
    }
    find_->Release();
    if (monitor.Following()) monitor.ToggleFollow();
    Editor.SetText({});
    EndShowing();
}

void TfrmEditor::WriteWindowSettings()
{
    TSettingsStore& settings = services_.Settings;
    const bool maximised = ::IsZoomed(Handle()) != FALSE;
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    // A maximised window's size is not stored; the last normal size stays in the settings for when
    // the window is restored.
    if (!maximised) {
        settings.WriteInteger(EditorSetting::Height, bounds.bottom - bounds.top);
        settings.WriteInteger(EditorSetting::Width, bounds.right - bounds.left);
    }
    settings.WriteInteger(EditorSetting::Maximised, maximised ? 1 : 0);
    settings.WriteInteger(EditorSetting::Split, split_);
}

// The window is only hidden or its modal loop ended; it is not destroyed and can be opened again.
void TfrmEditor::EndShowing()
{
    if (hook_) {
        Application().RemoveMessageHook(hook_);
        hook_ = 0;
    }
    if (IsModal())
        SetModalResult(IDOK);
    else
        Hide();
}

// The result is in screen coordinates. A window from 100 to 900 across and 50 to 650 down, with
// offsets -125 and -50, gives 100 + 400 - 125 = 375 and 50 + 300 - 50 = 300.
POINT TfrmEditor::BoxPoint(int leftOffset, int topOffset) const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    return {bounds.left + (bounds.right - bounds.left) / 2 + leftOffset,
            bounds.top + (bounds.bottom - bounds.top) / 2 + topOffset};
}

// Returns the id of the chosen button, such as IDYES. Without a point the box stays where its
// creation placed it; with one, only its top-left corner moves.
int TfrmEditor::Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons, std::optional<POINT> at)
{
    const std::unique_ptr<TMessageDialog> box = CreateMessageDialog(Application(), text, kind, buttons, Handle());
    if (at) ::SetWindowPos(box->Handle(), nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return box->ShowModal();
}

void TfrmEditor::ShowStatus(bool modified)
{
    StatusBar1->SetText(EditorPanel::Modified, modified ? Tr(EditorText::Modified) : "");
}

void TfrmEditor::SetFileCaption(const std::string& path)
{
    fileName_ = path;
    SetCaption(EditorCaption(path));
}
