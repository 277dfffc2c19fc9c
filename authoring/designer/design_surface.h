// The design surface's model: a dialog design with stable control ids, where each control stands on the form, the ordered selection, the grid, the locked controls, placing from the palette, delete, front and back, pages and tab order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/dialog_design.h"

// A control's id: stays with the control while it exists, whatever is added, deleted or reordered.
using TControlId = uint32_t;

// A point in the design form's client area.
struct TDesignPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TDesignPoint&) const = default;
};

// Sizes only the window side knows: the design form's client area, and how far a page's client area
// lies inside its tab book (the tab strip above it, the border around it).
struct TSurfaceMetrics {
    int32_t ClientWidth = 0;   // 0: the design's Width
    int32_t ClientHeight = 0;  // 0: the design's Height
    int32_t PageLeft = 4;
    int32_t PageTop = 24;
    int32_t PageRight = 4;
    int32_t PageBottom = 4;
};

// What a left click on the design form did while the palette had a class chosen.
struct TPlaceClick {
    bool Handled = false;  // the click was the placing click: it selects nothing
    std::optional<TControlId> Placed;  // none when every name of the class is taken
};

class TDesignSurface {
public:
    static constexpr int32_t kDefaultGridSize = 8;
    static constexpr int32_t kMaxGridSize = 128;

    // Takes a design as read from a block (or built by hand): a control on a missing tab book or page
    // goes on the form, tab books always stand on the form, a shown page out of range becomes the first,
    // and each parent's tab order is numbered from 0 in its order.
    explicit TDesignSurface(TDialogDesign design = {});

    // --- The design
    const TDialogDesign& Design() const { return design_; }
    // The ids in component order (the order of creation, later ones in front of earlier siblings).
    const std::vector<TControlId>& Ids() const { return ids_; }
    std::optional<size_t> IndexOf(TControlId id) const;
    const TDesignControl* Find(TControlId id) const;
    // A control's fields for the properties dialog; its kind, parent and tab order are the surface's
    // to change. Counts as a change of the design.
    TDesignControl* Edit(TControlId id);
    // The id of the tab book of a control on a page; none for a control on the form.
    std::optional<TControlId> BookOf(TControlId id) const;
    // Whether another control than `except` has `name` (in any letter case).
    bool NameInUse(std::string_view name, std::optional<TControlId> except = std::nullopt) const;

    // The dialog's own fields (its name and caption, the design form's size and place, the centring
    // marks, the kept numbers and lines), as the dialog's properties and moves of the design form change
    // them: `edit` gets the design without its controls, which stay the surface's. Counts as a change.
    void EditHeader(const std::function<void(TDialogDesign&)>& edit);

    // Whether the design changed since it was taken or last saved (moves, sizes, adds, deletes, edits).
    bool Modified() const { return modified_; }
    void MarkSaved() { modified_ = false; }

    // --- Grid and metrics
    int32_t GridSize() const { return gridSize_; }
    void SetGridSize(int32_t size);  // 1 .. kMaxGridSize
    bool SnapsToGrid() const { return snap_; }
    void SetSnapToGrid(bool snap) { snap_ = snap; }
    // The grid line nearest to `value` (halves round up).
    int32_t NearestGridLine(int32_t value) const;
    // `value` on the nearest grid line while snapping is on, else unchanged.
    int32_t Snapped(int32_t value) const { return snap_ ? NearestGridLine(value) : value; }

    const TSurfaceMetrics& Metrics() const { return metrics_; }
    void SetMetrics(const TSurfaceMetrics& metrics) { metrics_ = metrics; }
    // The size the window side measured for what the block does not carry (a label's width and height,
    // an edit's or combo box's height); the carried dimensions are left alone. Not a change of the design.
    void SetShownSize(TControlId id, int32_t width, int32_t height);

    // --- Where things stand
    // A control's rectangle in its parent's client area: its bounds, or the form's client area for a
    // tab book that fills the form.
    TDialogBounds ShownBounds(TControlId id) const;
    // The same in the design form's client area.
    TDialogBounds FormBounds(TControlId id) const;
    // A parent's client area in the design form's client area: the form's, or a page's inside its book.
    TDialogBounds ParentClient(const TDesignParent& parent) const;
    // The topmost control under the point: on a tab book, a control of its shown page, else the book.
    std::optional<TControlId> ControlAt(TDesignPoint point) const;
    // Whether the point lies in the client area of the shown page of the book `book`.
    bool OnShownPage(TControlId book, TDesignPoint point) const;
    // Where a control placed at the point goes: the shown page of the topmost tab book under it, or the
    // form when the topmost control there stands on the form (or the book has no page).
    TDesignParent ParentAt(TDesignPoint point) const;

    // --- Selection: controls in the order they were selected, the first the reference for align and
    // size; or, apart from them, the shown page of one tab book.
    const std::vector<TControlId>& Selection() const { return selection_; }
    bool IsSelected(TControlId id) const;
    // The tab book whose shown page is selected.
    std::optional<TControlId> SelectedPageBook() const { return selectedPage_; }
    void Select(TControlId id);           // alone
    void ToggleSelected(TControlId id);   // adds at the end, or removes
    void SelectAll();                     // every control, in component order
    void SelectPage(TControlId book);     // the book's shown page, alone; ignored without pages
    void ClearSelection();
    // A click without a placing class: on an unselected control it selects that control alone, on a
    // selected one it keeps the selection (so that a drag moves all of it); with Shift it adds or removes
    // the control; on the client area of a shown page it selects the page; on the empty form it clears
    // the selection (with Shift it does nothing there).
    void Click(TDesignPoint point, bool shift);

    // --- Locked controls: they neither move nor size.
    void SetSelectionLocked(bool locked);
    bool IsLocked(TControlId id) const { return locked_.contains(id); }
    // Every selected control is locked (and one is selected).
    bool SelectionLocked() const;
    // Whether a control's bounds may change: not locked, and not a tab book that fills the form.
    bool CanMoveOrSize(TControlId id) const;
    // Sets a control's bounds in its parent's client area, the dimensions its block does not carry
    // kept as shown; nothing for a control that cannot move or size.
    void SetBounds(TControlId id, const TDialogBounds& bounds);

    // --- Palette and placing
    // A palette button: clears the selection, takes the class (none for the arrow) and arms the next
    // click on the form.
    void ChoosePaletteKind(std::optional<TDialogControlKind> kind);
    std::optional<TDialogControlKind> PaletteKind() const { return paletteKind_; }
    bool PlaceArmed() const { return placeArmed_; }
    // A left click on the design form: while a class is chosen, armed and nothing is selected, places
    // a control of the class there and puts the palette back on the arrow; otherwise not handled.
    TPlaceClick PlaceClick(TDesignPoint point);
    // A control of `kind` placed with its top-left at the point (snapped to the grid when snapping), on
    // the page under the point or the form (tab books always on the form), named "ziv", the class name
    // without its first letter and the smallest free number, last in its parent's tab order, selected
    // alone. None for a page or when every name of the class is taken.
    std::optional<TControlId> Place(TDialogControlKind kind, TDesignPoint point);
    // Controls put on the surface, as a paste does: `piece` holds its controls in component order, a
    // control's Parent.TabBook naming the index of its tab book in `piece` (-1: it goes on `target`; tab
    // books go on the form). A name that is taken or no component name becomes a new "ziv" name; a
    // control for which no name is left is dropped, a tab book with its controls. Texts are kept to what
    // a block's line can hold (KeepTextsOnOneLine). Windowed controls follow the target's
    // own in their tab order. The new controls of the top level become the selection; returns their ids.
    std::vector<TControlId> Insert(const std::vector<TDesignControl>& piece, const TDesignParent& target);
    // Where a paste puts its controls: the selected page, else the parent of the first selected control,
    // else the form.
    TDesignParent PasteTarget() const;

    // --- Structure
    // Deletes the selected controls, a tab book with the controls of its pages; with a page selected,
    // that page with its controls.
    void DeleteSelection();
    // The selected controls, last selected first, each put in front of (or behind) its siblings.
    void BringSelectionToFront();
    void SendSelectionToBack();

    // The tab book the page items act on: the book of the selected page, or the first selected control
    // when it is a tab book.
    std::optional<TControlId> PageBook() const;
    // Adds the page "Page" and the book's new number of pages to the page book, and shows it.
    void AddPage();
    // Deletes the shown page of the page book with its controls.
    void DeletePage();
    // Shows the next or previous page of the page book unless the shown one is the last or first.
    void NextPage();
    void PreviousPage();
    void ShowPage(TControlId book, int32_t page);

    // --- Tab order of the windowed controls of one parent
    std::vector<TControlId> TabOrder(const TDesignParent& parent) const;
    // `order` must hold each windowed control of the parent once; false (nothing changed) otherwise.
    bool SetTabOrder(const TDesignParent& parent, const std::vector<TControlId>& order);
    // The parent whose tab order the tab-order dialog shows: the selected page's, the first selected
    // control's parent, or the form.
    TDesignParent TabOrderParent() const;

private:
    TDesignParent ParentOfBook(TControlId book, int32_t page) const;
    // Where the control `index` of a piece goes (see Insert); none when its tab book was left out.
    std::optional<TDesignParent> PieceParent(const std::vector<TDesignControl>& piece, size_t index,
                                             const std::vector<int32_t>& placedAt, const TDesignParent& target) const;
    bool ValidPage(const TDesignParent& parent) const;
    // Rebuilds the controls in the order of `oldIndices` (a control not in it is gone), keeping every
    // parent on its tab book.
    void Reorder(const std::vector<size_t>& oldIndices);
    void Remove(const std::vector<size_t>& indices);
    void MoveSibling(TControlId id, bool toFront);
    void NumberTabOrders();
    void Changed() { modified_ = true; }
    std::optional<TDialogControlKind> KindOf(TControlId id) const;
    TControlId AddControl(TDesignControl control);

    TDialogDesign design_;
    std::vector<TControlId> ids_;  // beside design_.Controls
    TControlId nextId_ = 1;
    std::vector<TControlId> selection_;
    std::optional<TControlId> selectedPage_;
    std::set<TControlId> locked_;
    std::optional<TDialogControlKind> paletteKind_;
    bool placeArmed_ = false;
    int32_t gridSize_ = kDefaultGridSize;
    bool snap_ = true;
    TSurfaceMetrics metrics_;
    bool modified_ = false;
};

// The design form's caption for its selection: "[no selected components]", or the name, class,
// left, top, width and height of the first selected control (or of the selected page).
std::string SelectionCaption(const TDesignSurface& surface);
