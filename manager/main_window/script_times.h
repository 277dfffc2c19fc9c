// TScriptTimes: the last writes of the macros' scripts by folder, each folder listed once and kept until its mark says its files may have changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/date_time.h"
#include "interpreter/file_access.h"

// What tells that a folder's files may have changed since it was last looked at: the count of the
// system's notices of changes in it, and the folder's own last write.
struct TFolderMark {
    uint64_t Notices = 0;
    uint64_t Written = 0;

    bool operator==(const TFolderMark&) const = default;
};

class TScriptTimes {
public:
    struct TFolderReads {
        // The folder's mark now; none when the folder cannot be watched, so that it is listed each refill.
        std::function<std::optional<TFolderMark>(const std::string& folder)> Mark;
        // The folder's scripts with their last writes.
        std::function<std::vector<TFileWritten>(const std::string& folder)> List;
    };

    explicit TScriptTimes(TFolderReads reads) : reads_(std::move(reads)) {}

    // A refill begins: a folder is looked at again the first time it is asked for in it.
    void BeginRefill()
    {
        lookedAt_.clear();
        last_ = nullptr;
    }
    // The last write of the script file (letter case aside) in the folder; none when it is not there.
    std::optional<TDateTimeParts> Written(const std::string& folder, const std::string& fileName);

private:
    struct TKeptFolder {
        std::optional<TFolderMark> Mark;
        // By upper-cased file name.
        std::unordered_map<std::string, TDateTimeParts> Times;
    };

    const TKeptFolder& LookAt(const std::string& folder);

    TFolderReads reads_;
    std::map<std::string, TKeptFolder> kept_;
    std::set<std::string> lookedAt_;
    // The folder asked for last in this refill: the rows of a group come one after the other.
    std::string lastFolder_;
    const TKeptFolder* last_ = nullptr;
};
