// Joining a folder and a file name into one path, a backslash between them unless the folder ends in a separator; whether two spellings name one path; the lookup of a group's folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/script_text.h"

// The folder of a group path's macro files; the data folder for a path without one.
using TGroupFolderOf = std::function<std::string(const std::string& groupPath)>;

inline std::string FileInFolder(std::string_view folder, std::string_view fileName)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path.append(fileName);
}

// A path as comparisons see it: upper case, backslashes, no "." steps, each ".." taking away the step
// before it (a drive's root stays), and no closing separator; the leading separators of a share stay.
inline std::string ComparablePath(std::string_view path)
{
    std::string text = UpperCase(path);
    for (char& c : text)
        if (c == '/') c = '\\';
    const size_t lead = text.find_first_not_of('\\');
    std::string result = text.substr(0, lead == std::string::npos ? text.size() : lead);
    std::vector<std::string_view> steps;
    const std::string_view rest = lead == std::string::npos ? std::string_view() : std::string_view(text).substr(lead);
    for (size_t start = 0; start < rest.size();) {
        size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view step = rest.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".") continue;
        if (step == ".." && !steps.empty() && steps.back() != "..") {
            // Above a drive's root is its root.
            if (steps.back().back() != ':') steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    for (size_t i = 0; i < steps.size(); ++i) result.append(i == 0 ? "" : "\\").append(steps[i]);
    return result;
}

// Two spellings of one folder or file: letter case, the kind of separator, closing separators and
// "." and ".." steps aside.
inline bool SamePath(std::string_view a, std::string_view b) { return ComparablePath(a) == ComparablePath(b); }
