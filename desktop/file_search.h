// The system's file search as a loop: every entry a path or wildcard mask finds.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "ui/handles.h"

// Calls `visit` with every entry the search finds for `mask` (any attributes, "." and ".." included)
// until it returns false. A mask holding a NUL finds nothing: the system would read it only up to the NUL.
template <typename Visit>
void ForEachFoundEntry(const std::string& mask, Visit visit)
{
    if (mask.find('\0') != std::string::npos) return;
    WIN32_FIND_DATAA found{};
    const TFindHandle search(::FindFirstFileA(mask.c_str(), &found));
    if (!search) return;
    do {
        if (!visit(found)) return;
    } while (::FindNextFileA(search.Get(), &found));
}

inline bool IsFolderEntry(const WIN32_FIND_DATAA& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

inline bool IsDotEntry(const WIN32_FIND_DATAA& entry)
{
    const std::string_view name = entry.cFileName;
    return name == "." || name == "..";
}
