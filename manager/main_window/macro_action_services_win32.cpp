// TSystemMacroActionServices: message dialogs moved to their point, files by the file system and the shell, processes, addresses, and the desktop shortcut as a shell link.
#include "manager/main_window/macro_action_services_win32.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "desktop/ansi_text.h"
#include "desktop/com_ptr.h"
#include "desktop/special_folder.h"
#include "interpreter/file_access.h"
#include "manager/dialogs/about_form.h"
#include "manager/library/folder_paths.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/settings/settings_access.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

constexpr char kShortcutExtension[] = ".lnk";

// ShellExecuteA takes a null pointer as "none given" for parameters and folder. The pointer
// returned belongs to the text passed in, so that text must outlive its use.
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Builds the dialog, moves it if a point was given, and runs it modally. The result is the modal
// result, which Confirm compares with IDYES. The dialog is destroyed on return.
int ShowBox(TApplication& application, HWND owner, const std::string& text, TMessageKind kind, TDialogButtons buttons,
            std::optional<TScreenPoint> at = std::nullopt)
{
    const std::unique_ptr<TMessageDialog> dialog = CreateMessageDialog(application, text, kind, buttons, owner);
    // Done before the modal loop so the box does not jump after it appears. SWP_NOSIZE makes the
    // two zero sizes ignored, and SWP_NOZORDER does the same for the null window to insert after.
    if (at) ::SetWindowPos(dialog->Handle(), nullptr, at->X, at->Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return dialog->ShowModal();
}

// The shell's delete of one file with undo allowed (to the recycle bin), asking and reporting nothing.
bool ShellDeleteToRecycleBin(const std::string& path)
{
    // A full path (undo needs one), then the list's two closing NULs.
    const std::string list = FullPathName(path) + std::string(2, '\0');
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    // The structure only points into the list, so the string has to live until the shell call
    // returns.
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // The shell can return zero although part of the operation was aborted, so both results must
    // be good before the delete counts as done.
    return ::SHFileOperationA(&operation) == 0 && operation.fAnyOperationsAborted == FALSE;
}

// MoveFileA fails when the target name exists, and that keeps a rename from replacing another
// file.
bool Move(const std::string& from, const std::string& to) { return ::MoveFileA(from.c_str(), to.c_str()) != FALSE; }

// Two paths of one file that differ in letter case alone.
bool DifferInCaseAlone(const std::string& a, const std::string& b)
{
    // Full paths are compared so that a relative and an absolute spelling of one file match.
    // "C:\M\a.scp" and "C:\M\A.scp" give true; two identical paths give false and take the plain
    // move.
    const std::string fullA = FullPathName(a);
    const std::string fullB = FullPathName(b);
    return fullA != fullB && ::lstrcmpiA(fullA.c_str(), fullB.c_str()) == 0;
}

// A name beside `path` that nothing has.
std::string FreeNameBeside(const std::string& path)
{
    // For "a.scp" the candidates are "a.scp.~1", "a.scp.~2" and so on. Staying in the same folder
    // keeps both moves of RenameInCase on one volume.
    for (int number = 1;; ++number) {
        std::string candidate = path + ".~" + std::to_string(number);
        if (::GetFileAttributesA(candidate.c_str()) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

// A rename in letter case alone, by way of a free name: some systems report such a move done and
// leave the name as it was. On failure the file keeps its old name.
bool RenameInCase(const std::string& from, const std::string& to)
{
    const std::string step = FreeNameBeside(from);
    // Nothing has moved yet if this fails, so there is nothing to put back.
    if (!Move(from, step)) return false;
    if (Move(step, to)) return true;
    Move(step, from);
    return false;
}

// Reads the stream with one call into a buffer of the stream's size. No value means that the size
// or the bytes could not be had; an empty file is a success with an empty buffer.
std::optional<TWipedBytes> ReadOpenStream(std::FILE* file)
{
    const std::optional<uint64_t> size = FileStreamSize(file);
    if (!size) return std::nullopt;
    TWipedBytes bytes(static_cast<size_t>(*size));
    // A short read counts as a failure, so a caller never takes part of a script for the whole.
    // The empty case skips the read, which would have no buffer to fill.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::nullopt;
    return bytes;
}

} // namespace

bool SaveShellLink(const std::string& path, const TShellLinkFields& fields)
{
    // Declared before the interface pointers, so it is destroyed after them: they must be released
    // while COM is still initialised.
    const TComScope com;
    TComPtr<IShellLinkA> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.PutVoid())))
        return false;
    // All fields are set before anything is saved, so a failure here leaves a link already at the
    // path untouched.
    if (FAILED(link->SetPath(fields.Target.c_str())) || FAILED(link->SetArguments(fields.Arguments.c_str())) ||
        FAILED(link->SetDescription(fields.Description.c_str())) ||
        FAILED(link->SetWorkingDirectory(fields.WorkingFolder.c_str())))
        return false;
    // The link object writes itself to disk through a second interface of the same object, so the
    // fields set above are what gets saved.
    const TComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
    if (!file) return false;
    return SUCCEEDED(file->Save(WideFromAnsi(path).c_str(), TRUE));
}

// ---- Boxes ---------------------------------------------------------------------------------------

HWND TSystemMacroActionServices::MainWindow() const { return hooks_.MainWindow ? hooks_.MainWindow() : nullptr; }

TWindowBounds TSystemMacroActionServices::MainWindowBounds()
{
    // With no main window GetWindowRect fails and the bounds are all zero.
    RECT bounds{};
    if (!::GetWindowRect(MainWindow(), &bounds)) return {};
    // The right and bottom edges lie just outside the window, so plain differences give the size:
    // left 100 and right 900 make a width of 800.
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

bool TSystemMacroActionServices::Confirm(const std::string& text, TScreenPoint at)
{
    const TDialogButtons yesNo{TDialogButton::Yes, TDialogButton::No};
    // Any result other than Yes counts as a refusal.
    return ShowBox(application_, MainWindow(), text, TMessageKind::Confirmation, yesNo, at) == IDYES;
}

void TSystemMacroActionServices::Inform(const std::string& text, std::optional<TScreenPoint> at)
{
    ShowBox(application_, MainWindow(), text, TMessageKind::Information, {TDialogButton::Ok}, at);
}

void TSystemMacroActionServices::Warn(const std::string& text)
{
    ShowBox(application_, MainWindow(), text, TMessageKind::Warning, {TDialogButton::Ok});
}

void TSystemMacroActionServices::ShowError(const std::string& text)
{
    ShowBox(application_, MainWindow(), text, TMessageKind::Error, {TDialogButton::Ok});
}

void TSystemMacroActionServices::PlainBox(const std::string& text)
{
    ShowBox(application_, MainWindow(), text, TMessageKind::Custom, {TDialogButton::Ok});
}

// ---- Files ---------------------------------------------------------------------------------------

bool TSystemMacroActionServices::FileExists(const std::string& path) { return ::FileExists(path); }

bool TSystemMacroActionServices::RenameFile(const std::string& from, const std::string& to)
{
    // The case-only rename needs its own route, since the plain move may leave the name unchanged
    // there.
    return DifferInCaseAlone(from, to) ? RenameInCase(from, to) : Move(from, to);
}

void TSystemMacroActionServices::DeleteToRecycleBin(const std::string& path)
{
    // The second test covers a shell call that reports failure although the file is gone, and a
    // file that was not there at all. Only a file still present reaches the permanent delete
    // below.
    if (ShellDeleteToRecycleBin(path) || !::FileExists(path)) return;
    ::DeleteFileA(path.c_str());
}

TFileRead TSystemMacroActionServices::ReadFile(const std::string& path)
{
    std::error_code error;
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return {std::nullopt, error.message()};
    std::optional<TWipedBytes> bytes = ReadOpenStream(file.get());
    // ReadOpenStream gives no cause for its failure, so the reason is the general input/output
    // error text.
    if (!bytes) return {std::nullopt, std::generic_category().message(EIO)};
    return {std::move(bytes), {}};
}

// ---- The library and the program -------------------------------------------------------------------

bool TSystemMacroActionServices::SaveTable() { return hooks_.SaveTable && hooks_.SaveTable(); }

void TSystemMacroActionServices::UnregisterHotKeys()
{
    // Calling an empty std::function throws, so each hook is tested before use.
    if (hooks_.UnregisterHotKeys) hooks_.UnregisterHotKeys();
}

void TSystemMacroActionServices::RegisterHotKeys()
{
    if (hooks_.RegisterHotKeys) hooks_.RegisterHotKeys();
}

std::string TSystemMacroActionServices::Setting(const std::string& name) { return SettingOr(settings_, name); }

std::string TSystemMacroActionServices::ScriptKeyPrefix()
{
    return hooks_.ScriptKeyPrefix ? hooks_.ScriptKeyPrefix() : std::string();
}

void TSystemMacroActionServices::SetSchedulerRunning(bool running)
{
    if (hooks_.SchedulerRunning) hooks_.SchedulerRunning(running);
}

// ---- Programs and places ---------------------------------------------------------------------------

void TSystemMacroActionServices::ExecFile(const std::string& file, const std::string& parameters,
                                          const std::string& folder)
{
    if (file.empty()) return;
    ::ShellExecuteA(MainWindow(), "open", file.c_str(), NullWhenEmpty(parameters), NullWhenEmpty(folder),
                    SW_SHOWNORMAL);
}

bool TSystemMacroActionServices::StartCommandLine(const std::string& commandLine)
{
    std::string line = commandLine;  // the system may write into it
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // Without this flag the system ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    // With no application name given, the system takes the program from the start of the command
    // line, so a program path with spaces has to come in quotes, as LogViewerCommandLine makes it.
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    // Both handles are ours to close. Closing them does not end the new process, and nothing here
    // waits for it.
    const TKernelHandle process(started.hProcess);
    const TKernelHandle thread(started.hThread);
    return true;
}

void TSystemMacroActionServices::OpenAddress(const std::string& url) { OpenWithShell(url); }

bool TSystemMacroActionServices::SaveDesktopShortcut(const std::string& macroName)
{
    const std::string folder = hooks_.DesktopFolder ? hooks_.DesktopFolder() : std::string();
    // A folder from the hook wins; an empty one falls back to the current user's desktop folder.
    const std::string desktop = folder.empty() ? GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY) : folder;
    if (desktop.empty()) return false;
    // The macro's name is the program's argument as well as the description, so for "Backup" the
    // file is "Backup.lnk" and starts this program with Backup.
    return SaveShellLink(FileInFolder(desktop, macroName + kShortcutExtension),
                         {ModuleFileName(), macroName, macroName, ProgramFolderPath()});
}
