// TShellFileOp: copies, moves, renames or deletes a list of files through the shell's file operation.
#pragma once

#include <set>
#include <string>

#include "interpreter/script_text.h"

enum class TShellOperation { Copy, Move, Rename, Delete };

// Orders paths as the file system compares them: letter case does not count.
struct TPathLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < common; ++i) {
            const auto left = static_cast<unsigned char>(UpCaseChar(a[i]));
            const auto right = static_cast<unsigned char>(UpCaseChar(b[i]));
            if (left != right) return left < right;
        }
        return a.size() < b.size();
    }
};

class TShellFileOp {
public:
    bool FilesOnly = false;
    bool NoConfirmation = false;
    bool AutoMakeDir = false;
    bool RenameOnCollision = false;
    bool Animate = false;
    std::string ProgressTitle;

    // Adds a path (wildcards allowed) to the source list; the list is sorted, each path once
    // whatever its letter case.
    void AddFile(const std::string& path);
    void CopyTo(const std::string& destination);
    void MoveTo(const std::string& destination);
    void RenameTo(const std::string& destination);
    // True when the user aborted some part of it.
    bool DeleteFiles();
    // Runs the operation on the source list and empties it; true when the user aborted.
    // Relative paths are taken against the current folder; an empty path, or one holding a NUL
    // byte, is left out. A copy, move or rename gets explicit source and target pairs, wildcards
    // expanded here (a wildcard copied or moved onto a missing name goes into a folder of that
    // name, made here, however many entries it matches); with RenameOnCollision every source whose target exists gets a free name
    // ("name - Copy.ext", "name - Copy (2).ext", ...) here, as the shell may not do it.
    bool Execute(TShellOperation operation);

private:
    std::set<std::string, TPathLess> files_;
    std::string destination_;
};
