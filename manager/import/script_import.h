// The import of script files into a group's folder: each file copied under a unique name with its password file, and a record for it added to the macro table (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manager/library/macro_table.h"

// What the dialog hands the import.
struct TImportRequest {
    std::string SourceFolder {};
    // The selected file names of the source folder, in the list's order.
    std::vector<std::string> Files {};
    // The macro table whose lines give the records their settings; empty: default settings.
    std::string SettingsFile {};
    // An existing script file of the new name in the target folder is replaced.
    bool Overwrite = false;
    // The current group's folder, and its path as the records' group field (empty for "All Macros").
    std::string TargetFolder {};
    std::string Group {};
};

// The disk and the user as the import sees them; a test puts its own behind them.
class TImportServices {
public:
    virtual ~TImportServices() = default;
    virtual bool FileExists(const std::string& path) = 0;
    // Copies the file; refused (false) when `to` exists and `overwrite` is off, or the copy fails.
    virtual bool CopyFile(const std::string& from, const std::string& to, bool overwrite) = 0;
    // The whole text of a file; none when it cannot be read.
    virtual std::optional<std::string> ReadText(const std::string& path) = 0;
    // An information box with OK.
    virtual void Inform(const std::string& text) = 0;
};

inline constexpr char kNoSourceFolderText[] = "No source directory entered - nothing to do.";
inline constexpr char kNothingSelectedText[] = "Nothing Selected";
inline constexpr char kMissingSettingsText[] = "Unable to locate source macros.dat file.";

// How an import ended.
struct TImportOutcome {
    // Records were added (the table is to be saved and the list refilled); false when the import
    // ended before its files.
    bool Ran = false;
    int32_t Imported = 0;
};

// The import: the checks before any file is touched (a source folder, a selection, a settings file
// that is there and can be read), then each file: skipped when gone or nameless, copied under a
// unique name (a failed copy reported and skipped, unless source and target are the same file), an
// enciphered macro's password file copied with it, and the record appended: with default settings
// without a settings file, else from the settings line of its base name, and none when the settings
// file has no line for it (the copy stays, uncounted). A settings hot key that
// another macro has is cleared; the names of those macros are reported after the files. Ends with
// the summary "Imported <n> Macros".
TImportOutcome ImportScripts(const TImportRequest& request, TMacroTable& table, TImportServices& services);

// The message of a failed copy.
std::string CopyErrorText(const std::string& source, const std::string& target);
// The summary.
std::string ImportSummaryText(int32_t imported);
// The report of the hot keys cleared because other macros have them.
std::string ClearedHotKeysText(const std::vector<std::string>& names);
