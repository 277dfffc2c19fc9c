// TListBox: a list of texts with one or many selected items, kept sorted when asked, a top item and a horizontal scroll width, and notices of the user's selection, right-button press and context menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control_window.h"

class TListBox : public TControlWindow {
public:
    // `multiSelect`: the user selects several items (Shift and Ctrl extend the selection).
    TListBox(HWND parent, int id, const RECT& bounds, bool multiSelect);
    ~TListBox() override { DestroyControl(); }

    bool MultiSelect() const { return multiSelect_; }
    std::vector<std::string> Items() const;
    // Replaces the items in one update (sorted while sorting is on).
    void SetItems(const std::vector<std::string>& items);
    // Sorting on sorts the items held (letter case ignored, as the system's sorted lists do) and every
    // later SetItems; off keeps the items in the order they are.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    // The selected item (with multi-select: the focused one when selected, else the first selected);
    // -1 when none is.
    int ItemIndex() const;
    // Selects that item alone; an index outside the list selects nothing.
    void SetItemIndex(int index);
    std::vector<std::string> SelectedItems() const;
    // The width the list scrolls over horizontally, in pixels.
    void SetScrollWidth(int width);
    int ScrollWidth() const;
    // The widest item's width in the list's font, as the scroll width that shows every item whole.
    int WidestItemWidth() const;
    // The index of the item at the list's top (0 when empty), and the list scrolled to put one there.
    int TopIndex() const;
    void SetTopIndex(int index);
    // The item at a point of the client area; -1 below the last item or outside the list.
    int ItemAt(POINT client) const;

    // Called when the user changes the selection.
    std::function<void()> OnClick;
    // Called when the right button goes down in the list (the point in client coordinates), before
    // the context menu's notice.
    std::function<void(POINT client)> OnRightButtonDown;
    // Called when the list's context menu is asked for (the point on the screen; -1, -1 from the
    // keyboard). Unset: the parent is asked, as the system does.
    std::function<void(POINT screen)> OnContextMenu;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int Count() const;
    bool Selected(int index) const;

    bool multiSelect_;
    bool sorted_ = false;
};
