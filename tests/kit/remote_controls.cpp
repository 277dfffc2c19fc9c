// Remote controls: a block of the target's memory for the controls' structures and texts, the list, tree, toolbar, status bar and rich edit read through it, the menu bar and the list box read by the window's own thread through the kit's hook, and real mouse input on the list.
#include "tests/kit/remote_controls.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <commctrl.h>
#include <richedit.h>

#include "tests/kit/hook_snapshots.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A control of a busy program gets this long to answer one message.
constexpr UINT kAnswerTimeoutMs = 2000;
// How long typed text may take to arrive in full.
constexpr std::chrono::seconds kTypingTimeout(10);
// A block of the target's memory: a structure at its start, the text it points to at kTextOffset.
// The block is as large as the system's allocation granularity gives in any case.
constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kTextOffset = 4096;
constexpr size_t kTextCapacity = kBlockSize - kTextOffset;
// Arrays of ints (column order, panel edges) go at the block's start, below the text.
constexpr size_t kMostArrayItems = kTextOffset / sizeof(int);
// How long the target's window gets to come to the foreground before a click.
constexpr milliseconds kForegroundTimeout(2000);
constexpr milliseconds kPollInterval(20);

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + " (system error " + std::to_string(::GetLastError()) + ")");
}

DWORD ProcessOf(HWND window)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return processId;
}

// One block of memory in the process that runs `control`, freed with its owner.
class TRemoteMemory {
public:
    explicit TRemoteMemory(HWND control, size_t size = kBlockSize)
        : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                                 FALSE, ProcessOf(control)))
    {
        if (!process_) Fail("cannot open the process of the control");
        address_ = ::VirtualAllocEx(process_.Get(), nullptr, std::max(size, kBlockSize), MEM_COMMIT | MEM_RESERVE,
                                    PAGE_READWRITE);
        if (!address_) Fail("cannot reserve memory in the control's process");
    }
    ~TRemoteMemory() { ::VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE); }
    TRemoteMemory(const TRemoteMemory&) = delete;
    TRemoteMemory& operator=(const TRemoteMemory&) = delete;

    // The address at `offset`, as the target sees it: what goes into a message and into its structures.
    LPARAM At(size_t offset) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }
    char* TextAddress() const { return reinterpret_cast<char*>(At(kTextOffset)); }

    template <typename T>
    void Write(const T& value, size_t offset = 0)
    {
        WriteBytes(offset, &value, sizeof(value));
    }
    template <typename T>
    T Read(size_t offset = 0) const
    {
        T value{};
        ReadBytes(offset, &value, sizeof(value));
        return value;
    }
    std::vector<int> ReadInts(size_t count) const
    {
        std::vector<int> values(count);
        if (count > 0) ReadBytes(0, values.data(), count * sizeof(int));
        return values;
    }
    // The text area up to its first NUL, at most `length` bytes of it.
    std::string ReadText(size_t length = kTextCapacity - 1) const
    {
        std::string text(std::min(length, kTextCapacity - 1), '\0');
        if (!text.empty()) ReadBytes(kTextOffset, text.data(), text.size());
        text.resize(std::min(text.size(), std::strlen(text.c_str())));
        return text;
    }
    // Empties the text area, so that a control that writes nothing leaves no text of an earlier item.
    void ClearText() { Write('\0', kTextOffset); }
    // Bytes from the block's start, for a block made as large as they need.
    void WriteAtStart(std::string_view bytes) { WriteBytes(0, bytes.data(), bytes.size()); }
    std::string ReadFromStart(size_t size) const
    {
        std::string bytes(size, '\0');
        if (size > 0) ReadBytes(0, bytes.data(), size);
        return bytes;
    }

private:
    void WriteBytes(size_t offset, const void* data, size_t size)
    {
        SIZE_T written = 0;
        if (!::WriteProcessMemory(process_.Get(), reinterpret_cast<void*>(At(offset)), data, size, &written) ||
            written != size)
            Fail("cannot write to the control's process");
    }
    void ReadBytes(size_t offset, void* data, size_t size) const
    {
        SIZE_T read = 0;
        if (!::ReadProcessMemory(process_.Get(), reinterpret_cast<const void*>(At(offset)), data, size, &read) ||
            read != size)
            Fail("cannot read from the control's process");
    }

    TKernelHandle process_;
    void* address_ = nullptr;
};

// Sends `message` to a control of another process and gives its answer.
LRESULT Ask(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutA(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer))
        Fail("the control gave no answer to message " + std::to_string(message));
    return static_cast<LRESULT>(answer);
}

int AskCount(HWND control, UINT message) { return std::max(0, static_cast<int>(Ask(control, message))); }

// The system calls enumeration callbacks with its own calling convention, which a lambda lacks on 32 bits.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// ---- List view ----

HWND ListHeader(HWND list) { return reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER)); }

int ColumnCount(HWND list)
{
    HWND header = ListHeader(list);
    return header ? AskCount(header, HDM_GETITEMCOUNT) : 0;
}

TRemoteColumn ReadColumn(HWND list, TRemoteMemory& memory, int index)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = memory.TextAddress();
    column.cchTextMax = static_cast<int>(kTextCapacity);
    memory.Write(column);
    memory.ClearText();
    if (!Ask(list, LVM_GETCOLUMNA, static_cast<WPARAM>(index), memory.At(0)))
        Fail("the list gave no column " + std::to_string(index));
    return {memory.ReadText(), static_cast<int>(Ask(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))), index};
}

std::vector<TRemoteColumn> ReadColumns(HWND list, TRemoteMemory& memory)
{
    const int count = ColumnCount(list);
    if (count == 0) return {};
    if (static_cast<size_t>(count) > kMostArrayItems) Fail("the list has too many columns to read");
    if (!Ask(list, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count), memory.At(0)))
        Fail("the list gave no column order");
    std::vector<TRemoteColumn> columns;
    for (const int index : memory.ReadInts(static_cast<size_t>(count))) columns.push_back(ReadColumn(list, memory, index));
    return columns;
}

std::string ReadCell(HWND list, TRemoteMemory& memory, int row, int column)
{
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = memory.TextAddress();
    item.cchTextMax = static_cast<int>(kTextCapacity);
    memory.Write(item);
    memory.ClearText();
    const LRESULT length = Ask(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), memory.At(0));
    return memory.ReadText(static_cast<size_t>(std::max<LRESULT>(length, 0)));
}

std::vector<std::string> ReadRow(HWND list, TRemoteMemory& memory, int row, int columnCount)
{
    std::vector<std::string> cells;
    for (int column = 0; column < std::max(columnCount, 1); ++column) cells.push_back(ReadCell(list, memory, row, column));
    return cells;
}

bool SetRowSelected(HWND list, TRemoteMemory& memory, int row, bool selected)
{
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    memory.Write(item);
    return Ask(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), memory.At(0)) != FALSE;
}

// The rectangle of `row`'s text in the list's client area; false when the list has no such row.
bool RowTextRect(HWND list, int row, RECT& rect)
{
    if (row < 0 || row >= AskCount(list, LVM_GETITEMCOUNT)) return false;
    Ask(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    TRemoteMemory memory(list);
    memory.Write(RECT{LVIR_LABEL, 0, 0, 0});
    if (!Ask(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), memory.At(0))) return false;
    rect = memory.Read<RECT>();
    return true;
}

// ---- Real input ----

// The screen point at the middle of `rect` (client coordinates of `control`), when a click there
// reaches `control` and no window over it.
bool ClickPoint(HWND control, const RECT& rect, POINT& point)
{
    point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (rect.right <= rect.left || rect.bottom <= rect.top || !::ClientToScreen(control, &point)) return false;
    return ::WindowFromPoint(point) == control;
}

// A button event at a screen point: the point goes with the event, so that the press never lands
// where the cursor was before a move the system has not yet carried out.
INPUT MouseInput(DWORD flags, POINT at)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = ::MulDiv(at.x, 65535, std::max(1, ::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = ::MulDiv(at.y, 65535, std::max(1, ::GetSystemMetrics(SM_CYSCREEN) - 1));
    return input;
}

// Brings the control's window to the front, puts the cursor on the middle of `rect` and presses the
// buttons there: `clicks` times the left one, or the right one once.
bool ClickAt(HWND control, const RECT& rect, bool right, int clicks = 1)
{
    POINT point{};
    if (!BringToForeground(control)) return false;
    // A window closing over the place (a prompt just answered, a tip) may still cover it for a moment.
    const auto deadline = Clock::now() + kForegroundTimeout;
    while (!ClickPoint(control, rect, point)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (!::SetCursorPos(point.x, point.y)) return false;
    std::vector<INPUT> inputs;
    for (int i = 0; i < clicks; ++i) {
        inputs.push_back(MouseInput(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, point));
        inputs.push_back(MouseInput(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, point));
    }
    const UINT count = static_cast<UINT>(inputs.size());
    return ::SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

// A key going down or up.
INPUT KeyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT UnicodeInput(wchar_t character, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// The key presses of one character on the keyboard layout.
void AddCharacterKeys(char character, std::vector<INPUT>& inputs)
{
    if (character == '\n') {
        inputs.push_back(KeyInput(VK_RETURN, false));
        inputs.push_back(KeyInput(VK_RETURN, true));
        return;
    }
    const SHORT scan = ::VkKeyScanA(character);
    const bool shifted = scan != -1 && (HIBYTE(scan) & 1) != 0;
    if (scan == -1 || (HIBYTE(scan) & ~1) != 0) {
        wchar_t wide = 0;
        ::MultiByteToWideChar(1252, 0, &character, 1, &wide, 1);
        inputs.push_back(UnicodeInput(wide, false));
        inputs.push_back(UnicodeInput(wide, true));
        return;
    }
    if (shifted) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(LOBYTE(scan), false));
    inputs.push_back(KeyInput(LOBYTE(scan), true));
    if (shifted) inputs.push_back(KeyInput(VK_SHIFT, true));
}

bool SendInputs(std::vector<INPUT>& inputs)
{
    const UINT count = static_cast<UINT>(inputs.size());
    return count == 0 || ::SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

// The length of a control's text, as the control counts it (a password edit too).
LRESULT TextLength(HWND control) { return Ask(control, WM_GETTEXTLENGTH); }

// ---- Tree view ----

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(Ask(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

TRemoteNode ReadNode(HWND tree, TRemoteMemory& memory, HTREEITEM item, int depth, HTREEITEM selected)
{
    TVITEMA node{};
    node.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE;
    node.hItem = item;
    node.stateMask = TVIS_EXPANDED;
    node.pszText = memory.TextAddress();
    node.cchTextMax = static_cast<int>(kTextCapacity);
    memory.Write(node);
    memory.ClearText();
    if (!Ask(tree, TVM_GETITEMA, 0, memory.At(0))) Fail("the tree gave no item");
    const auto answered = memory.Read<TVITEMA>();
    return {memory.ReadText(), depth, item == selected, (answered.state & TVIS_EXPANDED) != 0};
}

// The nodes from `first` and its siblings down, each before its children.
void ReadBranch(HWND tree, TRemoteMemory& memory, HTREEITEM first, int depth, HTREEITEM selected,
                std::vector<TRemoteNode>& nodes)
{
    for (HTREEITEM item = first; item; item = NextItem(tree, TVGN_NEXT, item)) {
        nodes.push_back(ReadNode(tree, memory, item, depth, selected));
        ReadBranch(tree, memory, NextItem(tree, TVGN_CHILD, item), depth + 1, selected, nodes);
    }
}

// ---- Menu bar ----

// A hook procedure set into another thread, removed with its owner.
struct THookHandleTraits {
    using Handle = HHOOK;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::UnhookWindowsHookEx(handle); }
};
using THookHandle = TUniqueHandle<THookHandleTraits>;

static_assert(sizeof(TMenuSnapshot) <= kBlockSize);

// Has the window's thread fill the snapshot in `memory` that `messageName` asks for, through the kit's
// hook library set into that thread for the one message; `what` names it in a failure.
void SnapshotByHook(HWND window, TRemoteMemory& memory, const char* messageName, const std::string& what)
{
    const TModuleHandle library(::LoadLibraryA((ProgramFolderPath() + "\\" + kKitHookLibrary).c_str()));
    if (!library) Fail("cannot load the kit's " + std::string(kKitHookLibrary));
    const auto procedure =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(::GetProcAddress(library.Get(), kKitHookProcedure)));
    if (!procedure) Fail(std::string(kKitHookLibrary) + " has no " + kKitHookProcedure);
    const THookHandle hook(
        ::SetWindowsHookExA(WH_CALLWNDPROC, procedure, library.Get(), ::GetWindowThreadProcessId(window, nullptr)));
    if (!hook) Fail("cannot set the kit's hook into the window's thread");
    memory.Write(TSnapshotMark{0});
    Ask(window, ::RegisterWindowMessageA(messageName), 0, memory.At(0));
    if (!memory.Read<TSnapshotMark>().Written) Fail("the window's thread did not read " + what);
}

void SnapshotMenuBar(HWND window, TRemoteMemory& memory)
{
    SnapshotByHook(window, memory, kReadMenuBarMessageName, "its menu bar");
}

TRemoteMenuItem ItemOf(const TMenuSnapshotEntry& entry)
{
    TRemoteMenuItem item;
    item.Caption.assign(entry.Caption, ::strnlen(entry.Caption, sizeof(entry.Caption)));
    item.Id = entry.Id;
    item.Separator = (entry.Type & MFT_SEPARATOR) != 0;
    // A separator is never chosen, whatever state the system gives it (Wine marks it disabled).
    item.Enabled = !item.Separator && (entry.State & MFS_DISABLED) == 0;
    item.Checked = (entry.State & MFS_CHECKED) != 0;
    item.Submenu = entry.HasSubmenu != 0;
    return item;
}

// ---- Toolbar ----

std::string ButtonText(HWND toolbar, TRemoteMemory& memory, int commandId)
{
    const LRESULT length = Ask(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(commandId));
    if (length <= 0) return {};
    // The control is not told the buffer's size: a text that would not fit is not asked for.
    if (static_cast<size_t>(length) >= kTextCapacity) Fail("a toolbar button's text is too long to read");
    memory.ClearText();
    Ask(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(commandId), memory.At(kTextOffset));
    return memory.ReadText(static_cast<size_t>(length));
}

TRemoteButton ReadButton(HWND toolbar, TRemoteMemory& memory, int index)
{
    if (!Ask(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), memory.At(0)))
        Fail("the toolbar gave no button " + std::to_string(index));
    const auto button = memory.Read<TBBUTTON>();
    TRemoteButton read;
    read.CommandId = button.idCommand;
    read.Enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    read.Checked = (button.fsState & TBSTATE_CHECKED) != 0;
    read.Hidden = (button.fsState & TBSTATE_HIDDEN) != 0;
    read.Separator = (button.fsStyle & BTNS_SEP) != 0;
    if (!read.Separator) read.Text = ButtonText(toolbar, memory, button.idCommand);
    return read;
}

// ---- Status bar ----

std::string PanelText(HWND statusBar, TRemoteMemory& memory, int panel)
{
    const size_t length = LOWORD(Ask(statusBar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel)));
    // The control is not told the buffer's size: a text that would not fit is not asked for.
    if (length >= kTextCapacity) Fail("a status bar panel's text is too long to read");
    memory.ClearText();
    Ask(statusBar, SB_GETTEXTA, static_cast<WPARAM>(panel), memory.At(kTextOffset));
    return memory.ReadText(length);
}

} // namespace

bool BringToForeground(HWND window)
{
    HWND root = ::GetAncestor(window, GA_ROOT);
    if (!root) return false;
    if (::IsIconic(root)) ::ShowWindow(root, SW_RESTORE);
    ::SetForegroundWindow(root);
    const auto deadline = Clock::now() + kForegroundTimeout;
    while (::GetForegroundWindow() != root) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    // The window paints what was covered now (the paint messages are sent, not posted), and has dealt
    // with them once it answers a message sent after them.
    ::RedrawWindow(root, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutA(root, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ignored);
    return true;
}

bool ClickRemoteControl(HWND control)
{
    RECT client{};
    return ::GetClientRect(control, &client) && ClickAt(control, client, false);
}

bool DragRemoteControl(HWND control, POINT from, POINT to)
{
    if (!BringToForeground(control)) return false;
    if (!::ClientToScreen(control, &from) || !::ClientToScreen(control, &to)) return false;
    if (::WindowFromPoint(from) != control || !::SetCursorPos(from.x, from.y)) return false;
    const POINT halfway{(from.x + to.x) / 2, (from.y + to.y) / 2};
    std::vector<INPUT> inputs = {MouseInput(MOUSEEVENTF_LEFTDOWN, from), MouseInput(0, halfway), MouseInput(0, to),
                                 MouseInput(MOUSEEVENTF_LEFTUP, to)};
    return SendInputs(inputs);
}

bool PressRemoteKeys(HWND window, const std::vector<WORD>& virtualKeys)
{
    if (!BringToForeground(window)) return false;
    std::vector<INPUT> inputs;
    for (const WORD key : virtualKeys) inputs.push_back(KeyInput(key, false));
    for (auto key = virtualKeys.rbegin(); key != virtualKeys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
    return SendInputs(inputs);
}

namespace {

// What typing `text` adds to the control's text: Enter adds a CR LF where lines are kept (a multi-line
// edit, a script memo), nothing elsewhere.
size_t TypedLength(HWND control, const std::string& text)
{
    char className[64] = {};
    ::GetClassNameA(control, className, sizeof(className));
    const bool keepsLines = ::lstrcmpiA(className, "Scintilla") == 0 ||
                            (::GetWindowLongPtrA(control, GWL_STYLE) & ES_MULTILINE) != 0;
    const auto breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return text.size() - breaks + (keepsLines ? 2 * breaks : 0);
}

} // namespace

bool TypeIntoRemoteControl(HWND control, const std::string& text)
{
    const LRESULT before = TextLength(control);
    if (!ClickRemoteControl(control)) return false;
    std::vector<INPUT> inputs;
    for (const char character : text) AddCharacterKeys(character, inputs);
    if (!SendInputs(inputs)) return false;
    // Every character has arrived once the text has grown by exactly what they type: waiting for less
    // would let the caller act before the last keys arrived.
    const auto typed = static_cast<LRESULT>(TypedLength(control, text));
    const auto deadline = Clock::now() + kTypingTimeout;
    while (TextLength(control) < before + typed) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

HWND FindChildOfClass(HWND parent, const char* className, int nth)
{
    std::vector<HWND> children;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        char name[256];
        if (::GetClassNameA(child, name, sizeof(name)) == 0 || ::lstrcmpiA(name, className) != 0) continue;
        if (nth-- == 0) return child;
    }
    return nullptr;
}

HWND FindChildWithId(HWND parent, int id)
{
    std::vector<HWND> children;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children)
        if (::GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

std::vector<std::string> TRemoteList::Captions() const
{
    std::vector<std::string> captions;
    for (const TRemoteColumn& column : Columns) captions.push_back(column.Caption);
    return captions;
}

std::vector<std::string> TRemoteList::DisplayedCells(size_t row) const
{
    const std::vector<std::string>& cells = Rows.at(row);
    if (Columns.empty()) return cells;
    std::vector<std::string> displayed;
    for (const TRemoteColumn& column : Columns)
        displayed.push_back(static_cast<size_t>(column.Index) < cells.size() ? cells[column.Index] : std::string());
    return displayed;
}

TRemoteList ReadRemoteList(HWND list)
{
    TRemoteMemory memory(list);
    TRemoteList read;
    read.Columns = ReadColumns(list, memory);
    const int rowCount = AskCount(list, LVM_GETITEMCOUNT);
    for (int row = 0; row < rowCount; ++row) {
        read.Rows.push_back(ReadRow(list, memory, row, static_cast<int>(read.Columns.size())));
        if (Ask(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED)
            read.Selected.push_back(row);
    }
    read.View = static_cast<TListView>(Ask(list, LVM_GETVIEW));
    const auto extended = static_cast<DWORD>(Ask(list, LVM_GETEXTENDEDLISTVIEWSTYLE));
    read.GridLines = (extended & LVS_EX_GRIDLINES) != 0;
    read.FullRowSelect = (extended & LVS_EX_FULLROWSELECT) != 0;
    return read;
}

TRemoteRows ReadRemoteRows(HWND list, const std::vector<int>& rows)
{
    TRemoteMemory memory(list);
    TRemoteRows read;
    read.Columns = ReadColumns(list, memory);
    read.Count = AskCount(list, LVM_GETITEMCOUNT);
    for (const int row : rows) read.Rows.push_back(ReadRow(list, memory, row, static_cast<int>(read.Columns.size())));
    for (int row = -1;;) {
        row = static_cast<int>(Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0) break;
        read.Selected.push_back(row);
    }
    return read;
}

bool SelectRemoteRows(HWND list, const std::vector<int>& rows)
{
    TRemoteMemory memory(list);
    // Row -1 stands for every row.
    if (!SetRowSelected(list, memory, -1, false)) return false;
    return std::all_of(rows.begin(), rows.end(), [&](int row) { return SetRowSelected(list, memory, row, true); });
}

bool ClickRemoteColumnHeader(HWND list, int displayPosition)
{
    HWND header = ListHeader(list);
    if (!header || displayPosition < 0 || displayPosition >= AskCount(header, HDM_GETITEMCOUNT)) return false;
    const LRESULT index = Ask(header, HDM_ORDERTOINDEX, static_cast<WPARAM>(displayPosition));
    TRemoteMemory memory(header);
    if (!Ask(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), memory.At(0))) return false;
    return ClickAt(header, memory.Read<RECT>(), false);
}

bool ClickRemoteToolbarButton(HWND toolbar, int index)
{
    if (index < 0 || index >= AskCount(toolbar, TB_BUTTONCOUNT)) return false;
    TRemoteMemory memory(toolbar);
    if (!Ask(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), memory.At(0))) return false;
    return ClickAt(toolbar, memory.Read<RECT>(), false);
}

bool RightClickRemoteRow(HWND list, int row)
{
    RECT rect{};
    return RowTextRect(list, row, rect) && ClickAt(list, rect, true);
}

bool DoubleClickRemoteRow(HWND list, int row)
{
    RECT rect{};
    return RowTextRect(list, row, rect) && ClickAt(list, rect, false, 2);
}

std::vector<TRemoteNode> ReadRemoteTree(HWND tree)
{
    TRemoteMemory memory(tree);
    std::vector<TRemoteNode> nodes;
    const HTREEITEM selected = NextItem(tree, TVGN_CARET, nullptr);
    ReadBranch(tree, memory, NextItem(tree, TVGN_ROOT, nullptr), 0, selected, nodes);
    return nodes;
}

bool ClickRemoteTreeNode(HWND tree, int index)
{
    // The nodes in ReadRemoteTree's order: each before its children, then its next sibling.
    std::vector<HTREEITEM> items;
    std::vector<HTREEITEM> pending{NextItem(tree, TVGN_ROOT, nullptr)};
    while (!pending.empty() && static_cast<int>(items.size()) <= index) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (!item) continue;
        items.push_back(item);
        pending.push_back(NextItem(tree, TVGN_NEXT, item));
        pending.push_back(NextItem(tree, TVGN_CHILD, item));
    }
    if (index < 0 || static_cast<int>(items.size()) <= index) return false;
    TRemoteMemory memory(tree);
    // The message takes the item in the rectangle it fills; TRUE asks for the text's rectangle.
    memory.Write(items[static_cast<size_t>(index)]);
    if (!Ask(tree, TVM_GETITEMRECT, TRUE, memory.At(0))) return false;
    return ClickAt(tree, memory.Read<RECT>(), false);
}

std::vector<TRemoteMenu> ReadMenuBar(HWND window)
{
    // The handle of the bar is kept with the window, where any process can see whether there is one;
    // a child window keeps its control id in its place.
    if ((::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0 || !::GetMenu(window)) return {};
    TRemoteMemory memory(window);
    SnapshotMenuBar(window, memory);
    std::vector<TRemoteMenu> menus;
    const auto count = std::min(memory.Read<uint32_t>(offsetof(TMenuSnapshot, Count)), kMostMenuEntries);
    for (uint32_t i = 0; i < count; ++i) {
        const auto entry =
            memory.Read<TMenuSnapshotEntry>(offsetof(TMenuSnapshot, Entries) + i * sizeof(TMenuSnapshotEntry));
        const TRemoteMenuItem item = ItemOf(entry);
        if (entry.Level == 0)
            menus.push_back({item.Caption, item.Enabled, {}});
        else if (!menus.empty())
            menus.back().Items.push_back(item);
    }
    return menus;
}

const TRemoteMenuItem* FindMenuItem(const std::vector<TRemoteMenu>& bar, std::string_view menu, std::string_view caption)
{
    for (const TRemoteMenu& shown : bar) {
        if (shown.Caption != menu) continue;
        for (const TRemoteMenuItem& item : shown.Items)
            if (std::string_view(item.Caption).substr(0, item.Caption.find('\t')) == caption) return &item;
    }
    return nullptr;
}

std::vector<TRemoteButton> ReadRemoteToolbar(HWND toolbar)
{
    TRemoteMemory memory(toolbar);
    std::vector<TRemoteButton> buttons;
    const int count = AskCount(toolbar, TB_BUTTONCOUNT);
    for (int index = 0; index < count; ++index) buttons.push_back(ReadButton(toolbar, memory, index));
    return buttons;
}

std::vector<std::string> ReadRemoteTabs(HWND tabs)
{
    TRemoteMemory memory(tabs);
    std::vector<std::string> captions;
    const int count = AskCount(tabs, TCM_GETITEMCOUNT);
    for (int index = 0; index < count; ++index) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = memory.TextAddress();
        item.cchTextMax = static_cast<int>(kTextCapacity);
        memory.Write(item);
        memory.ClearText();
        if (!Ask(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), memory.At(0)))
            Fail("the tab control gave no tab " + std::to_string(index));
        captions.push_back(memory.ReadText());
    }
    return captions;
}

std::vector<std::string> ReadRemoteStatusBar(HWND statusBar)
{
    TRemoteMemory memory(statusBar);
    std::vector<std::string> texts;
    const int count = AskCount(statusBar, SB_GETPARTS);
    for (int panel = 0; panel < count; ++panel) texts.push_back(PanelText(statusBar, memory, panel));
    return texts;
}

std::vector<std::string> ReadRemoteListBox(HWND list)
{
    // Room for a list of every variable of a long script.
    constexpr size_t kListBoxBytes = 4 * 1024 * 1024;
    TRemoteMemory memory(list, sizeof(TListBoxSnapshot) + kListBoxBytes);
    TListBoxSnapshot request{};
    request.Capacity = static_cast<uint32_t>(kListBoxBytes);
    memory.Write(request);
    SnapshotByHook(list, memory, kReadListBoxMessageName, "its list box");
    const auto snapshot = memory.Read<TListBoxSnapshot>();
    if (!snapshot.Complete) Fail("a list box holds more than the kit reads");
    const std::string texts =
        memory.ReadFromStart(sizeof(TListBoxSnapshot) + std::min<size_t>(snapshot.Used, kListBoxBytes)).substr(sizeof(TListBoxSnapshot));
    std::vector<std::string> items;
    for (size_t at = 0; items.size() < snapshot.Count; at = texts.find('\0', at) + 1)
        items.push_back(texts.substr(at, texts.find('\0', at) - at));
    return items;
}

// ---- Rich edit ----

std::vector<bool> ReadRemoteRichBold(HWND rich)
{
    TRemoteMemory memory(rich);
    const size_t formatAt = sizeof(CHARRANGE);
    std::vector<bool> bold;
    for (LONG i = 0, length = static_cast<LONG>(TextLength(rich)); i < length; ++i) {
        memory.Write(CHARRANGE{i, i + 1});
        Ask(rich, EM_EXSETSEL, 0, memory.At(0));
        CHARFORMAT2A format{};
        format.cbSize = sizeof(format);
        memory.Write(format, formatAt);
        Ask(rich, EM_GETCHARFORMAT, SCF_SELECTION, memory.At(formatAt));
        const auto read = memory.Read<CHARFORMAT2A>(formatAt);
        bold.push_back((read.dwMask & CFM_BOLD) != 0 && (read.dwEffects & CFE_BOLD) != 0);
    }
    memory.Write(CHARRANGE{0, 0});
    Ask(rich, EM_EXSETSEL, 0, memory.At(0));
    return bold;
}

// ---- Script memo ----

namespace {

// The memo's messages for its length, its text and a new text in bytes, its caret, its markers and
// its read-only mark.
constexpr UINT kMemoGetLength = 2006;
constexpr UINT kMemoGetText = 2182;
constexpr UINT kMemoSetText = 2181;
constexpr UINT kMemoGetCurrentPos = 2008;
constexpr UINT kMemoLineFromPosition = 2166;
constexpr UINT kMemoMarkerNext = 2047;
constexpr UINT kMemoGetReadOnly = 2140;
constexpr int kMemoMarkers = 32;
// A memo busy with a whole text (a megabyte coloured as it arrives, replaced all over) answers late.
constexpr UINT kMemoTextTimeoutMs = 30000;

// The whole time-out is waited for: a thread that has looked at no message for five seconds counts as
// hung to the system, and a busy memo on a loaded machine does that long before it answers.
LRESULT AskSlowly(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutA(control, message, wParam, lParam, SMTO_NORMAL, kMemoTextTimeoutMs, &answer))
        Fail("the memo gave no answer to message " + std::to_string(message));
    return static_cast<LRESULT>(answer);
}

} // namespace

std::string ReadRemoteMemoText(HWND memo)
{
    const auto length = static_cast<size_t>(std::max<LRESULT>(0, AskSlowly(memo, kMemoGetLength, 0, 0)));
    TRemoteMemory memory(memo, length + 1);
    const auto copied = static_cast<size_t>(std::max<LRESULT>(0, AskSlowly(memo, kMemoGetText, length + 1, memory.At(0))));
    return memory.ReadFromStart(std::min(copied, length));
}

void SetRemoteMemoText(HWND memo, std::string_view text)
{
    TRemoteMemory memory(memo, text.size() + 1);
    memory.WriteAtStart(std::string(text) + '\0');
    AskSlowly(memo, kMemoSetText, 0, memory.At(0));
}

int RemoteMemoCaretLine(HWND memo)
{
    const LRESULT position = Ask(memo, kMemoGetCurrentPos);
    return static_cast<int>(Ask(memo, kMemoLineFromPosition, static_cast<WPARAM>(position)));
}

std::vector<int> RemoteMemoMarkedLines(HWND memo, int marker)
{
    if (marker < 0 || marker >= kMemoMarkers) throw std::invalid_argument("the memo has no marker " + std::to_string(marker));
    const LPARAM mask = static_cast<LPARAM>(1u << marker);
    std::vector<int> lines;
    for (LRESULT line = Ask(memo, kMemoMarkerNext, 0, mask); line >= 0;
         line = Ask(memo, kMemoMarkerNext, static_cast<WPARAM>(line + 1), mask))
        lines.push_back(static_cast<int>(line));
    return lines;
}

bool RemoteMemoReadOnly(HWND memo) { return Ask(memo, kMemoGetReadOnly) != 0; }
