// The system's open and save dialogs over GetOpenFileNameA and GetSaveFileNameA.
#include "ui/file_dialog.h"

#include <algorithm>
#include <array>

#include <commdlg.h>

#include "ui/file_dialog_filter.h"

namespace {

// The longest path the dialog hands back, its NUL included.
constexpr size_t kFileNameCapacity = MAX_PATH;

// A null pointer makes the dialog use its own default. The result points into `text`, which must
// outlive the dialog call.
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

} // namespace

DWORD FileDialogFlags(bool save, bool keepFolder, bool overwritePrompt, bool mustExist)
{
    DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (keepFolder) flags |= OFN_NOCHANGEDIR;
    if (overwritePrompt) flags |= OFN_OVERWRITEPROMPT;
    if (mustExist && !save) flags |= OFN_FILEMUSTEXIST;
    return flags;
}

bool ShowFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter, bool save,
                    bool keepFolder, bool overwritePrompt, bool mustExist, std::string& fileName,
                    const std::string& title, const std::string& startFolder)
{
    std::array<char, kFileNameCapacity> buffer{};
    // At most 259 characters are copied into the zeroed 260-byte buffer, so a NUL remains at the
    // end; a longer name is cut.
    std::copy_n(fileName.begin(), std::min(fileName.size(), buffer.size() - 1), buffer.begin());
    // Held in a local because the dialog structure stores only a pointer to it.
    const std::string filterList = FileDialogFilter(filter);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // The list contains NULs between its parts, so the dialog reads on to the double NUL at its
    // end.
    dialog.lpstrFilter = filterList.empty() ? nullptr : filterList.data();
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = NullWhenEmpty(startFolder);
    dialog.lpstrTitle = NullWhenEmpty(title);
    dialog.lpstrDefExt = NullWhenEmpty(defaultExtension);
    dialog.Flags = FileDialogFlags(save, keepFolder, overwritePrompt, mustExist);

    const BOOL confirmed = save ? ::GetSaveFileNameA(&dialog) : ::GetOpenFileNameA(&dialog);
    // Cancelling and a failed call both end here, before `fileName` is written.
    if (!confirmed) return false;
    fileName = buffer.data();
    return true;
}

