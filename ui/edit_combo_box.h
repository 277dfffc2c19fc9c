// TEditComboBox: a combo box whose text can be typed or picked from its list (a history): the text, the items, an item put at the top.
#pragma once

#include <string>
#include <vector>

#include "ui/control_window.h"

class TEditComboBox : public TControlWindow {
public:
    // Visible at once, as the controls of a dialog form. `bounds` gives the closed box; the list drops below
    // it. The font is the parent's dialog font.
    TEditComboBox(HWND parent, int id, const RECT& bounds, HFONT font);
    ~TEditComboBox() override { DestroyControl(); }

    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    // The index of the item equal to `text` (letter case counting), or -1.
    int IndexOf(const std::string& text) const;
    void InsertItem(int index, const std::string& text);
    void AddItem(const std::string& text);
    // The edit's text becomes the item's, all of it selected.
    void SelectItem(int index);
    // Selects all of the edit's text.
    void SelectText();
};
