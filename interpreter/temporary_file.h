// TTemporaryFile: a uniquely named file made for a while and removed when it goes, on every path, unless it is kept.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "interpreter/file_access.h"

class TTemporaryFile {
public:
    // A fresh, uniquely named file in `folder` holding `bytes`; Path() is empty when it could not be
    // made or written whole (nothing is left behind then).
    TTemporaryFile(const std::string& folder, std::string_view bytes)
    {
        std::error_code error;
        path_ = CreateTemporaryFileIn(folder, error);
        if (!path_.empty() && !WriteWholeFile(path_, bytes)) Remove();
    }
    ~TTemporaryFile() { Remove(); }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // The file stays: it has been put in place of another.
    void Keep() { path_.clear(); }

private:
    void Remove()
    {
        if (!path_.empty()) RemoveFile(path_);
        path_.clear();
    }

    std::string path_;
};
