// TFolderMarks: a folder's change notice counted each time it fired, and the folder's last write read from the system.
#include "manager/main_window/folder_marks_win32.h"

namespace {

// Files made, removed or renamed, and writes to them.
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

std::optional<uint64_t> FolderWritten(const std::string& folder)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

} // namespace

std::optional<TFolderMark> TFolderMarks::Mark(const std::string& folder)
{
    auto watch = watches_.find(folder);
    if (watch == watches_.end()) {
        TWatch started{TChangeNotification(::FindFirstChangeNotificationA(folder.c_str(), FALSE, kWatchedChanges)), 0};
        watch = watches_.emplace(folder, std::move(started)).first;
    }
    TWatch& kept = watch->second;
    // A notice that fired is counted and the notice made ready for the next change before the folder is
    // read again, so that no change is lost between the two.
    if (kept.Notice && ::WaitForSingleObject(kept.Notice.Get(), 0) == WAIT_OBJECT_0) {
        ++kept.Notices;
        if (!::FindNextChangeNotification(kept.Notice.Get())) kept.Notice.Reset();
    }
    const std::optional<uint64_t> written = FolderWritten(folder);
    if (!kept.Notice || !written) {
        // A folder that is gone or cannot be watched is looked at afresh the next time.
        watches_.erase(watch);
        return std::nullopt;
    }
    return TFolderMark{.Notices = kept.Notices, .Written = *written};
}
