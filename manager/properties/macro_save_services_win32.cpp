// TSystemMacroSaveServices: whole-file writes through a temporary file and one replace, existence and deletes of files, the shell's delete of several at once, and the program's hooks.
#include "manager/properties/macro_save_services_win32.h"

#include <utility>

#include "desktop/shell_file_op.h"
#include "interpreter/file_access.h"

TSystemMacroSaveServices::TSystemMacroSaveServices(TSaveFileSystem& disk, TMacroSaveHooks hooks)
    : disk_(disk), hooks_(std::move(hooks))
{
}

std::string TSystemMacroSaveServices::GroupFolder(const std::string& group)
{
    return hooks_.GroupFolder ? hooks_.GroupFolder(group) : std::string();
}

bool TSystemMacroSaveServices::WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason)
{
    const TFileOutcome outcome = ReplaceFileWhole(path, bytes, disk_);
    reason = outcome.Message;
    return outcome.Succeeded();
}

bool TSystemMacroSaveServices::FileExists(const std::string& path) { return ::FileExists(path); }

void TSystemMacroSaveServices::DeleteOneFile(const std::string& path) { RemoveFile(path); }

void TSystemMacroSaveServices::DeleteFilesAtOnce(const std::vector<std::string>& paths)
{
    // As the main window's component is set: no questions, and a collision gets a new name.
    TShellFileOp operation;
    operation.NoConfirmation = true;
    operation.RenameOnCollision = true;
    for (const std::string& path : paths) operation.AddFile(path);
    operation.DeleteFiles();
}

bool TSystemMacroSaveServices::SaveTable() { return hooks_.SaveTable && hooks_.SaveTable(); }

std::string TSystemMacroSaveServices::ScriptKeyPrefix()
{
    return hooks_.ScriptKeyPrefix ? hooks_.ScriptKeyPrefix() : std::string();
}

std::string TSystemMacroSaveServices::PasswordFileKey()
{
    return hooks_.PasswordFileKey ? hooks_.PasswordFileKey() : std::string();
}
