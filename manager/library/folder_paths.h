// Joining a folder and a file name into one path, a backslash between them unless the folder ends in a separator; the lookup of a group's folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The folder of a group path's macro files; the data folder for a path without one.
using TGroupFolderOf = std::function<std::string(const std::string& groupPath)>;

inline std::string FileInFolder(std::string_view folder, std::string_view fileName)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path.append(fileName);
}
