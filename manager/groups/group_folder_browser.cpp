// The group folder dialog: SHBrowseForFolderA with its callback, the added New Directory button in a subclass of the dialog, and reopening after a new folder.
#include "manager/groups/group_folder_browser.h"

#include <objbase.h>
#include <shlobj.h>

#include "desktop/com_ptr.h"
#include "interpreter/file_access.h"
#include "manager/library/folder_paths.h"
#include "manager/dialogs/input_prompt_form.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/handles.h"
#include "ui/window.h"

namespace {

using GroupFolderBrowserIds::btnNewDir;

// Initialize stores the session under this property and DialogProc reads it back: the lParam of
// BROWSEINFOA reaches the callback only, not a window procedure.
constexpr char kSessionProperty[] = "KolvexGroupFolderBrowser";
constexpr UINT kRetrySelection = WM_APP + 0x31;
// Retries after the first try: Initialize asks with attempt 0, attempts 0 to 4 may each post
// another, and attempt 5 posts none, so the start folder is asked for at most six times.
constexpr int kSelectionAttempts = 5;

// Owns an item list the shell allocated with the COM task allocator, hence CoTaskMemFree.
struct TItemIdListTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::CoTaskMemFree(handle); }
};
using TItemIdList = TUniqueHandle<TItemIdListTraits>;

// Empty for a null item and for one without a file system path, such as a virtual folder; the
// callers take an empty path to mean that no folder is selected.
std::string PathOf(PCIDLIST_ABSOLUTE item)
{
    char path[MAX_PATH] = {};
    if (!item || !::SHGetPathFromIDListA(item, path)) return {};
    return path;
}

// One use of the dialog (opened again after a new folder): what the callback and the subclass share.
class TBrowseSession {
public:
    TBrowseSession(TApplication& application, HWND owner, HWND mainWindow,
                   const std::function<void(const std::string&)>& onNewFolder)
        : application_(application), owner_(owner), mainWindow_(mainWindow), onNewFolder_(onNewFolder)
    {
    }

    // The folder chosen at OK; none when cancelled, or when New Directory asked for another round.
    std::optional<std::string> Run(const std::string& start)
    {
        start_ = start;
        // A folder left here from the round before would keep the loop in BrowseForGroupFolder
        // opening the dialog even after OK or Cancel.
        restartIn_.reset();
        char displayName[MAX_PATH] = {};
        BROWSEINFOA info{};
        info.hwndOwner = owner_;
        info.pszDisplayName = displayName;
        info.lpszTitle = "Select Folder to Store Macros in:";
        // The first flag limits OK to file system folders; the second adds the status line that
        // SelectionChanged fills with the path.
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        info.lpfn = &TBrowseSession::Callback;
        info.lParam = reinterpret_cast<LPARAM>(this);
        const TItemIdList chosen(::SHBrowseForFolderA(&info));
        // New Directory closes the dialog through Cancel too, so a null list alone does not mean
        // the user gave up; the caller looks at RestartIn to tell the two apart.
        if (!chosen) return std::nullopt;
        const std::string path = PathOf(chosen.Get());
        if (path.empty()) return std::nullopt;
        return path;
    }

    // The folder New Directory made, where the dialog opens again.
    const std::optional<std::string>& RestartIn() const { return restartIn_; }

private:
    static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data)
    {
        auto* session = reinterpret_cast<TBrowseSession*>(data);
        RunGuarded("folder dialog callback", [&] {
            if (message == BFFM_INITIALIZED) session->Initialize(dialog);
            if (message == BFFM_SELCHANGED) session->SelectionChanged(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
        });
        return 0;
    }

    static LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* session = static_cast<TBrowseSession*>(::GetPropA(dialog, kSessionProperty));
        if (!session) return ::DefWindowProcA(dialog, message, wParam, lParam);
        const WNDPROC original = session->originalProc_;
        if (message == WM_COMMAND && LOWORD(wParam) == btnNewDir && HIWORD(wParam) == BN_CLICKED) {
            RunGuarded("New Directory", [&] { session->NewDirectory(); });
            return 0;
        }
        if (message == kRetrySelection) {
            session->SelectStart(static_cast<int>(wParam));
            return 0;
        }
        // The last message the window gets: the subclass comes off first, and the message still
        // goes on to the original procedure through the copy taken above.
        if (message == WM_NCDESTROY) session->Unsubclass();
        return ::CallWindowProcA(original, dialog, message, wParam, lParam);
    }

    // The order matters. dialog_ is set before the helpers that use it, the button exists before a
    // selection change can enable it, and the property is in place before DialogProc starts to
    // look for it. The start folder comes last, because selecting it calls back into
    // SelectionChanged.
    void Initialize(HWND dialog)
    {
        dialog_ = dialog;
        selected_.clear();
        ::SetWindowTextA(dialog, kGroupFolderBrowserCaption);
        AddNewDirectoryButton();
        ::SetPropA(dialog, kSessionProperty, this);
        originalProc_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TBrowseSession::DialogProc)));
        PlaceDialog(dialog, owner_, mainWindow_);
        SelectStart(0);
    }

    // The folder dialog does not always take the first selection while it starts: it is asked again,
    // from its own queue, until the start folder is selected.
    void SelectStart(int attempt)
    {
        if (start_.empty() || SamePath(selected_, start_)) return;
        ::SendMessageA(dialog_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start_.c_str()));
        // A selection that took has already updated selected_ through BFFM_SELCHANGED, so this
        // comparison shows whether the request worked. The retry is posted, which lets the dialog
        // handle its waiting messages first.
        if (!SamePath(selected_, start_) && attempt < kSelectionAttempts)
            ::PostMessageA(dialog_, kRetrySelection, attempt + 1, 0);
    }

    void Unsubclass()
    {
        ::SetWindowLongPtrA(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
        ::RemovePropA(dialog_, kSessionProperty);
    }

    // Left of the dialog's own buttons, in their row and of their height, in their font.
    void AddNewDirectoryButton()
    {
        HWND ok = ::GetDlgItem(dialog_, IDOK);
        RECT bounds{};
        ::GetWindowRect(ok, &bounds);
        ::MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&bounds), 2);
        // For an OK button 75 wide and 23 high the margin is 12 (MulDiv rounds 11.5 up) and the
        // width 112, so the new button spans 12 to 124.
        const int margin = ::MulDiv(bounds.bottom - bounds.top, 1, 2);
        const int width = (bounds.right - bounds.left) * 3 / 2;
        const RECT place{margin, bounds.top, margin + width, bounds.bottom};
        const auto font = reinterpret_cast<HFONT>(::SendMessageA(ok, WM_GETFONT, 0, 0));
        newDirectory_ = TButton(dialog_, btnNewDir, "&New Directory", place, font).Handle();
        ::EnableWindow(newDirectory_, FALSE);
    }

    // Keeps selected_ in step with the tree; SelectStart compares against it and NewDirectory
    // creates its folder inside it.
    void SelectionChanged(PCIDLIST_ABSOLUTE item)
    {
        selected_ = PathOf(item);
        const bool isFolder = !selected_.empty();
        ::SendMessageA(dialog_, BFFM_ENABLEOK, 0, isFolder);
        ::SendMessageA(dialog_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(selected_.c_str()));
        ::EnableWindow(newDirectory_, isFolder ? TRUE : FALSE);
    }

    // Runs inside the button's click while the dialog is still open. An empty selection, a
    // cancelled or empty name, or a failed creation leaves the dialog as it was. On success the
    // Cancel click is posted, not sent, so the dialog closes only after this handler has returned.
    void NewDirectory()
    {
        if (selected_.empty()) return;
        const std::optional<std::string> name =
            AskForText(application_, dialog_, mainWindow_, {"New Directory", "Enter New Sub-directory:", ""});
        if (!name || name->empty()) return;
        const std::string folder = FileInFolder(selected_, *name);
        // A folder that already exists counts as made: typing its name opens the dialog again in
        // it.
        if (!::CreateDirectoryA(folder.c_str(), nullptr) && !DirectoryExists(folder)) return;
        ::SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, folder.c_str(), nullptr);
        if (onNewFolder_) onNewFolder_(folder);
        // The dialog does not show folders made while it is open: it is opened again in the new one.
        restartIn_ = folder;
        ::PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog_, IDCANCEL)));
    }

    TApplication& application_;
    HWND owner_;
    HWND mainWindow_;
    // A reference to the caller's function, which must outlive the session; it may be empty.
    const std::function<void(const std::string&)>& onNewFolder_;
    std::string start_;
    HWND dialog_ = nullptr;
    WNDPROC originalProc_ = nullptr;
    HWND newDirectory_ = nullptr;
    std::string selected_;
    std::optional<std::string> restartIn_;
};

} // namespace

std::optional<std::string> BrowseForGroupFolder(TApplication& application, HWND owner, HWND mainWindow,
                                                const std::string& start,
                                                const std::function<void(const std::string& folder)>& onNewFolder)
{
    const TComScope com;
    TBrowseSession session(application, owner, mainWindow, onNewFolder);
    std::optional<std::string> chosen = session.Run(start);
    // One round for each new folder. Starting in C:\Macros and making Work there, the first Run
    // returns none with RestartIn at C:\Macros\Work, and the second starts in that folder.
    // Cancelling then returns none, but the new folder stays on disk.
    while (session.RestartIn()) {
        // A copy, because Run resets the optional that holds this string.
        const std::string restart = *session.RestartIn();
        chosen = session.Run(restart);
    }
    return chosen;
}
