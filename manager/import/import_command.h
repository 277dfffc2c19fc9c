// The File menu's import: the dialog, the import over the disk, the table saved and the list refilled.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/library/macro_table.h"

class TApplication;

// What the File menu's import needs of the program.
struct TImportContext {
    TApplication& Application;
    HWND MainWindow;
    TMacroTable& Table;
    // The group the list shows, or "All Macros", and the folder of its macro files.
    std::string CurrentGroup;
    std::string TargetFolder;
    // Where the source folder starts: the program's folder.
    std::string StartFolder;
    // Saves the macro table; false when it could not be saved (the save reports why).
    std::function<bool()> SaveTable;
    // The macro list filled again for the current group.
    std::function<void()> RefreshList;
};

// The import: the dialog, then the copies and records, the summary, the table saved and the list
// refilled.
void ImportMacros(const TImportContext& context);
