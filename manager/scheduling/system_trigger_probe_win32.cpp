// TSystemTriggerProbe over the system: the window search's snapshot for the windows, file attributes and FindFirstFileA for paths and folders.
#include "manager/scheduling/system_trigger_probe.h"

#include <algorithm>

#include <windows.h>

#include "desktop/window_search.h"
#include "ui/handles.h"

namespace {

// The window search's modes the triggers use: every top-level window, or the visible windows with
// their visible descendants.
constexpr int32_t kAllTopLevelMode = 0;
constexpr int32_t kVisibleMode = 2;

using TFindHandle = TUniqueHandle<TFindHandleTraits>;

// One snapshot taken in the visible mode, which answers the modes below it too.
class TSearchWindowLook final : public TWindowLook {
public:
    TSearchWindowLook() : snapshot_(TakeSearchSnapshot(TWindowSearch{.Mode = kVisibleMode})) {}

    bool HasWindow(std::string_view title, bool visibleOnly) override
    {
        return FindNamedWindowIn(snapshot_, visibleOnly ? kVisibleMode : kAllTopLevelMode, std::string(title)) != 0;
    }

private:
    TSearchSnapshot snapshot_;
};

// The errors that mean the path is simply not there (as opposed to a system that did not answer).
bool MeansMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_PATHNAME || error == ERROR_NO_MORE_FILES;
}

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

} // namespace

std::unique_ptr<TWindowLook> TSystemTriggerProbe::LookAtWindows() { return std::make_unique<TSearchWindowLook>(); }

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
