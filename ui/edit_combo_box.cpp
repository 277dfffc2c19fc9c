// TEditComboBox: a "COMBOBOX" child control of the drop-down style (an edit with a list).
#include "ui/edit_combo_box.h"

namespace {

// The height of the dropped list below the box: room for about eight items.
constexpr int kDroppedListHeight = 8 * 16;

RECT WithDroppedList(const RECT& bounds) { return {bounds.left, bounds.top, bounds.right, bounds.top + 24 + kDroppedListHeight}; }

std::string ItemText(HWND combo, int index)
{
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

} // namespace

TEditComboBox::TEditComboBox(HWND parent, int id, const RECT& bounds, HFONT font)
    : TControlWindow(parent, "COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
                     WithDroppedList(bounds), id)
{
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

std::vector<std::string> TEditComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0, count = static_cast<int>(Send(CB_GETCOUNT)); i < count; ++i) items.push_back(ItemText(Handle(), i));
    return items;
}

void TEditComboBox::SetItems(const std::vector<std::string>& items)
{
    const std::string text = Text();
    Send(CB_RESETCONTENT);
    for (const std::string& item : items) AddItem(item);
    SetText(text);
}

int TEditComboBox::IndexOf(const std::string& text) const
{
    for (int i = 0, count = static_cast<int>(Send(CB_GETCOUNT)); i < count; ++i)
        if (ItemText(Handle(), i) == text) return i;
    return -1;
}

void TEditComboBox::InsertItem(int index, const std::string& text)
{
    Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void TEditComboBox::AddItem(const std::string& text) { Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }

void TEditComboBox::SelectItem(int index)
{
    Send(CB_SETCURSEL, static_cast<WPARAM>(index));
    SelectText();
}

void TEditComboBox::SelectText() { Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }
