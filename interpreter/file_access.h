// File system seam of the pure code: existence, file search, file times, stdio streams, temporary files, replacing and removing files (byte paths in the system code page).
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <string_view>
#include <system_error>

#include "interpreter/date_time.h"

// False for an empty path and for one holding a NUL: the system reads a path only up to a NUL.
inline bool NamesAPath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// True when a file (not a folder) exists at `path`.
bool FileExists(const std::string& path);

// The folder part of `path` with its trailing separator ("dir/", "C:\\"); empty when it names none.
std::string FolderOfFile(const std::string& path);
// The path made full against the process's current folder; unchanged when the system cannot do that.
std::string FullPathName(const std::string& path);

// Creates an empty file of a fresh name in `folder` (empty: the current folder) and returns its
// path; empty, with `error` set, when none could be created.
std::string CreateTemporaryFileIn(const std::string& folder, std::error_code& error);

// Puts `replacement` in the place of `target` in one rename, overwriting an existing target.
std::error_code RenameReplacing(const std::string& replacement, const std::string& target);

// Removes the file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// True when a folder exists at `path`.
bool DirectoryExists(const std::string& path);

// True when the system's file search finds any entry (file or folder, any attributes) for the path,
// whose last component may hold the wildcards "*" and "?".
bool FileSearchFindsAny(const std::string& pathOrMask);

// The local date and time of the file's last write; none when no file (a folder is none) is there.
std::optional<TDateTimeParts> FileLastWriteLocalTime(const std::string& path);

// The files of a folder whose names end in `extension` (".scp"; letter case not counting), each with
// the local time of its last write, in one pass over the folder: cheaper than a look per file where
// a folder holds many.
struct TFileWritten {
    std::string Name;
    TDateTimeParts Written;
};
std::vector<TFileWritten> FilesWrittenIn(const std::string& folder, std::string_view extension);

// Closes a stream of OpenFileStream.
struct TFileStreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileStream = std::unique_ptr<std::FILE, TFileStreamCloser>;

// Opens `path` with the stdio `mode` ("rb", "ab", ...); none, with the system's error number in
// `error`, when the file cannot be opened.
TFileStream OpenFileStream(const std::string& path, const char* mode, std::error_code& error);

// Writes every byte to the open stream; false when the system took fewer.
inline bool WriteToStream(std::FILE* file, std::string_view bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Closes the stream; false when the flush that closing does failed (a failed write).
inline bool CloseFileStream(TFileStream& file) { return std::fclose(file.release()) == 0; }

// Makes or replaces the file at `path` with `bytes`; false when it cannot be opened or written whole.
inline bool WriteWholeFile(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "wb", error);
    if (!file) return false;
    const bool written = WriteToStream(file.get(), bytes);
    return CloseFileStream(file) && written;
}

// The size in bytes of the file open in `file`; none when the system cannot tell.
std::optional<uint64_t> FileStreamSize(std::FILE* file);

// Every byte of the file open in `file`, read in one piece of the size the system reports (a file that
// grew since is read on to its end); none when reading failed or the file does not fit in memory.
inline std::optional<std::string> ReadWholeStream(std::FILE* file)
{
    const uint64_t size = FileStreamSize(file).value_or(0);
    if (size > std::numeric_limits<size_t>::max()) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    constexpr size_t kChunk = size_t{64} << 10;
    std::string chunk(kChunk, '\0');
    for (size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) bytes.append(chunk.data(), read);
    if (std::ferror(file)) return std::nullopt;
    return bytes;
}

// Every byte of the file at `path`; none when it cannot be opened or read.
inline std::optional<std::string> ReadAllBytes(const std::string& path)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return std::nullopt;
    return ReadWholeStream(file.get());
}
