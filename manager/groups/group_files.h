// The file system of the macro groups on Windows: existence tests and moving a group's macro files by the shell's file operation.
#pragma once

#include <string>
#include <vector>

#include "manager/groups/group_services.h"

class TShellGroupFiles final : public TGroupFiles {
public:
    bool FileExists(const std::string& path) const override;
    bool FolderExists(const std::string& path) const override;
    // Every file that is not in `folder` afterwards, or is still where it was, did not move. The shell
    // would take a folder that is not there for a new name of a single file: such a move is not made.
    TFilesNotMoved MoveInto(const std::vector<std::string>& files, const std::string& folder) override;
};
