// TListBox: a "LISTBOX" child control: its items, single or extended selection, and its horizontal extent.
#include "ui/list_box.h"

namespace {

constexpr DWORD kListStyle = WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

std::string ItemText(HWND list, int index)
{
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

} // namespace

TListBox::TListBox(HWND parent, int id, const RECT& bounds, bool multiSelect)
    : TControlWindow(parent, "LISTBOX", kListStyle | (multiSelect ? LBS_EXTENDEDSEL : 0), 0, bounds, id),
      multiSelect_(multiSelect)
{
}

int TListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

bool TListBox::Selected(int index) const { return Send(LB_GETSEL, static_cast<WPARAM>(index)) > 0; }

std::vector<std::string> TListBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0, count = Count(); i < count; ++i) items.push_back(ItemText(Handle(), i));
    return items;
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
    Send(WM_SETREDRAW, FALSE);
    Send(LB_RESETCONTENT);
    for (const std::string& item : items) Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TListBox::ItemIndex() const
{
    if (!multiSelect_) return static_cast<int>(Send(LB_GETCURSEL));
    const int caret = static_cast<int>(Send(LB_GETCARETINDEX));
    if (caret >= 0 && Selected(caret)) return caret;
    for (int i = 0, count = Count(); i < count; ++i)
        if (Selected(i)) return i;
    return -1;
}

void TListBox::SetItemIndex(int index)
{
    const bool inside = index >= 0 && index < Count();
    if (!multiSelect_) {
        Send(LB_SETCURSEL, inside ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1));
        return;
    }
    Send(LB_SETSEL, FALSE, -1);
    if (!inside) return;
    Send(LB_SETSEL, TRUE, index);
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
}

std::vector<std::string> TListBox::SelectedItems() const
{
    std::vector<std::string> selected;
    for (int i = 0, count = Count(); i < count; ++i)
        if (Selected(i)) selected.push_back(ItemText(Handle(), i));
    return selected;
}

void TListBox::SetScrollWidth(int width) { Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width < 0 ? 0 : width)); }

int TListBox::ScrollWidth() const { return static_cast<int>(Send(LB_GETHORIZONTALEXTENT)); }

bool TListBox::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        if (OnClick) OnClick();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
