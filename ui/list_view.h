// TListView: a list view in report or list view whose columns are known by tags that follow them when dragged, whose rows its owner holds and hands over when they show, with selection, events and a drag of rows.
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

// The rows a list shows, held by its owner: the list asks for a row's cells and picture only when it
// paints the row or is read (by this program or another), and keeps none of them.
class TListRows {
public:
    virtual ~TListRows() = default;
    // The text of the row's cell in the column of `tag`.
    virtual std::string CellText(size_t row, int tag) const = 0;
    // The row's picture: its index in the list's image lists.
    virtual int RowImage(size_t row) const = 0;
};

// The keys held with a mouse button.
struct TModifierKeys {
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

class TListView : public TCommonControl {
public:
    // A report view, single selection, captions not editable, selection shown without the focus. It shows
    // no rows until it is given its rows and their count.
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

    // --- Rows: the owner's, by their place in the list ---
    // Redrawing stops at the first BeginUpdate and comes back at the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // The rows must live as long as the list shows them (null for none).
    void SetRows(const TListRows* rows);
    // The owner's rows are new: the list shows `count` of them, none selected or focused; no event fires
    // for the selection that went with the old rows.
    void ShowRows(int count);
    // The owner put its rows in another order: the row that stood at place p stands at `placeOf[p]` now.
    // The selection, the focus and the place of the selection mark move with their rows, without an event.
    void ReorderRows(const std::vector<int>& placeOf);
    // The owner changed the texts or the picture of a row.
    void RedrawRow(int row);
    // The owner took away the row at `row`: the rows after it move up with their selection.
    void RemoveRow(int row);
    int RowCount() const;
    // The text the list shows in the row's column of `tag`, as the list hands it out.
    std::string Cell(int row, int tag) const;

    // --- Selection ---
    int SelectedCount() const;
    std::vector<int> SelectedRows() const;  // ascending
    std::optional<int> FirstSelected() const;
    std::optional<int> FocusedRow() const;
    void Select(int row, bool selected);
    // Selects `row` alone and gives it the focus mark.
    void SelectOnly(int row);
    // Does nothing while only one row may be selected.
    void SelectAll();
    void EnsureVisible(int row);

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
    void NoteSelectionChange(UINT oldState, UINT newState);
    template <typename Item>
    void HandOutItem(Item& item) const;
    int FindRow(const std::string& text, UINT flags, int start) const;
    std::string CellOfColumn(size_t row, size_t column) const;

    std::vector<int> tagsByColumn_;  // a column's index (fixed once added) to its tag
    std::vector<int> orderAtDragStart_;
    const TListRows* rows_ = nullptr;
    int updateDepth_ = 0;
    // While set, the selection's changes are the list's own doing and tell nothing.
    bool quiet_ = false;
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
