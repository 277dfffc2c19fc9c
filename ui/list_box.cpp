// TListBox: a "LISTBOX" child control: its items (sorted here when asked), single or extended selection, its top item, its horizontal extent and its mouse notices.
#include "ui/list_box.h"

#include <algorithm>

#include <windowsx.h>

namespace {

// The control itself holds the items, and every read goes back to it by message. Sorting happens
// on this side: the style leaves out LBS_SORT, and SetItems orders the texts before adding them.
// Selection notices come in through Reflected and end in OnClick, while the right button and the
// context menu are caught in ControlMessage.
constexpr DWORD kListStyle = WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

std::string ItemText(HWND list, int index)
{
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    // One character more than the length, as LB_GETTEXT writes the closing null too; the text is
    // then cut to the count really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

// The order of the system's sorted lists: letter case ignored, by the user's locale.
bool SortsBefore(const std::string& left, const std::string& right)
{
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, left.c_str(), -1, right.c_str(), -1) == CSTR_LESS_THAN;
}

} // namespace

TListBox::TListBox(HWND parent, int id, const RECT& bounds, bool multiSelect)
    : TControlWindow(parent, "LISTBOX", kListStyle | (multiSelect ? LBS_EXTENDEDSEL : 0), 0, bounds, id),
      multiSelect_(multiSelect)
{
}

int TListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

// A bad index gives LB_ERR (-1), which the test against 0 counts as not selected.
bool TListBox::Selected(int index) const { return Send(LB_GETSEL, static_cast<WPARAM>(index)) > 0; }

std::vector<std::string> TListBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0, count = Count(); i < count; ++i) items.push_back(ItemText(Handle(), i));
    return items;
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
    std::vector<std::string> shown = items;
    // Stable, so texts differing only in case keep their given order: "b", "A", "a" becomes "A",
    // "a", "b".
    if (sorted_) std::stable_sort(shown.begin(), shown.end(), SortsBefore);
    Send(WM_SETREDRAW, FALSE);
    Send(LB_RESETCONTENT);
    for (const std::string& item : shown) Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListBox::SetSorted(bool sorted)
{
    if (sorted == sorted_) return;
    sorted_ = sorted;
    if (!sorted_) return;
    // The selected item stays selected where sorting puts it.
    const int selected = multiSelect_ ? -1 : ItemIndex();
    const std::string selectedText = selected >= 0 ? ItemText(Handle(), selected) : std::string();
    // Refilling the list drops its selection, hence the text saved above. With multi-select
    // nothing is saved and the selection ends here.
    SetItems(Items());
    if (selected < 0) return;
    const std::vector<std::string> items = Items();
    // Looked up by text, so among duplicates the first one gets the selection.
    const auto found = std::find(items.begin(), items.end(), selectedText);
    if (found != items.end()) SetItemIndex(static_cast<int>(found - items.begin()));
}

int TListBox::ItemIndex() const
{
    if (!multiSelect_) return static_cast<int>(Send(LB_GETCURSEL));
    const int caret = static_cast<int>(Send(LB_GETCARETINDEX));
    // The caret may rest on an item that Ctrl+click has just deselected, so it counts only while
    // selected.
    if (caret >= 0 && Selected(caret)) return caret;
    for (int i = 0, count = Count(); i < count; ++i)
        if (Selected(i)) return i;
    return -1;
}

void TListBox::SetItemIndex(int index)
{
    const bool inside = index >= 0 && index < Count();
    // LB_SETCURSEL works only on single-selection lists and LB_SETSEL only on the others.
    if (!multiSelect_) {
        Send(LB_SETCURSEL, inside ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1));
        return;
    }
    // An index of -1 addresses every item, so the old selection is gone before the new item is
    // selected.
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

int TListBox::WidestItemWidth() const
{
    return MaxTextWidth(Items(), reinterpret_cast<HFONT>(Send(WM_GETFONT)));
}

int TListBox::TopIndex() const
{
    const LRESULT top = Send(LB_GETTOPINDEX);
    return top == LB_ERR ? 0 : static_cast<int>(top);
}

void TListBox::SetTopIndex(int index) { Send(LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index, 0))); }

int TListBox::ItemAt(POINT client) const
{
    RECT inside{};
    ::GetClientRect(Handle(), &inside);
    // LB_ITEMFROMPOINT answers with the nearest item even for a point outside, so such points are
    // turned away first.
    if (!::PtInRect(&inside, client)) return -1;
    const LRESULT hit = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    // The high word says the point lies outside every item (below the last one).
    if (hit == LB_ERR || HIWORD(hit) != 0) return -1;
    const int index = LOWORD(hit);
    // In an empty list no index is below the count of 0, which gives -1.
    return index < Count() ? index : -1;
}

bool TListBox::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        // The system sends LBN_SELCHANGE for the user's changes only, so SetItemIndex does not end
        // up here.
        if (OnClick) OnClick();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

LRESULT TListBox::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONDOWN && OnRightButtonDown) OnRightButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (message == WM_CONTEXTMENU && OnContextMenu) {
        OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Not passed on: the default handling would send the message to the parent as well.
        return 0;
    }
    return TControlWindow::ControlMessage(message, wParam, lParam);
}
