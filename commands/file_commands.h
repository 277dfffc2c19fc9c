// The file command family: the current folder, new folders, copy, move, rename and delete through the shell, counting and listing files, a file's size, date and time, joining two files.
#pragma once

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
// The routines below are called what their commands are called; the system's headers would
// rename these to their "A" functions.
#undef CopyFile
#undef DeleteFile
#undef MoveFile
#endif

class CommandDispatcher;
struct TRunContext;

namespace file_commands {

// The result of FileSize, FileDate and FileTime when there is no such file.
inline constexpr const char* kFileNotFoundResult = "File Not Found";

// ---- Commands that need no Windows header ----

// Writes the bytes of `first` followed by those of `second` to `target` (replacing it; the target
// may be one of the inputs) and returns the target's size; -1, with nothing written, when an
// input is missing. Raises EFOpenError, EFCreateError or a stream error when the system refuses.
int64_t JoinFiles(const std::string& first, const std::string& second, const std::string& target);

// AppendFile>first,second,target,result variable: the target's size, or -1 when an input is missing.
void AppendFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// FileDate>file,result variable: the last write in local time as "yyyymmdd", or "File Not Found".
void FileDate(TRunContext& ctx, const std::string& argument, int32_t extra);
// FileTime>file,result variable: the last write in local time as "hhnnss", or "File Not Found".
void FileTime(TRunContext& ctx, const std::string& argument, int32_t extra);

#ifdef _WIN32
// ---- Commands over the Windows file functions and the shell ----

// Change Directory>folder: makes an existing folder the process's current folder; otherwise the
// "Directory ... Does Not Exist." box (warning, OK and Abort) unless IGNOREERRORS is "1".
void ChangeDirectory(TRunContext& ctx, const std::string& argument, int32_t extra);
// CreateDir>folder: creates one folder (its parent must exist); a failure is not reported.
void CreateDir(TRunContext& ctx, const std::string& argument, int32_t extra);
// DeleteFile>path: deletes the path (wildcards allowed) through the desktop's shell file operation,
// permanently and without questions; nothing is reported.
void DeleteFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// MoveFile>source,destination (cut at the last comma): moves, or renames while MF_RENAME is "1".
void MoveFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// RenameFile>source,destination (cut at the last comma).
void RenameFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// CopyFile>source,destination (cut at the last comma).
void CopyFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// CountFiles>mask,result variable,recurse flag: the files (never folders) matching the mask.
void CountFiles(TRunContext& ctx, const std::string& argument, int32_t extra);
// FileSize>file,result variable: the size in bytes of the first entry the path or mask finds.
void FileSize(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetFileList>mask,result variable[,separator]: the paths of the matching files (folders while
// GFL_TYPE is "1"), the last one found first.
void GetFileList(TRunContext& ctx, const std::string& argument, int32_t extra);

// The files matching `pattern` in `folder` (which ends with a backslash) and, with `recurse`, in
// every folder below it (a link to a folder is not followed); a stop request ends the walk early.
int64_t CountFilesIn(TRunContext& ctx, const std::string& folder, const std::string& pattern, bool recurse);
// The paths of the files (or folders) matching `mask`, each followed by `separator`, the last
// found first, without the trailing separator.
std::string ListFiles(const std::string& mask, const std::string& separator, bool folders);

// Binds CHA, CRE, DEL, MOV, REN, COP, COU, FSZ, FDT, FTM, GFL and APP.
void Bind(CommandDispatcher& dispatcher);
#endif

} // namespace file_commands
