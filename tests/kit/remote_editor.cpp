// TRemoteEditor: the editor window of another process by its class and control ids, its commands posted as its menu posts them, its menu bar, memo, watch list and status bar through the kit's reading of remote controls.
#include "tests/kit/remote_editor.h"

#include <stdexcept>

#include "tests/kit/remote_controls.h"
#include "tests/kit/wait_for.h"

namespace {

// Scintilla's message that puts the caret at the end of the text.
constexpr UINT kMemoDocumentEnd = 2318;
// The memo draws the line a debug run stands at with its marker 24 (its line marks are 0 to 23).
constexpr int kCurrentLineMarker = 24;

struct TSearch {
    DWORD ProcessId;
    HWND Found = nullptr;
};

BOOL CALLBACK FindShownEditor(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<TSearch*>(search);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof(className));
    if (std::string_view(className) != kEditorWindowClass) return TRUE;
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (wanted->ProcessId != 0 && processId != wanted->ProcessId) return TRUE;
    wanted->Found = window;
    return FALSE;
}

HWND ShownEditor(DWORD processId)
{
    TSearch search{processId};
    ::EnumWindows(FindShownEditor, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND Descendant(HWND window, int id)
{
    const HWND found = FindChildWithId(window, id);
    if (!found) throw std::runtime_error("the editor window has no control " + std::to_string(id));
    return found;
}

} // namespace

TRemoteEditor TRemoteEditor::WaitForShown(DWORD processId, std::chrono::milliseconds timeout)
{
    HWND window = nullptr;
    WaitFor([&] { return (window = ShownEditor(processId)) != nullptr; }, timeout);
    if (!window) throw std::runtime_error("no editor window showed");
    return TRemoteEditor(window);
}

HWND TRemoteEditor::Memo() const { return Descendant(window_, EditorControl::Memo); }

HWND TRemoteEditor::StatusBar() const { return Descendant(window_, EditorControl::StatusBar); }

bool TRemoteEditor::WaitUntilClosed(std::chrono::milliseconds timeout) const
{
    return WaitFor([&] { return !Shows(); }, timeout);
}

std::string TRemoteEditor::Caption() const
{
    // The system keeps the caption of another process's window and gives it without asking the
    // window, so a window busy for a while (a first paint on a loaded machine) still has its caption.
    char caption[1024] = {};
    ::GetWindowTextA(window_, caption, sizeof(caption));
    return caption;
}

void TRemoteEditor::Run(TEditorAction action) const
{
    if (!::PostMessageA(window_, WM_COMMAND, MAKEWPARAM(EditorCommandId(action), 0), 0))
        throw std::runtime_error("could not post a command to the editor window");
}

TRemoteMenuItem TRemoteEditor::MenuItem(const std::string& menu, const std::string& caption) const
{
    const std::vector<TRemoteMenu> bar = ReadMenuBar(window_);
    if (const TRemoteMenuItem* item = FindMenuItem(bar, menu, caption)) return *item;
    throw std::runtime_error("the editor's menu " + menu + " has no item " + caption);
}

void TRemoteEditor::Close() const
{
    if (!::PostMessageA(window_, WM_CLOSE, 0, 0)) throw std::runtime_error("could not post a close to the editor window");
}

std::string TRemoteEditor::Text() const { return ReadRemoteMemoText(Memo()); }

void TRemoteEditor::SetText(std::string_view text) const { SetRemoteMemoText(Memo(), text); }

bool TRemoteEditor::Type(const std::string& text) const { return TypeIntoRemoteControl(Memo(), text); }

void TRemoteEditor::CaretToEnd() const
{
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutA(Memo(), kMemoDocumentEnd, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
}

int TRemoteEditor::CaretLine() const { return RemoteMemoCaretLine(Memo()); }

bool TRemoteEditor::ReadOnly() const { return RemoteMemoReadOnly(Memo()); }

std::vector<int> TRemoteEditor::MarkedLines() const { return RemoteMemoMarkedLines(Memo(), kCurrentLineMarker); }

bool TRemoteEditor::WaitForMarkedLine(int line, std::chrono::milliseconds timeout) const
{
    return WaitFor([&] { return MarkedLines() == std::vector<int>{line}; }, timeout);
}

std::vector<std::string> TRemoteEditor::WatchItems() const
{
    return ReadRemoteListBox(Descendant(window_, EditorControl::WatchList));
}

std::vector<std::string> TRemoteEditor::Status() const { return ReadRemoteStatusBar(StatusBar()); }

bool TRemoteEditor::WaitForStatus(int panel, const std::string& text, std::chrono::milliseconds timeout) const
{
    return WaitFor(
        [&] {
            const std::vector<std::string> panels = Status();
            return panel < static_cast<int>(panels.size()) && panels[static_cast<size_t>(panel)] == text;
        },
        timeout);
}
