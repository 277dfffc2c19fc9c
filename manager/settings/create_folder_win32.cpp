// CreateFolderPath: CreateDirectoryA from the first missing folder down.
#include "manager/settings/create_folder.h"

#include <windows.h>

#include "interpreter/file_access.h"

namespace {

// `path` without trailing separators and its last component; empty when nothing is above it.
std::string ParentOf(const std::string& path)
{
    const size_t end = path.find_last_not_of("\\/");
    if (end == std::string::npos) return {};
    const size_t separator = path.find_last_of("\\/", end);
    if (separator == std::string::npos) return {};
    return path.substr(0, separator);
}

} // namespace

bool CreateFolderPath(const std::string& path)
{
    if (!NamesAPath(path)) return false;
    if (DirectoryExists(path)) return true;
    const std::string parent = ParentOf(path);
    if (!parent.empty() && parent.size() < path.size() && !DirectoryExists(parent) && !CreateFolderPath(parent))
        return false;
    return ::CreateDirectoryA(path.c_str(), nullptr) || DirectoryExists(path);
}
