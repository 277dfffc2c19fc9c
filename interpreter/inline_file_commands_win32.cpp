// Change Directory, CreateDir and DeleteFile: the current folder, one new folder, and deletes through the host form's shell component.
#include "interpreter/inline_file_commands.h"

#include <windows.h>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/host_form.h"
#include "interpreter/run_context.h"

namespace {

// A path holding a NUL names nothing: the system would read it only up to the NUL.
bool NamesAPath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

} // namespace

void ChangeDirectory(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string folder = ctx.Resolve(argument);
    if (NamesAPath(folder) && DirectoryExists(folder)) {
        ::SetCurrentDirectoryA(folder.c_str());
        return;
    }
    ReportCommandError(ctx, "Directory " + folder + " Does Not Exist.", TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort);
}

void CreateDir(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string folder = ctx.Resolve(argument);
    if (NamesAPath(folder)) ::CreateDirectoryA(folder.c_str(), nullptr);
}

void DeleteFileCommand(TRunContext& ctx, const std::string& argument, int32_t)
{
    TShellFileOp& shell = HostFormOf(ctx).ShellFileOp1;
    shell.AddFile(ctx.Resolve(argument));
    shell.DeleteFiles();
}

void BindInlineFileCommands(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("CHA", ChangeDirectory);
    dispatcher.Bind("CRE", CreateDir);
    dispatcher.Bind("DEL", DeleteFileCommand);
}
