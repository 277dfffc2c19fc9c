// TfrmMacro's side of the debugger: the debug copy of its script (enciphered like the macro's while the encryption box is checked), the debugger's services with the typed password for the run, and the Run button, which runs the script without a debugger until it ends or is pressed again.
#include "manager/properties/macro_form_window.h"

#include "interpreter/run_context.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/properties/macro_save.h"

namespace {

// Left offset of the refusal's box from the dialog's centre.
constexpr int kRefusalBoxOffset = -180;

} // namespace

// The password goes to the run only for an enciphered copy, read from its box into wiped memory for
// that run alone.
TDebuggerServices TfrmMacro::TForm::DebuggerServices()
{
    TDebuggerServices services = context_.Debugger;
    services.RunDebug = [this](TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2) {
        if (!context_.RunDebug) return;
        TSecretText password;
        if (IsEncipheredMode(arguments.EncryptionMode)) password = SecretOf(controls_.txtPassword);
        context_.RunDebug(arguments, excluded1, excluded2, password.View());
    };
    return services;
}

std::optional<std::string> TfrmMacro::TForm::DebugCopyRefusal() const
{
    if (controls_.chkEncrypt.Checked() && ::GetWindowTextLengthA(controls_.txtPassword.Handle()) == 0)
        return Tr(MacroFormTexts::kDebugCopyNeedsPassword);
    return std::nullopt;
}

std::optional<std::string> TfrmMacro::TForm::WriteDebugBytes(const std::string& path, std::string_view text,
                                                             std::string& reason)
{
    const bool enciphered = controls_.chkEncrypt.Checked();
    const TSecretText password = SecretOf(controls_.txtPassword);
    const TWipedBytes bytes = StoredScriptBytes(text, enciphered, password.View(), context_.Files);
    context_.Files.DeleteOneFile(path);
    if (!context_.Files.WriteWholeFile(path, std::string_view(bytes.data(), bytes.size()), reason)) return std::nullopt;
    return EncryptionModeOf(enciphered, controls_.chkPassRunNow.Checked(), controls_.chkPassSched.Checked());
}

// The editor's debugger tries its temporary folder when a copy was not written: a problem is shown
// once its action is over, and not at all when the next copy of that action was written.
std::optional<std::string> TfrmMacro::TForm::WriteDebugCopy(const std::string& path, std::string_view text)
{
    if (const std::optional<std::string> refusal = DebugCopyRefusal()) {
        NoteDebugCopyProblem(*refusal);
        return std::nullopt;
    }
    std::string reason;
    std::optional<std::string> mode = WriteDebugBytes(path, text, reason);
    if (!mode) {
        NoteDebugCopyProblem(Tr(MacroFormTexts::kDebugCopyNotWritten) + kLineBreak + reason);
        return std::nullopt;
    }
    debugCopyNote_.reset();
    return mode;
}

void TfrmMacro::TForm::NoteDebugCopyProblem(const std::string& text)
{
    debugCopyNote_ = text;
    if (debugCopyNotePosted_) return;
    debugCopyNotePosted_ = ::PostMessageA(Handle(), kDebugCopyNoteMessage, 0, 0) != FALSE;
}

void TfrmMacro::TForm::ShowDebugCopyNote()
{
    debugCopyNotePosted_ = false;
    if (!debugCopyNote_) return;
    const std::string text = std::move(*debugCopyNote_);
    debugCopyNote_.reset();
    Ask(text, TMessageKind::Information, {TDialogButton::Ok}, std::nullopt);
}

// ---- The Run button ------------------------------------------------------------------------------

std::string TfrmMacro::TForm::RunCopyPath() const
{
    if (editorOpen_ && editor_) {
        std::string path = editor_->DebugView().DebugFile();
        if (!path.empty()) return path;
    }
    return FileInFolder(context_.DataFolder, kDebugCopyName);
}

std::optional<std::pair<std::string, std::string>> TfrmMacro::TForm::WriteRunCopy(std::string_view text)
{
    if (const std::optional<std::string> refusal = DebugCopyRefusal()) {
        Ask(*refusal, TMessageKind::Information, {TDialogButton::Ok}, BoxPoint(kRefusalBoxOffset));
        return std::nullopt;
    }
    std::vector<std::string> paths{RunCopyPath()};
    if (!context_.TempFolder.empty()) paths.push_back(FileInFolder(context_.TempFolder, kDebugCopyName));
    std::string reason;
    for (const std::string& path : paths)
        if (std::optional<std::string> mode = WriteDebugBytes(path, text, reason)) return std::pair(path, *mode);
    Ask(Tr(MacroFormTexts::kDebugCopyNotWritten) + kLineBreak + reason, TMessageKind::Error,
        {TDialogButton::Ok}, std::nullopt);
    return std::nullopt;
}

// The memo's script run from a debug copy (enciphered like the macro's script while the encryption box
// is checked) without a debugger, deleted however the run ends; pressed during the run, the button
// stops it. A breakpoint line holds the run until then. Refused while the editor debugs.
void TfrmMacro::TForm::btnRunClick()
{
    if (running_) {
        if (debugger_.Services().StopMacro) debugger_.Services().StopMacro();
        ShowRunning(false);
        return;
    }
    if (DebugRunGoesOn()) return;
    std::optional<std::pair<std::string, std::string>> copy;
    {
        const TSecretText script = ScriptSecret();
        copy = WriteRunCopy(script.View());
    }
    if (!copy) return;
    const HWND editorWindow = editorOpen_ && editor_ ? editor_->Handle() : nullptr;
    const TDebugRunStart start{
        .Name = MacroName(),
        .ScriptFile = copy->first,
        .EncryptionMode = copy->second,
        .StartLine = 0,
        .WithDebugger = false,
        .Excluded1 = reinterpret_cast<intptr_t>(editorWindow ? editorWindow : Handle()),
        .Excluded2 = reinterpret_cast<intptr_t>(Handle()),
    };
    debugger_.DebugCommand = kContinueGo;
    debugger_.NotDebugging = false;
    debugger_.DebugMode = kDebugRun;
    ShowRunning(true);
    RunGuarded("properties dialog run", [&] { debugger_.Run(start); });
    // The debugger deletes its copy on every way out; this also covers a run it refused.
    context_.Files.DeleteOneFile(copy->first);
    debugger_.NotDebugging = true;
    ShowRunning(false);
}

void TfrmMacro::TForm::ShowRunning(bool running)
{
    running_ = running;
    controls_.btnRun.SetText(Tr(running ? "&Stop" : "&Run"));
}
