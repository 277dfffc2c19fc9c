// Reading and working the controls of another process as a user would: its list view, tree view, menu bar, toolbars, status bar, list box, rich edit and script memo, and clicks and keys on any control.
//
// The common controls answer their messages with structures in the caller's memory, which another
// process cannot reach; these functions place the structures in the target's memory and read the
// answers back from there. The structures have the kit's own width, so a 64-bit kit reads 64-bit
// programs and a 32-bit kit 32-bit ones (the tests run both sides on 64 bits).
// Reading functions throw std::runtime_error when the target cannot be read (its process cannot be
// opened, a message gets no answer in time, its memory cannot be read or written).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

// The `nth` (from 0) descendant of `parent`, at any depth, of the window class `className` (case
// ignored), in the order the system lists them; null when there is none.
HWND FindChildOfClass(HWND parent, const char* className, int nth = 0);
// The first descendant of `parent`, at any depth, with the control id `id`; null when there is none.
HWND FindChildWithId(HWND parent, int id);

// Brings the top-level window of `window` (itself, or the window a control is in) to the foreground
// and lets it paint; false when it is not in the foreground within two seconds.
bool BringToForeground(HWND window);

// ---- Any control, by real input ----

// A left click on the middle of the control (its window brought to the foreground first); false when
// the place is covered or the input cannot be sent.
bool ClickRemoteControl(HWND control);
// The left button pressed at `from` and let go at `to` (client points of `control`), the mouse moving
// between (the control's window brought to the foreground first); false when `from` is covered or the
// input cannot be sent. The caller waits for what the drag does.
bool DragRemoteControl(HWND control, POINT from, POINT to);
// Keys pressed in order and released in reverse while `window`'s top-level window is in the
// foreground (a chord such as Ctrl+N); the keys go to the control that has the focus there. The
// caller waits for what they do.
bool PressRemoteKeys(HWND window, const std::vector<WORD>& virtualKeys);
// The control clicked for the focus, then the text typed into it as key presses of the keyboard
// layout (Shift where a character needs it; "\n" is Enter; a character without a key is typed as a
// Unicode character of code page 1252). Returns once the control's text has grown by the text's
// length, each "\n" counted as the CR LF it becomes in a multi-line edit or a script memo; false when
// it has not within ten seconds (keys the control refused, a lost focus).
bool TypeIntoRemoteControl(HWND control, const std::string& text);

// ---- List view ----

// The list view's way of showing its items (the values of LVM_GETVIEW).
enum class TListView { Icon = 0, Report = 1, SmallIcon = 2, List = 3, Tile = 4 };

struct TRemoteColumn {
    std::string Caption;
    int Width = 0;
    int Index = 0;  // the column's index (its cells' sub-item), whatever its display position
};

struct TRemoteList {
    std::vector<TRemoteColumn> Columns;           // in display order, left to right
    std::vector<std::vector<std::string>> Rows;   // Rows[row][column index]
    std::vector<int> Selected;                    // the selected rows, in ascending order
    TListView View = TListView::Report;
    bool GridLines = false;
    bool FullRowSelect = false;

    // The column captions in display order.
    std::vector<std::string> Captions() const;
    // The cells of `row` in the columns' display order.
    std::vector<std::string> DisplayedCells(size_t row) const;
};

// Everything the list view `list` of another process shows. A list without columns (icon or list
// view of item texts only) gives one cell per row, the item's text.
TRemoteList ReadRemoteList(HWND list);

// Some rows of a long list, read as ReadRemoteList reads them: the columns, the count of rows, the
// cells of `rows` alone (Rows[i] holds those of rows[i], by column index) and every selected row.
struct TRemoteRows {
    std::vector<TRemoteColumn> Columns;
    int Count = 0;
    std::vector<std::vector<std::string>> Rows;
    std::vector<int> Selected;
};
TRemoteRows ReadRemoteRows(HWND list, const std::vector<int>& rows);

// Selects exactly `rows` (every other row is deselected); false when the list did not take it.
bool SelectRemoteRows(HWND list, const std::vector<int>& rows);

// Real mouse input, as a user gives it: the target's window is brought to the foreground first, the
// cursor is moved onto the place and the buttons are pressed there. False when the place cannot be
// found or the input cannot be sent.
// A left click on the header item shown at `displayPosition` (from 0, left to right).
bool ClickRemoteColumnHeader(HWND list, int displayPosition);
// A right click, or a double click, on the text of `row` (scrolled into view first).
bool RightClickRemoteRow(HWND list, int row);
bool DoubleClickRemoteRow(HWND list, int row);

// ---- Tree view ----

struct TRemoteNode {
    std::string Text;
    int Depth = 0;  // 0 for a root
    bool Selected = false;
    bool Expanded = false;
};

// Every node of the tree view `tree` of another process, top-down (a node before its children, the
// children of collapsed nodes included).
std::vector<TRemoteNode> ReadRemoteTree(HWND tree);
// A left click on the text of node `index` (top-down as ReadRemoteTree counts them); false when the
// node is not there or not shown (its parent collapsed, scrolled away).
bool ClickRemoteTreeNode(HWND tree, int index);

// ---- Menu bar ----

struct TRemoteMenuItem {
    std::string Caption;  // as the program set it: "&" access-key marks and a "\t" before the shortcut kept
    UINT Id = 0;
    bool Enabled = true;  // the item can be chosen (never a separator)
    bool Checked = false;
    bool Separator = false;
    bool Submenu = false;
};

struct TRemoteMenu {
    std::string Caption;
    bool Enabled = true;
    std::vector<TRemoteMenuItem> Items;
};

// The menus of `window`'s menu bar, left to right, each with its items (the items of a submenu within
// a menu are not read); empty when it has none. Menus belong to the process that made them, and under
// Wine no other process can read their items: the window's own thread reads them, in a hook set into
// it from the kit's library kolvex_kit_hook.dll (which must be beside the kit's program) for the one
// message that asks.
std::vector<TRemoteMenu> ReadMenuBar(HWND window);
// The item of `bar`'s menu `menu` whose caption reads `caption` before its shortcut (both with their
// "&" marks, as "&Debug" and "Sto&p Debug"); null when there is none.
const TRemoteMenuItem* FindMenuItem(const std::vector<TRemoteMenu>& bar, std::string_view menu, std::string_view caption);

// ---- Tab control ----

// The captions of the tab control `tabs` of another process, left to right.
std::vector<std::string> ReadRemoteTabs(HWND tabs);

// ---- Toolbar and status bar ----

struct TRemoteButton {
    std::string Text;
    int CommandId = 0;
    bool Enabled = false;
    bool Checked = false;
    bool Separator = false;
    bool Hidden = false;
};

// The buttons of the toolbar `toolbar` of another process, left to right, separators included.
std::vector<TRemoteButton> ReadRemoteToolbar(HWND toolbar);

// A left click on the shown button at `index` of the toolbar of another process.
bool ClickRemoteToolbarButton(HWND toolbar, int index);

// The texts of the status bar's panels, left to right.
std::vector<std::string> ReadRemoteStatusBar(HWND statusBar);

// ---- List box ----

// The items of the list box `list` of another process, top to bottom, as it holds them (sorted
// while it sorts). Read by the list's own thread, as the menu bar is (the kit's hook library).
std::vector<std::string> ReadRemoteListBox(HWND list);

// ---- Rich edit ----

// For each character of the rich edit `rich` of another process, whether it is drawn in bold. The
// control's selection is moved to read them and emptied after.
std::vector<bool> ReadRemoteRichBold(HWND rich);

// ---- Script memo (the Scintilla control of the script editor and the properties dialog) ----

// The memo's whole text, in bytes as it holds them (any length).
std::string ReadRemoteMemoText(HWND memo);
// Replaces the memo's whole text as one change (its undo brings the old text back).
void SetRemoteMemoText(HWND memo, std::string_view text);
// The line (from 0) the memo's caret is on.
int RemoteMemoCaretLine(HWND memo);
// The lines (from 0, top-down) that carry the marker numbered `marker` (0 to 31) in the memo's gutter.
std::vector<int> RemoteMemoMarkedLines(HWND memo, int marker);
// The memo takes no typing (its text changes only by the program).
bool RemoteMemoReadOnly(HWND memo);
