// TEditComboBox: a "COMBOBOX" child control of the drop-down style (an edit with a list).
#include "ui/edit_combo_box.h"

#include <algorithm>

#include "ui/combo_box_items.h"

// Creates a drop-down combo box whose list and typed text are held by the system control. The
// methods send it combo messages, and Items() and IndexOf() read the entries back as copies, so
// there is no second list to keep in step.
TEditComboBox::TEditComboBox(HWND parent, int id, const RECT& bounds, HFONT font)
    : TControlWindow(parent, "COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
                     WithDroppedList(bounds), id)
{
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetVisible(true);
}

std::vector<std::string> TEditComboBox::Items() const { return ComboItemTexts(Handle()); }

void TEditComboBox::SetItems(const std::vector<std::string>& items)
{
    // CB_RESETCONTENT clears the edit's text along with the list, so the typed text is saved first
    // and put back after refilling.
    const std::string text = Text();
    Send(CB_RESETCONTENT);
    for (const std::string& item : items) AddItem(item);
    SetText(text);
}

int TEditComboBox::IndexOf(const std::string& text) const
{
    const std::vector<std::string> items = Items();
    const auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void TEditComboBox::InsertItem(int index, const std::string& text)
{
    // Index 0 puts the item at the top, and -1 appends it.
    Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void TEditComboBox::AddItem(const std::string& text) { Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }

void TEditComboBox::SelectItem(int index)
{
    Send(CB_SETCURSEL, static_cast<WPARAM>(index));
    SelectText();
}

// The low word is the start and the high word the end; -1 there means up to the end of the text.
void TEditComboBox::SelectText() { Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }
