// TSystemTriggerProbe over the system: EnumWindows for the window snapshot, file attributes and FindFirstFileA for paths and folders.
#include "manager/scheduling/system_trigger_probe.h"

#include <algorithm>

#include <windows.h>

#include "ui/handles.h"

namespace {

// Titles are read up to this many characters, as the window search reads them.
constexpr int kTitleLength = 254;

using TFindHandle = TUniqueHandle<TFindHandleTraits>;

BOOL CALLBACK AddTopLevelWindow(HWND window, LPARAM data)
{
    auto& windows = *reinterpret_cast<TWindowSnapshot*>(data);
    char buffer[kTitleLength + 1];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    if (length <= 0) return TRUE;
    windows.push_back({std::string(buffer, static_cast<size_t>(length)), ::IsWindowVisible(window) != FALSE});
    return TRUE;
}

// The errors that mean the path is simply not there (as opposed to a system that did not answer).
bool MeansMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_PATHNAME || error == ERROR_NO_MORE_FILES;
}

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

} // namespace

TWindowSnapshot TSystemTriggerProbe::Windows()
{
    TWindowSnapshot windows;
    ::EnumWindows(AddTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::optional<TPathKind> TSystemTriggerProbe::PathKind(const std::string& path)
{
    if (path.empty()) return TPathKind::Missing;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (MeansMissing(::GetLastError())) return TPathKind::Missing;
        return std::nullopt;
    }
    return IsFolder(attributes) ? TPathKind::Folder : TPathKind::File;
}

TFolderCount TSystemTriggerProbe::CountFiles(const std::string& folder)
{
    WIN32_FIND_DATAA entry{};
    const TFindHandle search(::FindFirstFileA((folder + "*.*").c_str(), &entry));
    if (!search) return {MeansMissing(::GetLastError()), 0};
    TFolderCount count{true, 0};
    do {
        if (!IsFolder(entry.dwFileAttributes)) ++count.Files;
    } while (::FindNextFileA(search.Get(), &entry));
    return count;
}

int64_t TSystemTriggerProbe::SteadyMilliseconds() { return static_cast<int64_t>(::GetTickCount64()); }
