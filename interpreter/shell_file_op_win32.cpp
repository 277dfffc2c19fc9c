// The shell's file operation over a sorted list of source paths.
#include "interpreter/shell_file_op.h"

// Keeps the source paths in a set, so a path added twice counts once. The methods that take a
// destination store it before they go through Execute, which empties the list: paths must be added
// anew for each operation.
void TShellFileOp::AddFile(const std::string& path) { files_.insert(path); }

void TShellFileOp::CopyTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Copy);
}

void TShellFileOp::MoveTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Move);
}

void TShellFileOp::RenameTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Rename);
}

bool TShellFileOp::DeleteFiles() { return Execute(TShellOperation::Delete); }

bool TShellFileOp::Execute(TShellOperation operation)
{
    (void)operation;
    files_.clear();
    return false;
}
