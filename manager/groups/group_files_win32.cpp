// Moving a group's macro files by the shell's file operation, each move checked afterwards.
#include "manager/groups/group_files.h"

#include "desktop/shell_file_op.h"
#include "interpreter/file_access.h"
#include "manager/library/folder_paths.h"

namespace {

std::string NameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

bool TShellGroupFiles::FileExists(const std::string& path) const { return ::FileExists(path); }

bool TShellGroupFiles::FolderExists(const std::string& path) const { return DirectoryExists(path); }

TFilesNotMoved TShellGroupFiles::MoveInto(const std::vector<std::string>& files, const std::string& folder)
{
    if (files.empty()) return {};
    if (!DirectoryExists(folder)) return {.Stayed = files, .Lost = {}};
    TShellFileOp operation;
    operation.NoConfirmation = true;
    operation.RenameOnCollision = false;  // a file of the same name in the folder is replaced
    for (const std::string& file : files) operation.AddFile(file);
    operation.MoveTo(folder);
    operation.Execute(TShellOperation::Move);

    TFilesNotMoved notMoved;
    for (const std::string& file : files) {
        if (::FileExists(file))
            notMoved.Stayed.push_back(file);
        else if (!::FileExists(FileInFolder(folder, NameOf(file))))
            notMoved.Lost.push_back(file);
    }
    return notMoved;
}
