// TfrmMacro's OK step on the window's side (the first failing check shown at its place, the trailing-blank question, the save, the failed script write) and its other buttons: Import, the log file and trigger browses, Advanced Options.
#include "manager/properties/macro_form_window.h"

#include <cstdio>

#include "interpreter/translation.h"
#include "manager/dialogs/file_dialog.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/properties/advanced_form.h"
#include "manager/properties/macro_save.h"
#include "manager/scheduling/hot_key_table.h"
#include "manager/settings/settings_access.h"
#include "ui/folder_dialog.h"
#include "ui/wait_cursor.h"

namespace {

constexpr TFileDialogSetting kScriptImportDialog{false, "*.scp", "Tavrix Files|*.scp|All Files|*.*|Text Files|*.txt",
                                                 "Open", true};
constexpr TFileDialogSetting kLogFileDialog{false, "*.log", "Log Files|*.log|All Files|*.*|Text Files|*.txt", "Open",
                                            false};
constexpr TFileDialogSetting kTriggerFileDialog{false, "*.*", "All Files|*.*", "Open", true};
constexpr char kFolderDialogTitle[] = "Browse for Folder";

// Left offsets of the boxes from the dialog's centre.
constexpr int kCheckBoxOffset = -180;
constexpr int kNameBoxOffset = -140;
constexpr int kEmptyNameBoxOffset = -130;

// Lines of the memo that may hold an enciphered macro's plain script: wiped when they go.
class TWipedLines {
public:
    explicit TWipedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    ~TWipedLines()
    {
        for (std::string& line : lines_) WipeBytes(line.data(), line.size());
    }
    TWipedLines(const TWipedLines&) = delete;
    TWipedLines& operator=(const TWipedLines&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The file name without its folder and extension.
std::string BareName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

} // namespace

POINT TfrmMacro::TForm::BoxPoint(int leftOffset) const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    return {bounds.left + (bounds.right - bounds.left) / 2 + leftOffset, bounds.top + (bounds.bottom - bounds.top) / 2 - 50};
}

int TfrmMacro::TForm::Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons, std::optional<POINT> at)
{
    const std::unique_ptr<TMessageDialog> dialog = CreateMessageDialog(Application(), text, kind, buttons, Handle());
    if (at) ::SetWindowPos(dialog->Handle(), nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return dialog->ShowModal();
}

void TfrmMacro::TForm::btnOKClick()
{
    // During a debug run the editor holds the run's text (include lines expanded) and may not close.
    if (DebugRunGoesOn()) return;
    saved_ = false;
    // The editor beside the dialog hands its text over and closes; its close marks nothing saved yet.
    if (editorOpen_ && !TakeTextAndCloseEditor()) return;
    saved_ = false;
    const TMacroFormState state = StateOfControls();
    const TSaveCheckContext checks{Visible(), [this](const std::string& name) { return context_.Table.FindMacro(name) >= 0; },
                                   [this, &state](const std::string& code) {
                                       return IsHotKeyAvailable(context_.Table, code, state.Name);
                                   }};
    const std::optional<TSaveProblem> problem = FirstSaveProblem(state, checks);
    // The logon check is the last: the trailing-blank question comes before it.
    if (problem && problem->Page != TMacroPage::AutoLogon) return ReportProblem(*problem);
    if (SettingOr(context_.Settings, "WarnSpaces") != "1") AskAboutTrailingBlanks();
    if (problem) return ReportProblem(*problem);

    saved_ = true;
    const TSecretText script = ScriptSecret();
    TMacroSaveRequest request;
    request.Record = MacroRecordOf(state, LogonKey());
    request.Editing = state.Editing;
    request.LoadedGroup = state.LoadedGroup;
    request.ScriptText = script.View();
    // A new macro's script is always written.
    request.Modified = modified_ || !state.Editing;
    request.Password = state.Password.View();
    const TMacroSaveOutcome outcome = SaveMacro(context_.Table, request, context_.Files);
    if (!outcome.ScriptWritten &&
        Ask(Tr(MacroFormTexts::kScriptNotSaved), TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No},
            std::nullopt) != IDYES) {
        saved_ = false;
        return;
    }
    // Without its password file the macro's runs would read the old password: the dialog stays.
    if (!outcome.PasswordFileReason.empty()) {
        Ask(outcome.PasswordFileReason, TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
        saved_ = false;
        return;
    }
    if (!(context_.SearchBarActive && context_.SearchBarActive()) && context_.RefreshListAndSelect)
        context_.RefreshListAndSelect(state.Name);
    ClearMacroForm();
    CloseWith(IDOK);
}

void TfrmMacro::TForm::ReportProblem(const TSaveProblem& problem)
{
    std::optional<POINT> at;
    switch (problem.Place) {
    case TBoxPlace::DialogCentre: at = BoxPoint(kCheckBoxOffset); break;
    case TBoxPlace::DialogCentreName: at = BoxPoint(kNameBoxOffset); break;
    case TBoxPlace::DialogCentreEmptyName: at = BoxPoint(kEmptyNameBoxOffset); break;
    case TBoxPlace::SystemDefault: break;
    }
    // The problems are fixed texts, and the lookup takes each whole.
    Ask(Tr(problem.Message), TMessageKind::Information, {TDialogButton::Ok}, at);
    if (problem.Page) SelectPage(*problem.Page);
    if (problem.FocusName) controls_.txtName.Focus();
}

// Lines that end in blanks outside comments are listed; "Yes" strips every line in one update.
void TfrmMacro::TForm::AskAboutTrailingBlanks()
{
    TScriptMemo& memo = controls_.lstScript;
    const TWipedLines lines(memo.Lines());
    const std::string listing = TrailingBlankListing(lines.Lines());
    if (listing.empty()) return;
    const std::string question = Tr(MacroFormTexts::kTrailingBlanksHead) + kLineBreak + kLineBreak + listing +
                                 kLineBreak + Tr(MacroFormTexts::kTrailingBlanksTail);
    if (Ask(question, TMessageKind::Warning, {TDialogButton::Yes, TDialogButton::No}, std::nullopt) != IDYES) return;
    const TWaitCursor hourglass;
    const TWipedLines stripped(WithoutTrailingBlanks(lines.Lines()));
    const TMemoPlace caret = memo.Caret();
    memo.BeginUpdate();
    for (size_t i = 0; i < stripped.Lines().size(); ++i)
        if (stripped.Lines()[i] != lines.Lines()[i]) memo.ReplaceLine(static_cast<int32_t>(i), stripped.Lines()[i]);
    memo.EndUpdate();
    memo.SetCaret(caret);
    SetModified();
}

void TfrmMacro::TForm::btnImportClick()
{
    std::string path;
    if (!ShowFileDialog(Handle(), kScriptImportDialog, true, path)) return;
    if (!controls_.lstScript.LoadFromFile(path)) return;
    if (controls_.txtName.Text().empty()) controls_.txtName.SetValue(BareName(path));
    SetModified();
}

void TfrmMacro::TForm::Button2Click()
{
    std::string path = controls_.txtLogFile.Text();
    if (!ShowFileDialog(Handle(), kLogFileDialog, true, path)) return;
    controls_.txtLogFile.SetValue(path);
    SetModified();
}

void TfrmMacro::TForm::btnTriggerBrowseClick()
{
    std::string path = controls_.txtTrigger.Text();
    if (controls_.cboTriggerType.ItemIndex() == static_cast<int>(TTriggerType::FolderEvent)) {
        const std::optional<std::string> folder = BrowseForFolder(Handle(), kFolderDialogTitle, path);
        if (!folder) return;
        path = *folder;
    } else if (!ShowFileDialog(Handle(), kTriggerFileDialog, true, path)) {
        return;
    }
    controls_.txtTrigger.SetValue(path);
    SetModified();
}

void TfrmMacro::TForm::btnAdvancedClick()
{
    TAdvancedSchedule values{kept_.RepeatUntilHour, kept_.RepeatUntilMinute, kept_.Recovery, kept_.AllowService};
    if (!EditAdvancedSchedule(Application(), Handle(), values, [this] { SetModified(); })) return;
    kept_.RepeatUntilHour = values.RepeatUntilHour;
    kept_.RepeatUntilMinute = values.RepeatUntilMinute;
    kept_.Recovery = values.Recovery;
    kept_.AllowService = values.AllowService;
}
