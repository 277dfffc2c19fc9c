// TListView: a list view in report or list view whose columns are known by tags that follow them when dragged, with rows of cells by tag, selection, sorting, events and a drag of rows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/common_controls.h"
#include "ui/handles.h"

enum class TListViewStyle { Report, List };
enum class TMouseButton { Left, Right, Middle };

// The keys held with a mouse button.
struct TModifierKeys {
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

class TListView : public TCommonControl {
public:
    // A report view, single selection, captions not editable, selection shown without the focus.
    TListView(HWND parent, int id, const RECT& bounds);
    ~TListView() override;

    // --- Look ---
    void SetViewStyle(TListViewStyle style);
    TListViewStyle ViewStyle() const;
    void SetRowSelect(bool wholeRow);
    void SetMultiSelect(bool multiple);
    void SetGridLines(bool shown);
    // Lets the user drag column headers to other places (the header shows the column while it moves).
    void SetHeaderDragDrop(bool allowed);
    // The lists stay the caller's: they must live as long as the control shows them (null for none).
    void SetSmallImages(HIMAGELIST images);
    void SetLargeImages(HIMAGELIST images);
    // The control keeps the font until another replaces it.
    void SetFont(TFontHandle font);
    void SetTextColor(COLORREF color);

    // --- Columns: a tag is a column's identity; a position is its place in display order ---
    void AddColumn(const std::string& caption, int width, int tag);
    int ColumnCount() const;
    int TagAtPosition(int position) const;
    std::optional<int> PositionOfTag(int tag) const;
    // Moves the column to `position` (clamped to the last); OnColumnsReordered is not fired.
    void MoveTagToPosition(int tag, int position);
    int WidthAtPosition(int position) const;
    void SetWidthAtPosition(int position, int width);

    // --- Rows ---
    // Redrawing stops at the first BeginUpdate and comes back at the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    // Appends a row; `cellsByTag[t]` is the text of the column tagged t (missing cells are empty).
    // Returns the new row's index.
    int AddRow(const std::vector<std::string>& cellsByTag, int image, LPARAM data);
    int RowCount() const;
    std::string Cell(int row, int tag) const;
    void SetCell(int row, int tag, const std::string& text);
    LPARAM RowData(int row) const;
    int RowImage(int row) const;
    void RemoveRow(int row);
    // The first row whose tag 0 cell is exactly `caption`.
    std::optional<int> FindRowByCaption(const std::string& caption) const;

    // --- Selection ---
    int SelectedCount() const;
    std::vector<int> SelectedRows() const;  // ascending
    std::optional<int> FirstSelected() const;
    void Select(int row, bool selected);
    // Selects `row` alone and gives it the focus mark.
    void SelectOnly(int row);
    // Does nothing while only one row may be selected.
    void SelectAll();
    void EnsureVisible(int row);

    // Orders the rows by `compare` of their data (negative: the first row comes before the second).
    void Sort(const std::function<int(LPARAM first, LPARAM second)>& compare);

    // Captures the mouse until the left button is released, showing the drag cursor, and calls `onDrop`
    // with the release point in screen coordinates. Escape, another button or a lost capture cancel the
    // drag without a call. Returns whether the rows were dropped.
    bool TrackDrag(const std::function<void(POINT screen)>& onDrop);

    // The parent's WM_NOTIFY hands every notification here; true when it was this control's, with the
    // message's result in `result`.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

    // --- Events ---
    // Once per change of the selection, after the messages of that change have run (a click that moves
    // the selection is one call).
    std::function<void()> OnSelectionChanged;
    std::function<void(int tag)> OnColumnClick;
    // After the user dragged a column to another place, once the new order is in place.
    std::function<void()> OnColumnsReordered;
    std::function<void()> OnDoubleClick;
    // Every key pressed in the control, Enter included.
    std::function<void(UINT virtualKey)> OnKeyDown;
    std::function<void(TMouseButton button, POINT client, TModifierKeys keys)> OnMouseDown;
    std::function<void(TMouseButton button, POINT client, TModifierKeys keys)> OnMouseUp;
    std::function<void(POINT client)> OnRightClick;
    // The user started dragging rows (past the system's drag distance); the owner may call TrackDrag.
    std::function<void()> OnBeginDrag;

protected:
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<int> ColumnOrder() const;
    int ColumnOfTag(int tag) const;
    void SetExtendedStyle(DWORD style, bool on);
    void SetStyle(DWORD style, bool on);
    void SetRowState(int row, UINT state, UINT mask);
    LRESULT MouseButton(TMouseButton button, bool down, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HeaderNotify(const NMHDR& header, UINT message, WPARAM wParam, LPARAM lParam);
    void NoteItemChanged(const NMLISTVIEW& change);

    std::vector<int> tagsByColumn_;  // a column's index (fixed once added) to its tag
    std::vector<int> orderAtDragStart_;
    int updateDepth_ = 0;
    bool selectionChangePosted_ = false;
    bool buttonUpSeen_ = false;
    TFontHandle font_;
    TCursorHandle dragCursor_;
};

// Holds the list's redrawing off for one scope.
class TListUpdate {
public:
    explicit TListUpdate(TListView& list) : list_(list) { list_.BeginUpdate(); }
    ~TListUpdate() { list_.EndUpdate(); }
    TListUpdate(const TListUpdate&) = delete;
    TListUpdate& operator=(const TListUpdate&) = delete;

private:
    TListView& list_;
};
