// TComboBox: a "COMBOBOX" child control of the drop-down list style.
#include "ui/combo_box.h"

#include "ui/combo_box_items.h"

// Wraps a drop-down list whose items and selection live in the control, so the methods read and
// change them by message. A user's choice arrives as the parent's reflected WM_COMMAND and reaches
// OnChange through Reflected.
TComboBox::TComboBox(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, "COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, WithDroppedList(bounds), id)
{
}

std::vector<std::string> TComboBox::Items() const { return ComboItemTexts(Handle()); }

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    // Emptying the list also drops the selection, so ItemIndex gives -1 until one is set again.
    Send(CB_RESETCONTENT);
    for (const std::string& item : items) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int TComboBox::ItemIndex() const { return static_cast<int>(Send(CB_GETCURSEL)); }

void TComboBox::SetItemIndex(int index)
{
    const bool inside = index >= 0 && index < static_cast<int>(Send(CB_GETCOUNT));
    Send(CB_SETCURSEL, inside ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1));
}

bool TComboBox::DroppedDown() const { return Send(CB_GETDROPPEDSTATE) != FALSE; }

void TComboBox::SetBoxBounds(const RECT& bounds) { SetBounds(WithDroppedList(bounds)); }

bool TComboBox::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        if (OnChange) OnChange();
        // False lets the parent see the choice too.
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
