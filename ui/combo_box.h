// TComboBox: a drop-down list that cannot be typed into: its items, the selected one, whether the list is down, and a notice of the user's choice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control_window.h"

class TComboBox : public TControlWindow {
public:
    // `bounds` gives the closed box; the list drops below it.
    TComboBox(HWND parent, int id, const RECT& bounds);
    ~TComboBox() override { DestroyControl(); }

    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    // -1 when no item is selected; an index outside the list selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool DroppedDown() const;
    // Keeps the closed box at the top of `bounds`, with room for the dropped list below it.
    void SetBoxBounds(const RECT& bounds);

    // Called when the user picks an item.
    std::function<void()> OnChange;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
