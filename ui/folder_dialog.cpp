// The system's folder dialog over SHBrowseForFolderA.
#include "ui/folder_dialog.h"

#include <array>

#include <objbase.h>
#include <shlobj.h>

#include "ui/window.h"

namespace {

// An item list the shell allocated, freed with the shell's allocator.
struct TShellItemListTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    // Runs when the owning handle goes out of scope, so each return in BrowseForFolder frees the
    // list.
    static void Close(Handle handle) { ::CoTaskMemFree(handle); }
};
using TShellItemList = TUniqueHandle<TShellItemListTraits>;

int CALLBACK SelectStart(HWND dialog, UINT message, LPARAM, LPARAM start)
{
    // The start folder can be selected only once the dialog exists, hence the callback. TRUE says
    // that `start` is a path string, not an item list.
    if (message == BFFM_INITIALIZED && start) ::SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}

} // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, const std::string& start)
{
    std::array<char, MAX_PATH> displayName{};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName.data();
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = &SelectStart;
    // The pointer stays valid because the call below returns only after the dialog closes; 0 makes
    // the callback skip the selection.
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    const TShellItemList chosen(::SHBrowseForFolderA(&info));
    if (!chosen) return std::nullopt;
    std::array<char, MAX_PATH> path{};
    // An item without a file system path counts as no choice, just like cancelling.
    if (!::SHGetPathFromIDListA(chosen.Get(), path.data()) || path[0] == '\0') return std::nullopt;
    return std::string(path.data());
}
