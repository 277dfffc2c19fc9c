// TFolderMarks: the marks of folders on this system, from a change notice kept open on each folder and the folder's own last write.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "manager/main_window/script_times.h"
#include "ui/handles.h"

class TFolderMarks {
public:
    // The folder's mark; the first look at a folder starts watching it. None when it cannot be watched.
    std::optional<TFolderMark> Mark(const std::string& folder);

private:
    struct TWatch {
        TChangeNotification Notice;
        uint64_t Notices = 0;
    };

    std::map<std::string, TWatch> watches_;
};
