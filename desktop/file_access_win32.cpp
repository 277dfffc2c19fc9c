// File system seam on Windows: the ANSI Win32 file functions and the C runtime's streams.
#include "interpreter/file_access.h"

#include <cerrno>
#include <cstdlib>

#include <io.h>

#include <windows.h>

#include "desktop/file_search.h"

namespace {

// Answers questions about files through the ANSI Win32 calls and the C runtime: whether a path
// exists, what a folder holds, when a file was written, and how to create, replace, delete or open
// one. A failure is handed back as an error code, an empty value, false or the unchanged path. The
// two searches share ForEachFoundEntry and so its rule for masks, and both readers of write times
// go through LocalTimeOf. Nothing is kept between calls.
std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

} // namespace

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The separator stays in the result: "C:\a\b.txt" gives "C:\a\" and "C:b.txt" gives "C:". A bare
// file name gives an empty string.
std::string FolderOfFile(const std::string& path)
{
    for (size_t end = path.size(); end > 0; --end)
        if (IsSeparator(path[end - 1])) return path.substr(0, end);
    return {};
}

// An empty folder means the current directory. On success an empty file exists on disk, and the
// caller has to rename or remove it.
std::string CreateTemporaryFileIn(const std::string& folder, std::error_code& error)
{
    char path[MAX_PATH] = {};
    // With 0 as the unique number the name is chosen and the file created in one call.
    if (::GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "kvx", 0, path) == 0) {
        error = LastError();
        return {};
    }
    error.clear();
    return path;
}

std::error_code RenameReplacing(const std::string& replacement, const std::string& target)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so the replacement must lie on
    // the target's volume.
    if (!::MoveFileExA(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return LastError();
    return {};
}

bool RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileSearchFindsAny(const std::string& pathOrMask)
{
    bool found = false;
    // The assignment yields true and its negation false, which ends the search at the first entry.
    // Folders count as found too.
    ForEachFoundEntry(pathOrMask, [&](const WIN32_FIND_DATAA&) { return !(found = true); });
    return found;
}

namespace {

std::optional<TDateTimeParts> LocalTimeOf(const FILETIME& written)
{
    FILETIME local {};
    SYSTEMTIME parts {};
    // The conversion uses the daylight saving rule in force now, not the one at the time of
    // writing.
    if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToSystemTime(&local, &parts)) return std::nullopt;
    return TDateTimeParts{parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute,
                          parts.wSecond, parts.wMilliseconds, parts.wDayOfWeek};
}

} // namespace

std::optional<TDateTimeParts> FileLastWriteLocalTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return LocalTimeOf(data.ftLastWriteTime);
}

std::vector<TFileWritten> FilesWrittenIn(const std::string& folder, std::string_view extension)
{
    std::vector<TFileWritten> files;
    if (folder.empty()) return files;
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    const std::string mask = folder + (separated ? "" : "\\") + "*" + std::string(extension);
    ForEachFoundEntry(mask, [&files](const WIN32_FIND_DATAA& entry) {
        if (IsFolderEntry(entry)) return true;
        // An entry whose time cannot be converted is left out and the search goes on.
        if (const std::optional<TDateTimeParts> written = LocalTimeOf(entry.ftLastWriteTime))
            files.push_back({entry.cFileName, *written});
        return true;
    });
    return files;
}

TFileStream OpenFileStream(const std::string& path, const char* mode, std::error_code& error)
{
    // The runtime keeps the system's error number of a failed open in _doserrno (errno holds its own code).
    _doserrno = 0;
    TFileStream file(std::fopen(path.c_str(), mode));
    if (!file) {
        const unsigned long systemError = _doserrno;
        error = systemError != 0 ? std::error_code(static_cast<int>(systemError), std::system_category())
                                 : std::error_code(errno, std::generic_category());
        return file;
    }
    error.clear();
    return file;
}

std::optional<uint64_t> FileStreamSize(std::FILE* file)
{
    // The size comes from the descriptor, so bytes still waiting in the stream's buffer are not
    // counted.
    const __int64 size = ::_filelengthi64(::_fileno(file));
    if (size < 0) return std::nullopt;
    return static_cast<uint64_t>(size);
}

std::string FullPathName(const std::string& path)
{
    // The first call counts the closing NUL, the second does not: "C:\a" needs 5 and then gives 4.
    // A second length of 5 or more means the path grew in between, and the input is returned.
    const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::string full(needed, '\0');
    const DWORD length = ::GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}
