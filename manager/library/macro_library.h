// The user's macro library in its data folder: the macro table loaded from and saved to "macros.dat", never saved over a folder that cannot be reached.
#pragma once

#include <functional>
#include <string>

#include "manager/settings/data_folder.h"
#include "manager/library/macro_table.h"
#include "manager/library/safe_save.h"

class TMacroLibrary {
public:
    TMacroLibrary(TDataFolder folder, TSaveFileSystem& files) : folder_(std::move(folder)), files_(files) {}

    const TDataFolder& DataFolder() const { return folder_; }
    TMacroTable& Table() { return table_; }
    const TMacroTable& Table() const { return table_; }
    std::string TablePath() const { return JoinPath(folder_.Path, std::string(kMacroTableFileName)); }

    // Replaces the table by the file's lines (records left running by an earlier process come back
    // idle). While the data folder cannot be reached the table is left empty and the outcome says why.
    // A file that cannot be read leaves the table as it was, and as free to be saved as it was.
    TFileOutcome LoadTable(const TRunningNow& runningNow = {});
    // Whether SaveTable may write at all: the folder is reachable and the table was read from it. A
    // refusal does not change by trying again.
    bool MaySave() const { return folder_.Reachable && loaded_; }
    // Saves the table whole. Refused while the data folder cannot be reached, or when the table was
    // never read from it: what is in memory then is not the user's library, and the file there is.
    TFileOutcome SaveTable();

private:
    TDataFolder folder_;
    TSaveFileSystem& files_;
    TMacroTable table_;
    bool loaded_ = false;
};

// Asked after a failed save with its message: true to try again, false to give up.
using TRetrySave = std::function<bool(const std::string& message)>;

// Saves until the save succeeds or the user gives up; true when the table was saved.
bool SaveTableOrAsk(TMacroLibrary& library, const TRetrySave& askRetry);
