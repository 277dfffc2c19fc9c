// TfrmImporter: the import dialog: the source folder and its script files, the settings file, overwriting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

class TApplication;

inline constexpr char kImporterFormClass[] = "TfrmImporter";

// Control ids of TfrmImporter, for the programs and tests that drive it.
namespace ImporterFormIds {
inline constexpr int txtSrcDir = 101;
inline constexpr int btnBrowse = 102;
inline constexpr int lstSCP = 103;
inline constexpr int chkImportSettings = 104;
inline constexpr int txtSettings = 105;
inline constexpr int spSettings = 106;
inline constexpr int chkOverwrite = 107;
inline constexpr int Button1 = IDOK;
inline constexpr int Button2 = IDCANCEL;
} // namespace ImporterFormIds

inline constexpr char kSourceMissingText[] = "Source Directory Does Not Exist.";

// What OK accepted.
struct TImporterChoice {
    std::string SourceFolder;
    // The selected script files, in the list's order.
    std::vector<std::string> Files;
    // The settings file; empty when "Import Settings from:" is not checked.
    std::string SettingsFile;
    bool Overwrite = false;
};

// Shows TfrmImporter for the group `currentGroup`, placed on the main window, its source folder
// starting at `startFolder`. OK refuses a source folder that is not there. None when cancelled.
std::optional<TImporterChoice> ChooseScriptsToImport(TApplication& application, HWND mainWindow,
                                                     const std::string& currentGroup, const std::string& startFolder);
