// TMacroActions: each action on the selected macros as its steps: the box, the table, the files, the save, and what comes back on every way out.
#include "manager/main_window/macro_actions.h"

#include <span>
#include <utility>

#include "interpreter/cipher.h"
#include "interpreter/errors.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/runs/macro_passwords.h"
#include "manager/library/text_lines.h"
#include "manager/main_window/web_pages.h"

namespace {

using namespace MacroActionTexts;

constexpr char kScriptExtension[] = ".scp";
constexpr char kProgramExtension[] = ".exe";
constexpr char kRecordingExtension[] = ".mac";
// Stands in when the LogViewer setting is empty; with no path given, the system searches for the
// program.
constexpr char kDefaultLogViewer[] = "notepad";

// Where the boxes about a selected macro go: left of the main window's centre by the box's own
// offset (a delete's box is narrower than a rename's), and this far above it.
constexpr int32_t kDeleteBoxOffset = 100;
// The offsets are subtracted from the window's centre in BoxPoint, so a larger one puts the box
// further left.
constexpr int32_t kRenameBoxOffset = 180;
constexpr int32_t kBoxRise = 50;

// Runs `action` when the scope ends, however it ends.
template <typename Action>
class TOnScopeExit {
public:
    explicit TOnScopeExit(Action action) : action_(std::move(action)) {}
    // Also runs while an exception unwinds. The action itself must not throw, because an exception
    // leaving a destructor ends the program.
    ~TOnScopeExit() { action_(); }
    // Not copyable, so that the action runs once for each scope.
    TOnScopeExit(const TOnScopeExit&) = delete;
    TOnScopeExit& operator=(const TOnScopeExit&) = delete;

private:
    Action action_;
};

// A macro's files share its name and its group's folder and differ only in extension: "Backup" has
// "Backup.scp", and its recording is "Backup.mac".
std::string MacroFile(const std::string& folder, const std::string& name, std::string_view extension)
{
    return FileInFolder(folder, name + std::string(extension));
}

// Modes "1" to "4" are enciphered scripts (whichever runs prompt for their password).
bool IsEnciphered(const TSchedFields& record)
{
    return PasswordStepFor(record.EncryptionMode, TRunKind::Manual) != TPasswordStep::None;
}

// The bytes deciphered where they lie with the script key of `password`; the key's text is wiped.
std::span<char> Deciphered(TWipedBytes& bytes, const std::string& keyPrefix, const TSecretText& password)
{
    // The result is a view into the caller's bytes, whose enciphered content is overwritten.
    // Callers must keep the bytes alive while they use it, and must take the length from the view,
    // not from the buffer.
    TDAVizov cipher;
    cipher.Key = ScriptFileKey(keyPrefix, password.View());
    const std::span<char> plain = cipher.DecryptInPlace(std::span<char>(bytes.data(), bytes.size()));
    // Wiped only after deciphering, which needs the key. The capacity is used so that the wipe
    // reaches past the key's current length.
    WipeBytes(cipher.Key.data(), cipher.Key.capacity());
    return plain;
}

TSecretScriptLines LinesOf(std::string_view text)
{
    TSecretScriptLines lines;
    // Blank lines are kept: "a", CR LF, CR LF, "b" gives three lines, the middle one empty. Each
    // line is assigned straight from its view, with no ordinary string in between.
    for (const std::string_view line : SplitTextLines(text)) lines.emplace_back().Assign(line);
    return lines;
}

} // namespace

std::string LogViewerCommandLine(const std::string& viewer, const std::string& logFile)
{
    std::string program = viewer.empty() ? std::string(kDefaultLogViewer) : viewer;
    // A path such as C:\My Tools\view.exe gets quotes, or the system could cut it at the space;
    // one that already starts with a quote is left alone. Finding a space proves the text is not
    // empty, so front() is valid.
    if (program.find(' ') != std::string::npos && program.front() != '"') program = '"' + program + '"';
    // The log file is quoted whether or not it has spaces: an empty viewer and C:\Logs\a.txt give
    // notepad "C:\Logs\a.txt".
    return program + " \"" + logFile + '"';
}

// The surface may be null, and the edit step tests for that before each use.
TMacroActions::TMacroActions(TMacroTable& table, TRunDispatch& dispatch, TMacroActionServices& services,
                             TGroupFolderOf groupFolder, TMacroEditSurface* surface)
    : table_(table), dispatch_(dispatch), services_(services), groupFolder_(std::move(groupFolder)), surface_(surface)
{
}

TScreenPoint TMacroActions::BoxPoint(int32_t leftOffset) const
{
    const TWindowBounds window = services_.MainWindowBounds();
    // For a window at 100, 50 of size 800 by 600 and the rename offset 180, the point is 100 + 400
    // - 180 = 320 across and 50 + 300 - 50 = 300 down.
    return {window.Left + window.Width / 2 - leftOffset, window.Top + window.Height / 2 - kBoxRise};
}

// Only the first row counts. The record is looked up by name at the time of the call, and no value
// means an empty selection or a name the table lacks; callers then do nothing.
std::optional<TSchedFields> TMacroActions::SelectedRecord(const std::vector<TListedMacro>& rows) const
{
    if (rows.empty()) return std::nullopt;
    const int32_t index = table_.FindMacro(rows.front().Name);
    if (index < 0) return std::nullopt;
    return table_.ReadMacroRecord(index);
}

// ---- Delete and Remove from Group ------------------------------------------------------------------

std::vector<size_t> TMacroActions::DeleteSelectedMacros(const std::vector<TListedMacro>& rows, bool withFiles)
{
    if (rows.empty()) return {};
    if (!services_.Confirm(Tr(kConfirmDelete), BoxPoint(kDeleteBoxOffset))) return {};
    // The keys come off before the table changes, so none can fire for a macro that is half
    // deleted.
    services_.UnregisterHotKeys();
    // Created only after the keys are off, so a refused confirmation does not touch them. It runs
    // after the save below and on an exception too, so the keys are built from the table as it
    // then stands.
    const TOnScopeExit registerAgain([this] { services_.RegisterHotKeys(); });
    std::vector<size_t> removed;
    for (size_t row = 0; row < rows.size(); ++row) {
        DeleteOne(rows[row], withFiles);
        // A row counts as removed even if the table had no record of it. The results are indexes
        // into the rows passed in, in ascending order.
        removed.push_back(row);
    }
    // A failed write leaves the file as it was; the table in memory is the user's now.
    services_.SaveTable();
    return removed;
}

void TMacroActions::DeleteOne(const TListedMacro& row, bool withFiles)
{
    // The folder comes from the row and not from the record, so the files can be found even when
    // the table has no such macro.
    const std::string folder = groupFolder_(row.GroupCell);
    // Looked up anew for each row, because an index found before an earlier removal may no longer
    // fit.
    const int32_t index = table_.FindMacro(row.Name);
    if (index >= 0) table_.Remove(index);
    if (!withFiles) return;
    // The script, the recording and the password file go; a program made by CreateExe stays.
    for (const std::string_view extension : {std::string_view(kScriptExtension), std::string_view(kRecordingExtension),
                                             kPasswordFileExtension}) {
        const std::string path = MacroFile(folder, row.Name, extension);
        if (services_.FileExists(path)) services_.DeleteToRecycleBin(path);
    }
}

// ---- Rename ----------------------------------------------------------------------------------------

bool TMacroActions::ValidateEdit(const TListedMacro& row, const std::string& newName)
{
    // An unchanged name is accepted at once, with no file, table or hot key touched.
    if (newName == row.Name) return true;
    const std::string problem = NameProblem(row, newName);
    if (!problem.empty()) {
        services_.Inform(problem, BoxPoint(kRenameBoxOffset));
        return false;
    }
    // The files go first: if the script cannot be renamed, the edit is refused while the table
    // still holds the old name that matches it.
    if (!RenameFiles(groupFolder_(row.GroupCell), row.Name, newName)) return false;
    const int32_t index = table_.FindMacro(row.Name);
    if (index >= 0) table_.RenameRecord(index, newName);
    // A run of the macro under way sets its record back by the name it has now.
    dispatch_.MacroRenamed(row.Name, newName);
    services_.SaveTable();
    // The hot keys know their macros by name.
    services_.UnregisterHotKeys();
    // Registering rebuilds the keys from the table, so it has to come after the record has its new
    // name.
    services_.RegisterHotKeys();
    return true;
}

// An empty result means the name may be used. The checks run from the name itself to the table,
// and the first problem found is the one shown.
std::string TMacroActions::NameProblem(const TListedMacro& row, const std::string& newName) const
{
    // Trimming serves this test only: a name of blanks is refused, but other names go on exactly
    // as typed.
    if (TrimView(newName).empty()) return Tr(kEmptyName);
    if (std::string problem = FileNameProblem(newName); !problem.empty()) return problem;
    // Another macro's name; the macro's own in other letter case is a rename like any other.
    if (table_.FindMacro(newName) >= 0 && UpperCase(newName) != UpperCase(row.Name)) return Tr(kNameTaken);
    return {};
}

bool TMacroActions::RenameFiles(const std::string& folder, const std::string& oldName, const std::string& newName)
{
    const std::string script = MacroFile(folder, oldName, kScriptExtension);
    // The script decides the outcome. When its rename fails, the other files have not been
    // touched, so the macro's files still share the old name.
    if (!services_.RenameFile(script, MacroFile(folder, newName, kScriptExtension))) {
        services_.PlainBox(kScriptNotRenamed);
        return false;
    }
    // The password and the recording follow the script; one that cannot is left where it is.
    for (const std::string_view extension : {kPasswordFileExtension, std::string_view(kRecordingExtension)}) {
        const std::string from = MacroFile(folder, oldName, extension);
        if (services_.FileExists(from)) services_.RenameFile(from, MacroFile(folder, newName, extension));
    }
    return true;
}

// ---- The schedule switch and the desktop shortcut ------------------------------------------------------

bool TMacroActions::SetSchedulesEnabled(const std::vector<TListedMacro>& rows, bool currentlyChecked)
{
    bool changed = false;
    for (const TListedMacro& row : rows) {
        const int32_t index = table_.FindMacro(row.Name);
        if (index < 0) continue;
        const std::string before = table_.Line(index);
        // Every row gets the same new value, the opposite of the checked state passed in, so a
        // mixed selection ends up uniform instead of each row being flipped.
        table_.SetScheduleEnabled(row.Name, !currentlyChecked, false);
        // The record's line is compared before and after, so a call that altered nothing does not
        // count. One changed row is enough for true. Nothing is saved here; the result tells the
        // caller whether the table differs.
        changed = changed || table_.Line(index) != before;
    }
    return changed;
}

void TMacroActions::MakeDesktopShortcut(const std::vector<TListedMacro>& rows)
{
    if (rows.empty()) return;
    services_.SaveDesktopShortcut(rows.front().Name);
}

// ---- The log viewer and the external editor ----------------------------------------------------------

void TMacroActions::ViewLogFile(const std::vector<TListedMacro>& rows)
{
    const std::optional<TSchedFields> record = SelectedRecord(rows);
    if (!record) return;
    // The file named here is not checked for existence; only a record without a log file gets the
    // message.
    if (record->LogFile.empty()) {
        services_.Inform(Tr(kNoLogFile));
        return;
    }
    if (!services_.StartCommandLine(LogViewerCommandLine(services_.Setting("LogViewer"), record->LogFile)))
        services_.Warn(kLogViewerNotStarted);
}

void TMacroActions::EditScript(const std::vector<TListedMacro>& rows)
{
    // Only the exact text "1" chooses the external editor; any other value, an empty one included,
    // leads to the edit step.
    if (services_.Setting("UseExtEdit") != "1") {
        EditMacro(rows, TEditTarget::Editor);
        return;
    }
    if (const std::optional<TSchedFields> record = SelectedRecord(rows)) EditExternally(*record);
}

void TMacroActions::EditExternally(const TSchedFields& record)
{
    const std::string editor = services_.Setting("ExternalEditor");
    // Checked before the script, so a missing editor is reported first, whatever the macro holds.
    if (editor.empty() || !services_.FileExists(editor)) {
        services_.Warn(kNoExternalEditor);
        return;
    }
    const std::string script = MacroFile(groupFolder_(record.Group), record.Name, kScriptExtension);
    // A macro without a script file is taken to be a recording, which the external editor cannot
    // open.
    if (!services_.FileExists(script)) {
        services_.Inform(Tr(kExternalEditorOnRecording));
        return;
    }
    // The quotes keep a path with spaces together as one argument. The empty folder leaves the
    // editor in the current one.
    services_.ExecFile(editor, '"' + script + '"', "");
}

// ---- The edit step ---------------------------------------------------------------------------------

void TMacroActions::EditMacro(const std::vector<TListedMacro>& rows, TEditTarget target)
{
    // Returns before the scheduler is touched, so asking again while an edit is open cannot switch
    // the timer back on.
    if (surface_ && surface_->Visible()) {
        surface_->FocusVisible();
        return;
    }
    services_.SetSchedulerRunning(false);
    // Placed before the record is looked up, so the timer comes back on every way out: no record,
    // no password, an unreadable script or an exception.
    const TOnScopeExit startAgain([this] { services_.SetSchedulerRunning(true); });
    const std::optional<TSchedFields> record = SelectedRecord(rows);
    if (!record) return;
    ReadAndHandOver(*record, target);
}

// Fills the opening step by step and hands it over only when complete; a missing password or an
// unreadable script ends the step with the surface unopened.
void TMacroActions::ReadAndHandOver(const TSchedFields& record, TEditTarget target)
{
    TMacroEditOpening opening;
    opening.Record = record;
    opening.GroupFolder = groupFolder_(record.Group);
    opening.Target = target;
    if (IsEnciphered(record)) {
        std::optional<TSecretText> stored = dispatch_.AskCheckedPassword(record.Name, opening.GroupFolder);
        // No password means that nothing is read, and no further box is shown from here.
        if (!stored) return;
        opening.Password = std::move(*stored);
    }
    // The null pointer is what tells ReadScriptLines that the script is plain text, so an
    // enciphered one must pass its password even if that is empty.
    std::optional<TSecretScriptLines> lines = ReadScriptLines(MacroFile(opening.GroupFolder, record.Name, kScriptExtension),
                                                        IsEnciphered(record) ? &opening.Password : nullptr);
    if (!lines) return;
    opening.Lines = std::move(*lines);
    if (surface_) surface_->Open(opening);
}

std::optional<TSecretScriptLines> TMacroActions::ReadScriptLines(const std::string& path, const TSecretText* password)
{
    TFileRead read = services_.ReadFile(path);
    if (!read.Bytes) {
        // The exception object is built only for its message and is not thrown; the user sees the
        // path and the system's reason.
        services_.ShowError(EFOpenError(path, read.Reason).what());
        return std::nullopt;
    }
    TWipedBytes& bytes = *read.Bytes;
    if (!password) return LinesOf(std::string_view(bytes.data(), bytes.size()));
    const std::span<char> plain = Deciphered(bytes, services_.ScriptKeyPrefix(), *password);
    // The view points into read.Bytes, which lives until this return has built the lines.
    return LinesOf(std::string_view(plain.data(), plain.size()));
}

// ---- Create Exe ------------------------------------------------------------------------------------

void TMacroActions::CreateExe(const std::vector<TListedMacro>& rows, TScriptCompiler& compiler)
{
    // Asked first, so that the user is not prompted for a password when nothing could be compiled.
    if (!compiler.CompilerAvailable()) return;
    const std::optional<TSchedFields> record = SelectedRecord(rows);
    if (!record) return;
    const std::string folder = groupFolder_(record->Group);
    const std::string output = MacroFile(folder, record->Name, kProgramExtension);
    if (IsEnciphered(*record)) {
        // An enciphered script is compiled from memory, so this class writes no deciphered copy to
        // disk; a plain one is passed by its path.
        CompileEnciphered(*record, folder, output, compiler);
        return;
    }
    compiler.CompileFile(MacroFile(folder, record->Name, kScriptExtension), output);
}

void TMacroActions::CompileEnciphered(const TSchedFields& record, const std::string& folder, const std::string& output,
                                      TScriptCompiler& compiler)
{
    const std::optional<TSecretText> password = dispatch_.AskCheckedPassword(record.Name, folder);
    if (!password) return;
    const std::string script = MacroFile(folder, record.Name, kScriptExtension);
    TFileRead read = services_.ReadFile(script);
    if (!read.Bytes) {
        services_.ShowError(EFOpenError(script, read.Reason).what());
        return;
    }
    const std::span<char> plain = Deciphered(*read.Bytes, services_.ScriptKeyPrefix(), *password);
    // The text is a view into the buffer of this call's read, so it is valid only until this
    // method returns; a compiler that needs it longer must copy it.
    compiler.CompileText(std::string_view(plain.data(), plain.size()), folder, output);
}

// ---- Web pages -------------------------------------------------------------------------------------

void TMacroActions::OpenWebPage(TWebPage page)
{
    const std::string setupSource = services_.Setting("SetupSource");
    // There is no default case: a page added to the enumeration opens nothing until it gets its
    // own case here.
    switch (page) {
    case TWebPage::CheckForUpdate: services_.OpenAddress(CheckForUpdateAddress(Tr(kWebReferrerTag), setupSource)); return;
    case TWebPage::SupportForums: services_.OpenAddress(SupportForumsAddress(Tr(kWebReferrerTag))); return;
    case TWebPage::AboutLink: services_.OpenAddress(AboutLinkAddress(Tr(kWebReferrerTag), setupSource)); return;
    }
}
