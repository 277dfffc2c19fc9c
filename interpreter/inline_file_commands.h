// The dispatcher's own folder and file commands: Change Directory, CreateDir and DeleteFile.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

// Change Directory>folder: makes an existing folder the process's current folder; otherwise the
// "Directory ... Does Not Exist." box (warning, OK and Abort) unless IGNOREERRORS is "1".
void ChangeDirectory(TRunContext& ctx, const std::string& argument, int32_t extra);
// CreateDir>folder: creates one folder (its parent must exist); a failure is not reported.
void CreateDir(TRunContext& ctx, const std::string& argument, int32_t extra);
// DeleteFile>path: deletes the path (wildcards allowed) through the host form's shell component,
// permanently and without questions; nothing is reported.
void DeleteFileCommand(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds CHA, CRE and DEL.
void BindInlineFileCommands(CommandDispatcher& dispatcher);
