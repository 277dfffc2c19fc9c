// TListBox: a list of texts with one or many selected items, a horizontal scroll width, and a notice of the user's selection.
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
    void SetItems(const std::vector<std::string>& items);
    // The selected item (with multi-select: the focused one when selected, else the first selected);
    // -1 when none is.
    int ItemIndex() const;
    // Selects that item alone; an index outside the list selects nothing.
    void SetItemIndex(int index);
    std::vector<std::string> SelectedItems() const;
    // The width the list scrolls over horizontally, in pixels.
    void SetScrollWidth(int width);
    int ScrollWidth() const;

    // Called when the user changes the selection.
    std::function<void()> OnClick;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int Count() const;
    bool Selected(int index) const;

    bool multiSelect_;
};
