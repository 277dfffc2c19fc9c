// The editor's backup rotation and file writes over the system's files, and TfrmEditor's Save, Save As, Open, New and Create Exe.
#include "authoring/editor/editor_files.h"

#include <windows.h>

#include "authoring/editor/editor_rules.h"
#include "authoring/editor/editor_window.h"
#include "interpreter/translation.h"
#include "manager/compile/compile_rules.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/settings/settings_store.h"
#include "ui/file_dialog.h"

namespace {

// A folder of that name does not count, and a path whose attributes cannot be read counts as not
// there.
bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A step whose source is missing is skipped, so a rotation also works when only some of the older
// copies exist. The results of the calls are not looked at.
void RunStep(const TBackupStep& step)
{
    switch (step.Kind) {
    case TBackupStep::TKind::Delete:
        if (FileExists(step.From)) ::DeleteFileA(step.From.c_str());
        break;
    case TBackupStep::TKind::Move:
        // The target may still exist when the delete before it failed, so the move replaces it.
        if (FileExists(step.From)) ::MoveFileExA(step.From.c_str(), step.To.c_str(), MOVEFILE_REPLACE_EXISTING);
        break;
    case TBackupStep::TKind::Copy:
        if (FileExists(step.From)) ::CopyFileA(step.From.c_str(), step.To.c_str(), FALSE);
        break;
    }
}

// The system appends the default extension without its dot (and only its first three characters).
constexpr char kDefaultExtension[] = "scp";

// The questions before a file replaces unsaved text stand here from the window's centre.
constexpr int kOpenQuestionLeft = -125;
constexpr int kOpenQuestionTop = -50;
constexpr int kNewQuestionLeft = -180;
constexpr int kNewQuestionTop = -80;

std::string CannotOpenText(const std::string& path) { return Tr("Cannot open file") + " \"" + path + "\"."; }

} // namespace

void RotateBackups(const std::string& path)
{
    if (!FileExists(path)) return;
    // The steps run strictly in the plan's order: moves and copies overwrite their target, so a
    // step out of turn would destroy a copy that had yet to be moved on.
    for (const TBackupStep& step : BackupRotationPlan(path)) RunStep(step);
}

TFileOutcome WriteEditorFile(const std::string& path, std::string_view text)
{
    TDiskFileSystem disk;
    return ReplaceFileWhole(path, text, disk);
}

// Tracking is off while the program itself fills the memo, and comes back on even when the load
// failed. The caller sets saved_ and the status panel afterwards.
bool TfrmEditor::LoadUntracked(const std::string& path)
{
    tracking_ = false;
    const bool loaded = Editor.LoadFromFile(path);
    tracking_ = true;
    return loaded;
}

// The window's own flag, the memo's modified flag and the status panel change together here, so
// that none of them contradicts the others.
void TfrmEditor::MarkSaved()
{
    saved_ = true;
    Editor.SetModified(false);
    ShowStatus(false);
}

bool TfrmEditor::BackupsOn() const { return Checked(TEditorAction::BackupOnSave); }

// A failure has already been shown to the user when this returns false; the caller only has to
// leave its saved state alone.
bool TfrmEditor::WriteTextTo(const std::string& path)
{
    const TFileOutcome outcome = WriteEditorFile(path, Editor.Text());
    if (outcome.Succeeded()) return true;
    Ask(outcome.Message, TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
    return false;
}

// The text goes to a file once one was opened or saved under a name, or when the window was not
// opened for a macro. Otherwise it goes back to the macro.
void TfrmEditor::spSaveClick()
{
    if (fileMode_ || !macroMark_)
        SaveFile();
    else
        SaveMacro();
}

void TfrmEditor::SaveFile()
{
    if (fileName_.empty()) return SaveAs1Click();
    // The rotation copies the file as it is on the disk, so it has to come before the write that
    // replaces the content.
    if (BackupsOn()) RotateBackups(fileName_);
    if (!WriteTextTo(fileName_)) return;
    savedToFile_ = true;
    MarkSaved();
}

// The dialog takes the text in either case. While it is visible, only an .edt copy is written here
// and the script file is left to the dialog; when it is hidden, the .scp file is written at once,
// and a macro without a path is reported like a failed write.
void TfrmEditor::SaveMacro()
{
    const std::string text = Editor.Text();
    const std::optional<std::string> script = dialog_.MacroFile(".scp");
    if (BackupsOn() && script) RotateBackups(*script);
    dialog_.TakeScriptText(text);
    savedToFile_ = false;
    if (dialog_.Visible()) {
        std::optional<std::string> backup = dialog_.MacroFile(".edt");
        // The reminder names the copy only when it was written.
        if (backup && !dialog_.WriteMacroFile(*backup, text)) backup.reset();
        ShowReminderOnce(
            Application(), EditorText::BoxTitle, SaveReminderText(backup),
            [this] { return services_.Settings.ReadSetting(EditorSetting::SaveReminder); },
            [this](const std::string& value) { services_.Settings.WriteSetting(EditorSetting::SaveReminder, value); });
    } else if (!script || !dialog_.WriteMacroFile(*script, text)) {
        Ask(SaveFailedText(), TMessageKind::Warning, {TDialogButton::Ok}, std::nullopt);
        return;
    } else {
        savedToFile_ = true;
    }
    MarkSaved();
}

// The name, caption and mode change only after the write succeeded, so a cancelled or failed Save
// As leaves the next Save aimed at the old target.
void TfrmEditor::SaveAs1Click()
{
    std::string path = fileName_;
    if (!ShowFileDialog(Handle(), kDefaultExtension, SaveAsFilter(), true, false, true, false, path)) return;
    if (!WriteTextTo(path)) return;
    // In a window opened for a macro, a copy in a file does not bring the text back to the dialog,
    // so saved_ keeps its value and closing can still ask.
    if (services_.EditorOnly) MarkSaved();
    SetFileCaption(path);
    fileMode_ = true;
    savedToFile_ = true;
}

void TfrmEditor::LoadStartFile(const std::string& path)
{
    const bool loaded = LoadUntracked(path);
    // A file that is not there yet is made by the first save; one that is there but cannot be read is
    // never overwritten by an empty text.
    if (!loaded && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Ask(CannotOpenText(path), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
        // fileName_ is still empty here, so a later Save asks for a name instead of writing over
        // the unreadable file.
        return;
    }
    SetFileCaption(path);
    saved_ = true;
}

void TfrmEditor::actOpenExecute()
{
    if (!saved_ && Ask(Tr(EditorText::LoseChanges), TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No},
                       BoxPoint(kOpenQuestionLeft, kOpenQuestionTop)) != IDYES)
        return;
    std::string path;
    if (!ShowFileDialog(Handle(), kDefaultExtension, OpenFilter(), false, false, false, true, path)) return;
    if (!LoadUntracked(path)) {
        Ask(CannotOpenText(path), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
        return;
    }
    SetFileCaption(path);
    // For a macro the loaded text is a change not yet handed to the dialog, so it counts as
    // unsaved; alone, it equals the file just read.
    saved_ = services_.EditorOnly;
    ShowStatus(!saved_);
    fileMode_ = true;
}

void TfrmEditor::tbNewClick()
{
    if (!saved_ && Ask(Tr(EditorText::LoseChanges), TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No},
                       BoxPoint(kNewQuestionLeft, kNewQuestionTop)) != IDYES)
        return;
    tracking_ = false;
    Editor.SetText({});
    tracking_ = true;
    // fileMode_ stays as it was: in file mode the next Save finds no name and turns into Save As.
    fileName_.clear();
    SetCaption(EditorCaption({}));
    saved_ = true;
    ShowStatus(false);
}

void TfrmEditor::CreateExeClick()
{
    if (!services_.CreateExe) return;
    std::string scriptFolder;
    // The folder is that of the open file, else the macro's group folder, else empty. The script
    // itself comes from the memo, so unsaved edits are included.
    if (fileMode_ && !fileName_.empty()) {
        scriptFolder = ScriptFolderOf(fileName_);
    } else if (macroMark_) {
        scriptFolder = dialog_.GroupFolder();
    }
    services_.CreateExe(Handle(), Editor.Text() + "\r\n", scriptFolder);
}
