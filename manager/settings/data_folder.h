// The data folder rule: where the macro library lives (DataDir, the program's folder, or the user's documents), seeded on first use, and whether it can be reached.
#pragma once

#include <string>

#include "manager/settings/settings_store.h"

// The data folder start-up settled on. A data folder path has no trailing backslash.
struct TDataFolder {
    std::string Path;
    // False when the folder's drive or network share is not there: nothing may be saved over the
    // library kept there (it would be an empty one, read from nowhere).
    bool Reachable = false;
    // What start-up shows the user when the folder cannot be reached; empty otherwise.
    std::string Warning;
};

// What the rule needs of the system.
class TDataFolderServices {
public:
    virtual ~TDataFolderServices() = default;

    virtual TSettingsStore& Settings() = 0;
    // The program's own folder, without a trailing backslash.
    virtual std::string ProgramFolder() = 0;
    virtual bool IsAdminWithoutUAC() = 0;
    // The user's documents folder; empty when the system cannot give it.
    virtual std::string DocumentsFolder() = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Makes one folder in an existing one; false when it cannot.
    virtual bool CreateFolder(const std::string& path) = 0;
    // Copies what `source` names (a file, or a wildcard mask: files and sub-folders) into the
    // existing `folder` with the shell's file operation; a failure goes unreported.
    virtual void CopyInto(const std::string& source, const std::string& folder) = 0;
};

// The name of the data folder made in the user's documents.
inline constexpr const char* kUserDataFolderName = "Tavrix";
// The command definitions every data folder holds, seeded from the samples when missing.
inline constexpr const char* kCommandDefinitionsFile = "comdef.ini";

// Settles the data folder at start-up:
// 1. A DataDir setting is the data folder as it stands: not tested, made or seeded. It is
//    unreachable when its drive or share is not there.
// 2. Without one, an administrator not under user account control uses the program's folder.
// 3. Anyone else uses "Tavrix" in their documents ("\Tavrix" on the current drive when the system
//    names no documents folder); when it is not there it is made and the program's Samples copied
//    into it. DataDir is set to it.
// Then a reachable, existing data folder without comdef.ini gets the one of the samples.
TDataFolder SettleDataFolder(TDataFolderServices& services);

// `folder` and `name` joined by one backslash.
std::string JoinPath(const std::string& folder, const std::string& name);
// The root of a path, with its trailing backslash: "D:\" (for "D:\x" and "D:x"),
// "\\server\share\", or "\" for a path from the current drive's root; empty for a relative path.
std::string PathRoot(const std::string& path);
