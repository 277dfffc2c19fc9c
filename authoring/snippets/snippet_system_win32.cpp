// The code snippets' disk (the safe save's steps, a look for an entry, a folder made) and clock (local date, GetTickCount, the message loop).
#include "authoring/snippets/snippet_system.h"

#include <cstdio>

#include <windows.h>

#include "ui/application.h"

// Hands whole-file reads, writes, replaces and removals to the disk object, and asks Windows
// directly about entries, folders, date and ticks. The clock's wait runs messages and then sleeps,
// so a caller repeating a taken file name can get a new tick count.
std::optional<std::string> TSnippetDiskFiles::ReadWhole(const std::string& path, std::error_code& error)
{
    return disk_.ReadWhole(path, error);
}

std::error_code TSnippetDiskFiles::WriteToDisk(const std::string& path, std::string_view bytes)
{
    return disk_.WriteToDisk(path, bytes);
}

std::error_code TSnippetDiskFiles::ReplaceOnDisk(const std::string& replacement, const std::string& target)
{
    return disk_.ReplaceOnDisk(replacement, target);
}

void TSnippetDiskFiles::Remove(const std::string& path) { disk_.Remove(path); }

bool TSnippetDiskFiles::FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::error_code TSnippetDiskFiles::MakeFolder(const std::string& path)
{
    if (::CreateDirectoryA(path.c_str(), nullptr)) return {};
    // Saved before the attribute query, which can overwrite the last error.
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // A folder already there counts as success; a file of that name still returns the error.
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return {static_cast<int>(error), std::system_category()};
}

std::string TSnippetSystemClock::Today()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char date[16];
    // Zero padding keeps the date at eight digits: month 3, day 7 ends in "0307".
    std::snprintf(date, sizeof(date), "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return date;
}

uint32_t TSnippetSystemClock::Ticks() { return ::GetTickCount(); }

void TSnippetSystemClock::LetMessagesRun()
{
    application_.ProcessMessages();
    ::Sleep(1);
}
