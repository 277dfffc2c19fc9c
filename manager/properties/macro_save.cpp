// SaveMacro: the script written whole first (enciphered in memory), then the record, the password file, the old group's files and the table file.
#include "manager/properties/macro_save.h"

#include "interpreter/cipher.h"
#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"
#include "manager/runs/macro_passwords.h"

namespace {

constexpr std::string_view kScriptExtension = ".scp";
constexpr std::string_view kRecordingExtension = ".mac";
constexpr std::string_view kEditorBackupExtension = ".edt";

std::string MacroFile(std::string_view folder, std::string_view name, std::string_view extension)
{
    return FileInFolder(folder, std::string(name) + std::string(extension));
}

bool IsEnciphered(const TSchedFields& record) { return PasswordStepFor(record.EncryptionMode, TRunKind::Manual) != TPasswordStep::None; }

TWipedBytes ScriptBytes(const TMacroSaveRequest& request, TMacroSaveServices& services)
{
    return StoredScriptBytes(request.ScriptText, IsEnciphered(request.Record), request.Password, services);
}

// A plain script is rewritten only when it changed; a new macro, and one whose group keeps its files
// elsewhere now, always have it written (the files left in the old folder go afterwards).
bool WritesScript(const TMacroSaveRequest& request, bool changesFolder)
{
    return IsEnciphered(request.Record) || request.Modified || !request.Editing || changesFolder;
}

bool ChangesFolder(const TMacroSaveRequest& request, const std::string& folder, TMacroSaveServices& services)
{
    if (!request.Editing || request.Record.Group == request.LoadedGroup) return false;
    return !SamePath(services.GroupFolder(request.LoadedGroup), folder);
}

void PutRecordInTable(TMacroTable& table, const TSchedFields& record)
{
    // Found for a new macro too when the dialog was hidden and the name check did not run: one line
    // per name, never two.
    const int32_t index = table.FindMacro(record.Name);
    if (index < 0) {
        table.AppendRecord(record);
        return;
    }
    table.RewriteRecord(index, [&](TSchedFields& stored) { stored = record; });
}

// The old password file goes; an enciphered macro's new one replaces it whole.
std::string ReplacePasswordFile(const TMacroSaveRequest& request, const std::string& folder, TMacroSaveServices& services)
{
    const std::string path = MacroFile(folder, request.Record.Name, kPasswordFileExtension);
    if (!IsEnciphered(request.Record)) {
        if (services.FileExists(path)) services.DeleteOneFile(path);
        return {};
    }
    const TWipedBytes bytes = PasswordFileBytes(services.PasswordFileKey(), request.Password);
    std::string reason;
    if (services.WriteWholeFile(path, std::string_view(bytes.data(), bytes.size()), reason)) return {};
    return reason.empty() ? std::string("The password file could not be written.") : reason;
}

// The macro's files left in the folder of the group it was loaded from, once they are in the new one.
// Two groups sharing a folder change no folder: the files there are the ones just written.
void RemoveFromLoadedGroup(const TMacroSaveRequest& request, bool changesFolder, TMacroSaveServices& services)
{
    const TSchedFields& record = request.Record;
    if (!changesFolder || record.Group.empty()) return;
    const std::string oldFolder = services.GroupFolder(request.LoadedGroup);
    std::vector<std::string> paths;
    for (const std::string_view extension : {kScriptExtension, kRecordingExtension, kPasswordFileExtension}) {
        std::string path = MacroFile(oldFolder, record.Name, extension);
        if (services.FileExists(path)) paths.push_back(std::move(path));
    }
    if (!paths.empty()) services.DeleteFilesAtOnce(paths);
}

} // namespace

TWipedBytes StoredScriptBytes(std::string_view text, bool enciphered, std::string_view password,
                              TMacroSaveServices& services)
{
    if (!enciphered) return TWipedBytes(text.begin(), text.end());
    std::string key = ScriptFileKey(services.ScriptKeyPrefix(), password);
    TWipedBytes bytes = EncipheredFileBytes(key, {text});
    WipeBytes(key.data(), key.capacity());
    return bytes;
}

TMacroSaveOutcome SaveMacro(TMacroTable& table, const TMacroSaveRequest& request, TMacroSaveServices& services)
{
    const TSchedFields& record = request.Record;
    const std::string folder = services.GroupFolder(record.Group);
    const bool changesFolder = ChangesFolder(request, folder, services);
    TMacroSaveOutcome outcome;
    if (WritesScript(request, changesFolder)) {
        const TWipedBytes bytes = ScriptBytes(request, services);
        const std::string path = MacroFile(folder, record.Name, kScriptExtension);
        if (!services.WriteWholeFile(path, std::string_view(bytes.data(), bytes.size()), outcome.Reason)) return outcome;
    }
    outcome.ScriptWritten = true;
    outcome.Reason.clear();
    const std::string backup = MacroFile(folder, record.Name, kEditorBackupExtension);
    if ((request.Modified || !request.Editing) && services.FileExists(backup)) services.DeleteOneFile(backup);
    PutRecordInTable(table, record);
    outcome.PasswordFileReason = ReplacePasswordFile(request, folder, services);
    RemoveFromLoadedGroup(request, changesFolder, services);
    // A failed write leaves the file as it was; the table in memory holds the macro all the same.
    services.SaveTable();
    return outcome;
}
