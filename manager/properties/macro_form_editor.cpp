// TfrmMacro and its script editor window: the Advanced Editor button and F8, the editor-only start, the OK step's and Cancel's hold on an open editor, and the dialog as the editor's host (its name, script, files and marks).
#include "manager/properties/macro_form_window.h"

#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"
#include "manager/library/macro_field_check.h"
#include "ui/wait_cursor.h"

namespace {

// A macro name that may name the macro's files: not empty, storable in the table, no character a file
// name may not hold, and no device.
bool NamesFiles(const std::string& name)
{
    if (TrimView(name).empty()) return false;
    if (!MacroFieldProblem(TMacroField::Name, name).empty()) return false;
    return FileNameProblem(name).empty();
}

} // namespace

// ---- Opening the editor ---------------------------------------------------------------------------

bool TfrmMacro::TForm::EditorCanOpen() const { return static_cast<bool>(context_.EditorFactory) && !editorOpen_; }

void TfrmMacro::TForm::EnableEditorButtons()
{
    ::EnableWindow(controls_.btnOpenEditor.Handle(), EditorCanOpen() ? TRUE : FALSE);
    ::EnableWindow(controls_.btnImport.Handle(), editorOpen_ ? FALSE : TRUE);
}

// The editor's help: a keyword (a command's topic) through the keyword help, a help context through
// the program's help; unset when the program has neither.
std::function<void(int, const std::string&)> TfrmMacro::TForm::EditorHelp()
{
    if (!context_.ShowHelp && !context_.ShowKeywordHelp) return {};
    return [this](int helpContext, const std::string& keyword) {
        // A keyword's topic is waited for, as the dialog's own memo does.
        if (!keyword.empty())
            ShowTopicHelp(keyword);
        else if (context_.ShowHelp)
            context_.ShowHelp(helpContext);
    };
}

bool TfrmMacro::TForm::MakeEditor(bool editorOnly)
{
    if (editor_) return true;
    if (!context_.EditorFactory) return false;
    editorServices_ = std::make_unique<TMacroEditorServices>(TMacroEditorServices{
        .Application = Application(),
        .Settings = context_.Settings,
        .Dialog = *this,
        .DataFolder = context_.DataFolder,
        .MainWindow = context_.MainWindow,
        .SetSchedulerRunning = context_.SetSchedulerRunning,
        .ShowHelp = EditorHelp(),
        .ShowAbout = context_.ShowAbout,
        .ViewSystemWindows = context_.ViewSystemWindows,
        .CreateExe = context_.CreateExe,
        .OpenCaptureTool = context_.OpenCaptureTool,
        .TempFolder = context_.TempFolder,
        .EditorOnly = editorOnly,
    });
    editor_ = context_.EditorFactory(*editorServices_);
    return editor_ != nullptr;
}

// Beside the visible dialog the editor shows and this returns; over the hidden dialog it shows modally
// and this returns once it closed.
void TfrmMacro::TForm::btnOpenEditorClick()
{
    if (!EditorCanOpen()) return;
    {
        const TWaitCursor hourglass;
        if (!MakeEditor(false)) return;
    }
    RunGuarded("properties dialog editor", [this] { editor_->OpenForMacro(); });
}

void TfrmMacro::TForm::AskToOpenEditorForF8()
{
    if (Ask(MacroFormTexts::kF8OpensEditor, TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No},
            std::nullopt) == IDYES)
        btnOpenEditorClick();
}

void TfrmMacro::TForm::OpenEditorAlone(const std::string& path)
{
    if (!MakeEditor(true)) return;
    editor_->OpenAlone(path);
}

// ---- The dialog's steps with the editor open ------------------------------------------------------

bool TfrmMacro::TForm::TakeTextAndCloseEditor()
{
    TakeScriptText(editor_->Text());
    if (editor_->Close()) return true;
    // The editor stayed (its own question was cancelled): the dialog stays too, with the text taken.
    return false;
}

void TfrmMacro::TForm::FreeEditor()
{
    editor_.reset();
    editorServices_.reset();
    SetEditorOpen(false);
}

// ---- The dialog as the editor's host --------------------------------------------------------------

std::string TfrmMacro::TForm::MacroName() const { return controls_.txtName.Text(); }

std::string TfrmMacro::TForm::ScriptText() const { return controls_.lstScript.Text(); }

void TfrmMacro::TForm::TakeScriptText(std::string_view text)
{
    controls_.lstScript.SetText(text);
    SetModified();
}

std::optional<std::string> TfrmMacro::TForm::MacroFile(std::string_view extension) const
{
    const std::string name = MacroName();
    if (!NamesFiles(name)) return std::nullopt;
    return FileInFolder(context_.Files.GroupFolder(SelectedGroup()), name + std::string(extension));
}

// The macro's stored form: plain, or enciphered under the password typed in the dialog. An enciphered
// macro without a password yet is not written at all (neither plain nor under a key of no password).
bool TfrmMacro::TForm::WriteMacroFile(const std::string& path, std::string_view text)
{
    const bool enciphered = controls_.chkEncrypt.Checked();
    const TSecretText password = SecretOf(controls_.txtPassword);
    if (enciphered && password.View().empty()) return false;
    const TWipedBytes bytes = StoredScriptBytes(text, enciphered, password.View(), context_.Files);
    std::string reason;
    return context_.Files.WriteWholeFile(path, std::string_view(bytes.data(), bytes.size()), reason);
}

void TfrmMacro::TForm::SetEditorOpen(bool open)
{
    editorOpen_ = open;
    EnableEditorButtons();
}

std::string TfrmMacro::TForm::GroupFolder() const { return context_.Files.GroupFolder(SelectedGroup()); }

