// remote_controls_target: a window of the program's class with the controls the kit reads from outside: a menu bar, two toolbars, a tree, a list with reordered columns, a list box, a status bar and a colour swatch.
//
// What the user does to the list shows in the status bar's last panel: "clicked column N" (the
// column's index), "double-clicked row N", "right-clicked row N". The program ends when its window is
// closed, or after a minute.
#include <string>

#include <windows.h>
#include <commctrl.h>

#include "tests/kit/program_control.h"
#include "ui/handles.h"

namespace {

// The exit code when the common controls, the window class or the window cannot be set up; a run
// that ends by its window being destroyed returns 0 instead.
constexpr int kExitFailure = 3;
constexpr UINT kQuitAfterMs = 60000;
constexpr UINT_PTR kQuitTimer = 1;

// The ids run from 1 to 7 in this order. They reach the controls through ControlId, and Notified
// compares the sender's id with kListId.
enum : int { kFirstToolbarId = 1, kSecondToolbarId, kStatusBarId, kTreeId, kListId, kSwatchId, kListBoxId };
constexpr int kToolbarHeight = 30;
constexpr int kTreeWidth = 180;
constexpr int kSwatchHeight = 40;
constexpr int kListBoxHeight = 80;
// The swatch's colour, which a screenshot must show.
constexpr COLORREF kSwatchColour = RGB(0x20, 0x80, 0xC0);
// Counted from 0, so this is the last of the three panels CreateStatusBar makes; change it
// together with the edges there.
constexpr int kEventPanel = 2;

struct TTargetState {
    TBrushHandle SwatchBrush{::CreateSolidBrush(kSwatchColour)};
    HWND Toolbars[2] = {};
    HWND StatusBar = nullptr;
    HWND Tree = nullptr;
    HWND List = nullptr;
    HWND ListBox = nullptr;
    HWND Swatch = nullptr;
};

// CreateWindowEx takes a child window's id in its menu parameter, hence the cast.
HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// The control starts with no size or place; Layout gives it both when the parent gets WM_SIZE.
HWND CreateControl(HWND parent, const char* className, DWORD style, int id, DWORD extendedStyle = 0)
{
    return ::CreateWindowExA(extendedStyle, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             ControlId(id), ::GetModuleHandleA(nullptr), nullptr);
}

void SetPanelText(HWND statusBar, int panel, const std::string& text)
{
    ::SendMessageA(statusBar, SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.c_str()));
}

// The bar covers the states a reader must tell apart: a separator, a checked item, a grayed item
// and a whole grayed menu. Each popup attached with MF_POPUP is destroyed together with the bar.
HMENU CreateMenuBar()
{
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 201, "&Open...\tCtrl+O");
    ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(file, MF_STRING, 202, "E&xit");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuA(view, MF_STRING | MF_CHECKED, 203, "&Grid lines");
    ::AppendMenuA(view, MF_STRING | MF_GRAYED, 204, "&Icons");
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuA(help, MF_STRING, 205, "&About");
    HMENU bar = ::CreateMenu();
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    ::AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

// The text is passed as an address in iString, not as an index into the toolbar's string list. A
// separator passes null and command 0.
TBBUTTON Button(int commandId, BYTE state, BYTE style, const char* text)
{
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = commandId;
    button.fsState = state;
    button.fsStyle = style;
    button.iString = reinterpret_cast<INT_PTR>(text);
    return button;
}

// The toolbar must be told the size of TBBUTTON before it gets buttons, because it was made with
// CreateWindowEx and cannot know which version of the structure the caller uses.
HWND CreateToolbar(HWND parent, int id, const TBBUTTON* buttons, size_t count)
{
    // The CCS_ styles stop the toolbar from docking and sizing itself at the top of the parent,
    // which would put both toolbars in the same place; Layout stacks them instead.
    HWND toolbar = CreateControl(parent, TOOLBARCLASSNAMEA,
                                 TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, id);
    ::SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(toolbar, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons));
    return toolbar;
}

void CreateToolbars(HWND parent, TTargetState& state)
{
    // One button for each state: enabled, separator, checked, disabled ("Stop" has no
    // TBSTATE_ENABLED) and hidden. The hidden button still takes an index, here 4.
    const TBBUTTON first[] = {
        Button(101, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_AUTOSIZE, "New"),
        Button(0, 0, BTNS_SEP, nullptr),
        Button(102, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK | BTNS_AUTOSIZE, "Run"),
        Button(103, 0, BTNS_BUTTON | BTNS_AUTOSIZE, "Stop"),
        Button(104, TBSTATE_ENABLED | TBSTATE_HIDDEN, BTNS_BUTTON | BTNS_AUTOSIZE, "Secret"),
    };
    const TBBUTTON second[] = {
        Button(111, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_AUTOSIZE, "Find"),
        Button(112, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_AUTOSIZE, "Options"),
    };
    state.Toolbars[0] = CreateToolbar(parent, kFirstToolbarId, first, std::size(first));
    state.Toolbars[1] = CreateToolbar(parent, kSecondToolbarId, second, std::size(second));
}

// TVI_LAST keeps siblings in the order of the calls, and the returned handle is what the next call
// passes as `parent` to nest below this node.
HTREEITEM AddNode(HWND tree, HTREEITEM parent, const char* text, bool expanded = false)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_STATE;
    insert.item.pszText = const_cast<char*>(text);
    // Only the bits named in the mask are taken from `state`, so the mask is set for collapsed
    // nodes too.
    insert.item.stateMask = TVIS_EXPANDED;
    insert.item.state = expanded ? TVIS_EXPANDED : 0;
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

HWND CreateTree(HWND parent)
{
    HWND tree = CreateControl(parent, WC_TREEVIEWA, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              kTreeId, WS_EX_CLIENTEDGE);
    // Top-down the nodes are Macros, Daily, Backup, Tools, Hidden child and Archive, with depths
    // 0, 1, 2, 1, 2 and 0.
    HTREEITEM macros = AddNode(tree, TVI_ROOT, "Macros", true);
    HTREEITEM daily = AddNode(tree, macros, "Daily", true);
    HTREEITEM backup = AddNode(tree, daily, "Backup");
    HTREEITEM tools = AddNode(tree, macros, "Tools");
    // Its parent "Tools" stays collapsed, so this node counts as index 4 top-down but is not shown
    // and cannot be clicked.
    AddNode(tree, tools, "Hidden child");
    AddNode(tree, TVI_ROOT, "Archive");
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(backup));
    return tree;
}

// `index` is both the insertion position and the sub-item number, so columns are added in
// ascending order from 0.
void AddColumn(HWND list, int index, const char* caption, int width)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(caption);
    column.cx = width;
    column.iSubItem = index;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void AddRow(HWND list, int row, const char* const (&cells)[3])
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(cells[0]);
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Inserting a row sets only its first cell; the others are sub-items, which can be set only
    // once the row exists.
    for (int column = 1; column < 3; ++column) {
        item.iSubItem = column;
        item.pszText = const_cast<char*>(cells[column]);
        ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
}

HWND CreateList(HWND parent)
{
    HWND list = CreateControl(parent, WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS, kListId, WS_EX_CLIENTEDGE);
    // Passed twice below: as the mask of styles to change and as their new values.
    const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    AddColumn(list, 0, "Name", 150);
    AddColumn(list, 1, "Hot key", 80);
    AddColumn(list, 2, "Group", 100);
    // Each entry is the index of the column shown at that position, so the list reads Group, Name,
    // Hot key from left to right while the cells keep their indexes. "Group" is at display
    // position 0 but is column 2.
    int order[] = {2, 0, 1};
    ::SendMessageA(list, LVM_SETCOLUMNORDERARRAY, std::size(order), reinterpret_cast<LPARAM>(order));
    AddRow(list, 0, {"Hello", "Ctrl+H", "Daily"});
    AddRow(list, 1, {"Backup", "", "Daily"});
    AddRow(list, 2, {"Clean up & tidy", "Alt+C", "Tools"});
    // The row goes in the message's wParam, not in this structure: row 1, "Backup", is selected.
    LVITEMA selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    return list;
}

HWND CreateStatusBar(HWND parent)
{
    HWND statusBar = CreateControl(parent, STATUSCLASSNAMEA, SBARS_SIZEGRIP, kStatusBarId);
    // Right edges of the panels in client pixels; -1 stretches the last one to the window's right
    // end. That panel stays empty until Notified writes to it.
    int edges[] = {200, 400, -1};
    ::SendMessageA(statusBar, SB_SETPARTS, std::size(edges), reinterpret_cast<LPARAM>(edges));
    SetPanelText(statusBar, 0, "Ready");
    SetPanelText(statusBar, 1, "3 macros");
    return statusBar;
}

// Items as a watch list holds them: an empty one, one with a second "=", and one longer than a
// line of the box.
HWND CreateListBox(HWND parent)
{
    // Without LBS_SORT the box keeps the items in the order they are added. It holds its own
    // copies, so the local strings may go when the function returns.
    HWND listBox = CreateControl(parent, "LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, kListBoxId);
    const std::string items[] = {"NAME=Kolvex", "", "SUM=1+1=2", "LONG=" + std::string(300, 'x')};
    for (const std::string& item : items)
        ::SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    return listBox;
}

// The list already sends notifications while it is being filled, before StatusBar is set; Notified
// passes over them because it acts only on clicks.
void CreateControls(HWND window, TTargetState& state)
{
    CreateToolbars(window, state);
    state.Tree = CreateTree(window);
    state.List = CreateList(window);
    state.ListBox = CreateListBox(window);
    state.Swatch = CreateControl(window, "STATIC", 0, kSwatchId);
    state.StatusBar = CreateStatusBar(window);
}

// The status bar comes first: it places itself on WM_SIZE whatever the arguments, and its new
// height decides where the rest ends. With a client area of 700 by 460 and a bar 22 high, `bottom`
// is 438 and `top` 60; the tree is 258 high, the list box starts at 318, the swatch at 398, and
// the list is 520 by 378.
void Layout(const TTargetState& state, int width, int height)
{
    ::SendMessageA(state.StatusBar, WM_SIZE, 0, 0);
    // These are screen coordinates, so only their difference, the height, is used.
    RECT statusBounds{};
    ::GetWindowRect(state.StatusBar, &statusBounds);
    const int bottom = height - (statusBounds.bottom - statusBounds.top);
    for (int i = 0; i < 2; ++i) ::MoveWindow(state.Toolbars[i], 0, i * kToolbarHeight, width, kToolbarHeight, TRUE);
    const int top = 2 * kToolbarHeight;
    ::MoveWindow(state.Tree, 0, top, kTreeWidth, bottom - top - kSwatchHeight - kListBoxHeight, TRUE);
    ::MoveWindow(state.ListBox, 0, bottom - kSwatchHeight - kListBoxHeight, kTreeWidth, kListBoxHeight, TRUE);
    ::MoveWindow(state.Swatch, 0, bottom - kSwatchHeight, kTreeWidth, kSwatchHeight, TRUE);
    ::MoveWindow(state.List, kTreeWidth, top, width - kTreeWidth, bottom - top, TRUE);
}

// What the user did to the list, shown in the status bar.
void Notified(const TTargetState& state, const NMHDR& header)
{
    // The tree sends double-click and right-click codes of its own, which must not be reported as
    // list rows.
    if (header.idFrom != kListId) return;
    if (header.code == LVN_COLUMNCLICK) {
        // The notification header is the first member of the larger structure, and the code
        // checked above tells which structure was sent. iSubItem is the column's index, so a click
        // on the leftmost header shows "clicked column 2".
        const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
        SetPanelText(state.StatusBar, kEventPanel, "clicked column " + std::to_string(click.iSubItem));
    } else if (header.code == NM_DBLCLK || header.code == NM_RCLICK) {
        // iItem is -1 when the click hit no row, and the panel then shows row -1.
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        const char* what = header.code == NM_DBLCLK ? "double-clicked row " : "right-clicked row ";
        SetPanelText(state.StatusBar, kEventPanel, what + std::to_string(click.iItem));
    }
}

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the state pointer main gave to CreateWindowExA. It is stored here and the
    // message still goes on to DefWindowProc, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        const auto& create = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create.lpCreateParams));
    }
    auto* state = reinterpret_cast<TTargetState*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no state is stored
    // yet.
    if (!state) return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: CreateControls(window, *state); return 0;
    case WM_SIZE: Layout(*state, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_NOTIFY: Notified(*state, *reinterpret_cast<const NMHDR*>(lParam)); return 0;
    // The returned brush paints the static control's background, and with no text in it the whole
    // swatch shows the colour. The system does not free this brush, so it must live as long as the
    // window.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == state->Swatch) return reinterpret_cast<LRESULT>(state->SwatchBrush.Get());
        break;
    // Destroying the window leads to WM_DESTROY and the quit message, the same end as when the
    // user closes it.
    case WM_TIMER:
        if (wParam == kQuitTimer) ::DestroyWindow(window);
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTargetClass()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TargetWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour used as a class brush is given as its index plus one, so that index 0 does
    // not read as no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kProgramWindowClass;
    return ::RegisterClassA(&windowClass) != 0;
}

int RunMessageLoop()
{
    MSG message{};
    // GetMessage returns 0 for WM_QUIT and -1 on an error; comparing with 0 ends the loop on both,
    // where a plain truth test would go on after an error.
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int main()
{
    // The bar classes cover the toolbars and the status bar; the list box and the static control
    // are built into the system and need no registration.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    if (!::InitCommonControlsEx(&controls) || !RegisterTargetClass()) return kExitFailure;
    // The window keeps a bare pointer to this object, so it must outlive the window. It does, as
    // main returns only after the message loop ends.
    TTargetState state;
    // The window owns its menu bar and destroys it with itself.
    HWND window = ::CreateWindowExA(0, kProgramWindowClass, "Remote controls target", WS_OVERLAPPEDWINDOW, 40, 40, 720, 520,
                                    nullptr, CreateMenuBar(), ::GetModuleHandleA(nullptr), &state);
    if (!window) return kExitFailure;
    ::SetTimer(window, kQuitTimer, kQuitAfterMs, nullptr);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    return RunMessageLoop();
}
