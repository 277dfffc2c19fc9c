// Joining a folder and a file name into one path, a backslash between them unless the folder ends in a separator.
#pragma once

#include <string>
#include <string_view>

inline std::string FileInFolder(std::string_view folder, std::string_view fileName)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path.append(fileName);
}
