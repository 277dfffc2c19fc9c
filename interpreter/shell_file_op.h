// TShellFileOp: copies, moves, renames or deletes a list of files through the shell's file operation.
#pragma once

#include <set>
#include <string>

enum class TShellOperation { Copy, Move, Rename, Delete };

class TShellFileOp {
public:
    bool FilesOnly = false;
    bool NoConfirmation = false;
    bool AutoMakeDir = false;
    bool RenameOnCollision = false;
    bool Animate = false;
    std::string ProgressTitle;

    // Adds a path (wildcards allowed) to the source list; the list is sorted, each path once.
    void AddFile(const std::string& path);
    void CopyTo(const std::string& destination);
    void MoveTo(const std::string& destination);
    void RenameTo(const std::string& destination);
    // True when the user aborted some part of it.
    bool DeleteFiles();
    // Runs the operation on the source list and empties it; true when the user aborted.
    bool Execute(TShellOperation operation);

private:
    std::set<std::string> files_;
    std::string destination_;
};
