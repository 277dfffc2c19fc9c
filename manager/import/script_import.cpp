// The import of script files: the checks before the first copy, each file's copy and record, and the reports at the end.
#include "manager/import/script_import.h"

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/import/import_rules.h"
#include "manager/recorder/recording_files.h"
#include "manager/library/folder_paths.h"
#include "manager/runs/macro_passwords.h"
#include "manager/scheduling/hot_key_table.h"

namespace {

class TScriptImport {
public:
    TScriptImport(const TImportRequest& request, TMacroTable& table, TImportServices& services)
        : request_(request), table_(table), services_(services)
    {
    }

    TImportOutcome Run()
    {
        if (request_.SourceFolder.empty()) return Stop(kNoSourceFolderText);
        if (request_.Files.empty()) return Stop(kNothingSelectedText);
        // The settings file is looked for before any file is copied: found missing after the first
        // copy, it would leave scripts in the group's folder that no record names.
        if (!request_.SettingsFile.empty() && !ReadSettings()) return Stop(kMissingSettingsText);
        for (const std::string& file : request_.Files) ImportFile(file);
        if (!clearedHotKeys_.empty()) services_.Inform(ClearedHotKeysText(clearedHotKeys_));
        services_.Inform(ImportSummaryText(imported_));
        return {.Ran = true, .Imported = imported_};
    }

private:
    TImportOutcome Stop(const char* text)
    {
        services_.Inform(text);
        return {};
    }

    bool ReadSettings()
    {
        if (!services_.FileExists(request_.SettingsFile)) return false;
        std::optional<std::string> text = services_.ReadText(request_.SettingsFile);
        if (!text) return false;
        settings_ = std::move(*text);
        return true;
    }

    void ImportFile(const std::string& file)
    {
        const std::string source = FileInFolder(request_.SourceFolder, file);
        if (!services_.FileExists(source)) return;
        const std::string_view baseName = ImportBaseName(file);
        // A file named ".scp" has no name for a macro.
        if (baseName.empty()) return;
        const std::string name = UniqueImportName(table_, baseName);
        const std::string target = FileInFolder(request_.TargetFolder, name + kScriptFileExtension);
        if (!Copy(source, target)) return;
        if (!settings_) {
            AddLine(DefaultImportLine(name, request_.Group));
            return;
        }
        // A script the settings file has no line for is copied but makes no macro: a data folder's
        // include and helper scripts come along with its macros and stay what they were.
        const std::optional<std::string_view> line = MatchingSettingsLine(*settings_, baseName);
        if (!line) return;
        if (SettingsEnciphered(*line)) CopyPasswordFile(baseName, name);
        AddLine(SettingsImportLine(name, *line, request_.Group, !HotKeyFree(*line, name)));
    }

    // False when the copy failed for a reason other than source and target being one file, which
    // the user was then told.
    bool Copy(const std::string& source, const std::string& target)
    {
        if (services_.CopyFile(source, target, request_.Overwrite)) return true;
        if (SamePath(source, target)) return true;
        services_.Inform(CopyErrorText(source, target));
        return false;
    }

    // An enciphered script runs only with the password file beside it, under the macro's new name.
    void CopyPasswordFile(std::string_view baseName, const std::string& name)
    {
        const std::string source = PasswordFilePath(request_.SourceFolder, baseName);
        const std::string target = PasswordFilePath(request_.TargetFolder, name);
        if (SamePath(source, target)) return;
        // The script was just copied: a password file of the name left from before belongs to another.
        if (services_.FileExists(source) && services_.CopyFile(source, target, true)) return;
        services_.Inform(CopyErrorText(source, target));
    }

    // Whether the hot key of a settings line may be kept; one another macro has is noted for the report.
    bool HotKeyFree(std::string_view line, const std::string& name)
    {
        if (IsHotKeyAvailable(table_, SettingsHotKey(line), name)) return true;
        clearedHotKeys_.push_back(name);
        return false;
    }

    void AddLine(std::string line)
    {
        table_.AppendLine(std::move(line));
        ++imported_;
    }

    const TImportRequest& request_;
    TMacroTable& table_;
    TImportServices& services_;
    std::optional<std::string> settings_;
    std::vector<std::string> clearedHotKeys_;
    int32_t imported_ = 0;
};

} // namespace

TImportOutcome ImportScripts(const TImportRequest& request, TMacroTable& table, TImportServices& services)
{
    return TScriptImport(request, table, services).Run();
}

std::string CopyErrorText(const std::string& source, const std::string& target)
{
    return Tr("Error copying file:") + "\r\n" + source + " -> " + target + "\r\r\n" + Tr("Check path under group properties.");
}

std::string ImportSummaryText(int32_t imported) { return Tr("Imported") + " " + std::to_string(imported) + " " + Tr("Macros"); }

std::string ClearedHotKeysText(const std::vector<std::string>& names)
{
    std::string text = Tr("These macros' hot keys are used by other macros and were cleared:");
    for (const std::string& name : names) text += "\r\n" + name;
    return text;
}
