// TListView: the list view's messages for columns by tag, the owner's rows handed out on request, selection, the notifications turned into events, and the drag loop of rows.
#include "ui/list_view.h"
#include "ui/wide_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <windowsx.h>

namespace {

// Posted by the control to itself, so that an event fires once the messages that caused it are done.
constexpr UINT kSelectionChangedMessage = WM_APP + 1;
constexpr UINT kColumnsReorderedMessage = WM_APP + 2;

// Past this many, the rows' selection goes at once (a pass over every row) rather than row by row.
constexpr size_t kRowsDeselectedOneByOne = 64;

// Owner data: the control keeps no row of its own, only the count and the selection's ranges, so that
// a refill costs the same for ten rows as for ten thousand.
constexpr DWORD kListStyle =
    WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDATA;

// The drag cursor: an arrow over a page. 'X' is black, '.' white, anything else transparent.
constexpr int kCursorSize = 32;
constexpr std::array<std::string_view, 22> kDragCursorArt = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X  XXXXXXXXX",
    "      XX   X.......X",
    "           X.XXXXX.X",
    "           X.......X",
    "           X.XXXXX.X",
    "           X.......X",
    "           XXXXXXXXX",
};

TCursorHandle CreateDragCursor()
{
    constexpr int rowBytes = kCursorSize / 8;
    std::array<BYTE, rowBytes * kCursorSize> andPlane{};
    std::array<BYTE, rowBytes * kCursorSize> xorPlane{};
    andPlane.fill(0xFF);
    for (size_t y = 0; y < kDragCursorArt.size(); ++y) {
        for (size_t x = 0; x < kDragCursorArt[y].size(); ++x) {
            const char pixel = kDragCursorArt[y][x];
            if (pixel != 'X' && pixel != '.') continue;
            const size_t byte = y * rowBytes + x / 8;
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            andPlane[byte] = static_cast<BYTE>(andPlane[byte] & ~bit);
            if (pixel == '.') xorPlane[byte] = static_cast<BYTE>(xorPlane[byte] | bit);
        }
    }
    return TCursorHandle(::CreateCursor(::GetModuleHandleA(nullptr), 0, 0, kCursorSize, kCursorSize,
                                        andPlane.data(), xorPlane.data()));
}

TModifierKeys ModifiersOf(WPARAM mouseKeys)
{
    return {(mouseKeys & MK_SHIFT) != 0, (mouseKeys & MK_CONTROL) != 0, ::GetKeyState(VK_MENU) < 0};
}

TModifierKeys ModifiersNow()
{
    return {::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0};
}

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

int VirtualKeyOf(TMouseButton button)
{
    switch (button) {
    case TMouseButton::Left: return VK_LBUTTON;
    case TMouseButton::Right: return VK_RBUTTON;
    case TMouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

// Copies as much of `text` as the buffer holds, always ending it.
void CopyInto(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0) return;
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.data(), length, buffer);
    buffer[length] = '\0';
}

void CopyInto(const std::string& text, wchar_t* buffer, int size) { CopyWideInto(text, buffer, size); }

// The caption's text as the control's type-ahead and its finds compare it: letter case aside.
bool CaptionMatches(const std::string& caption, const std::string& text, bool partial)
{
    if (partial ? caption.size() < text.size() : caption.size() != text.size()) return false;
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, caption.data(), static_cast<int>(text.size()),
                            text.data(), static_cast<int>(text.size())) == CSTR_EQUAL;
}

// Runs the drag's messages until the left button comes up (the point, in screen coordinates) or the drag
// is cancelled (nothing). Mouse moves are not handed to the control, so that it does not track them.
std::optional<POINT> RunDragLoop(HWND control, HCURSOR cursor)
{
    MSG message{};
    while (::GetCapture() == control) {
        const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
        if (got <= 0) return std::nullopt;
        switch (message.message) {
        case WM_LBUTTONUP: {
            POINT point = PointOf(message.lParam);
            ::ClientToScreen(message.hwnd, &point);
            return point;
        }
        case WM_MOUSEMOVE:
            ::SetCursor(cursor);
            continue;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return std::nullopt;
        case WM_KEYDOWN:
            if (message.wParam == VK_ESCAPE) return std::nullopt;
            continue;
        default:
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    return std::nullopt;
}

} // namespace

TListView::TListView(HWND parent, int id, const RECT& bounds)
    : TCommonControl(parent, WC_LISTVIEWA, kListStyle, WS_EX_CLIENTEDGE, bounds, id)
{
}

TListView::~TListView() { DestroyControl(); }

// --- Look ---

void TListView::SetViewStyle(TListViewStyle style)
{
    Send(LVM_SETVIEW, style == TListViewStyle::Report ? LV_VIEW_DETAILS : LV_VIEW_LIST);
}

TListViewStyle TListView::ViewStyle() const
{
    return Send(LVM_GETVIEW) == LV_VIEW_LIST ? TListViewStyle::List : TListViewStyle::Report;
}

void TListView::SetRowSelect(bool wholeRow) { SetExtendedStyle(LVS_EX_FULLROWSELECT, wholeRow); }

void TListView::SetMultiSelect(bool multiple) { SetStyle(LVS_SINGLESEL, !multiple); }

void TListView::SetGridLines(bool shown) { SetExtendedStyle(LVS_EX_GRIDLINES, shown); }

void TListView::SetHeaderDragDrop(bool allowed)
{
    SetExtendedStyle(LVS_EX_HEADERDRAGDROP, allowed);
    HWND header = ListView_GetHeader(Handle());
    const LONG_PTR style = ::GetWindowLongPtrA(header, GWL_STYLE);
    ::SetWindowLongPtrA(header, GWL_STYLE, allowed ? style | HDS_FULLDRAG : style & ~LONG_PTR{HDS_FULLDRAG});
}

void TListView::SetSmallImages(HIMAGELIST images)
{
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
}

void TListView::SetLargeImages(HIMAGELIST images)
{
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

void TListView::SetFont(TFontHandle font)
{
    // The new font is in place before the old one goes.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    font_ = std::move(font);
}

void TListView::SetTextColor(COLORREF color)
{
    Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::SetExtendedStyle(DWORD style, bool on)
{
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, on ? style : 0);
}

void TListView::SetStyle(DWORD style, bool on)
{
    const LONG_PTR current = ::GetWindowLongPtrA(Handle(), GWL_STYLE);
    ::SetWindowLongPtrA(Handle(), GWL_STYLE, on ? current | LONG_PTR(style) : current & ~LONG_PTR(style));
}

// --- Columns ---

void TListView::AddColumn(const std::string& caption, int width, int tag)
{
    if (std::ranges::find(tagsByColumn_, tag) != tagsByColumn_.end())
        throw std::invalid_argument("a list column of tag " + std::to_string(tag) + " exists already");
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = width;
    column.pszText = const_cast<char*>(caption.c_str());
    column.iSubItem = static_cast<int>(tagsByColumn_.size());
    if (Send(LVM_INSERTCOLUMNA, tagsByColumn_.size(), reinterpret_cast<LPARAM>(&column)) < 0)
        throw std::runtime_error("the list view refused the column " + caption);
    tagsByColumn_.push_back(tag);
}

int TListView::ColumnCount() const { return static_cast<int>(tagsByColumn_.size()); }

std::vector<int> TListView::ColumnOrder() const
{
    std::vector<int> order(tagsByColumn_.size());
    if (!order.empty()) Send(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

int TListView::ColumnOfTag(int tag) const
{
    const auto found = std::ranges::find(tagsByColumn_, tag);
    if (found == tagsByColumn_.end()) throw std::out_of_range("no list column of tag " + std::to_string(tag));
    return static_cast<int>(found - tagsByColumn_.begin());
}

int TListView::TagAtPosition(int position) const
{
    return tagsByColumn_.at(static_cast<size_t>(ColumnOrder().at(static_cast<size_t>(position))));
}

std::optional<int> TListView::PositionOfTag(int tag) const
{
    const std::vector<int> order = ColumnOrder();
    for (size_t position = 0; position < order.size(); ++position)
        if (tagsByColumn_[static_cast<size_t>(order[position])] == tag) return static_cast<int>(position);
    return std::nullopt;
}

void TListView::MoveTagToPosition(int tag, int position)
{
    const int column = ColumnOfTag(tag);
    std::vector<int> order = ColumnOrder();
    std::erase(order, column);
    const int at = std::clamp(position, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + at, column);
    Send(LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TListView::WidthAtPosition(int position) const
{
    return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, ColumnOrder().at(static_cast<size_t>(position))));
}

void TListView::SetWidthAtPosition(int position, int width)
{
    Send(LVM_SETCOLUMNWIDTH, ColumnOrder().at(static_cast<size_t>(position)), MAKELPARAM(width, 0));
}

// --- Rows ---

void TListView::BeginUpdate()
{
    if (updateDepth_++ == 0) Send(WM_SETREDRAW, FALSE);
}

void TListView::EndUpdate()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::SetRows(const TListRows* rows)
{
    rows_ = rows;
    ShowRows(0);
}

void TListView::ShowRows(int count)
{
    quiet_ = true;
    // A few selected rows are deselected one by one: the deselection of all goes through every row.
    const std::vector<int> selected = SelectedRows();
    if (selected.size() > kRowsDeselectedOneByOne)
        SetRowState(-1, 0, LVIS_SELECTED);
    else
        for (const int row : selected) SetRowState(row, 0, LVIS_SELECTED);
    if (const std::optional<int> focused = FocusedRow()) SetRowState(*focused, 0, LVIS_FOCUSED);
    // A new count lays the scroll bars and the header out again, which costs more than all the rest: the
    // same count leaves them be.
    if (count != RowCount()) Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(std::max(count, 0)), LVSICF_NOSCROLL);
    Send(LVM_SETSELECTIONMARK, 0, -1);
    quiet_ = false;
    // New rows show from the top.
    if (count > 0 && Send(LVM_GETTOPINDEX) > 0) EnsureVisible(0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::ReorderRows(const std::vector<int>& placeOf)
{
    const auto moved = [&](int row) {
        return row >= 0 && static_cast<size_t>(row) < placeOf.size() ? placeOf[static_cast<size_t>(row)] : -1;
    };
    const std::vector<int> selected = SelectedRows();
    const int focused = moved(FocusedRow().value_or(-1));
    const int mark = moved(static_cast<int>(Send(LVM_GETSELECTIONMARK)));
    quiet_ = true;
    // Every row selected stays so; with none selected or focused there is nothing to clear.
    if (static_cast<int>(selected.size()) < RowCount() && (!selected.empty() || focused >= 0)) {
        SetRowState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const int row : selected) SetRowState(moved(row), LVIS_SELECTED, LVIS_SELECTED);
    }
    if (focused >= 0) SetRowState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
    Send(LVM_SETSELECTIONMARK, 0, mark);
    quiet_ = false;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::RedrawRow(int row) { Send(LVM_REDRAWITEMS, row, row); }

int TListView::RowCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

std::string TListView::Cell(int row, int tag) const
{
    const int column = ColumnOfTag(tag);
    std::string text(256, '\0');
    for (;;) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<size_t>(Send(LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
        // A text that fills the buffer may have been cut: try again with more room.
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

void TListView::RemoveRow(int row) { Send(LVM_DELETEITEM, row); }

std::string TListView::CellOfColumn(size_t row, size_t column) const
{
    if (!rows_ || column >= tagsByColumn_.size() || row >= static_cast<size_t>(RowCount())) return {};
    return rows_->CellText(row, tagsByColumn_[column]);
}

// The cells and pictures the control asks for, in the A or W form of its notice.
template <typename Item>
void TListView::HandOutItem(Item& item) const
{
    if (item.iItem < 0) return;
    const auto row = static_cast<size_t>(item.iItem);
    if (item.mask & LVIF_TEXT)
        CopyInto(CellOfColumn(row, static_cast<size_t>(std::max(item.iSubItem, 0))), item.pszText, item.cchTextMax);
    if ((item.mask & LVIF_IMAGE) && rows_ && row < static_cast<size_t>(RowCount())) item.iImage = rows_->RowImage(row);
}

// The first row from `start` on whose caption is the text (or begins with it), letter case aside;
// with LVFI_WRAP the search goes on from the top. -1 when none is.
int TListView::FindRow(const std::string& text, UINT flags, int start) const
{
    if (!(flags & (LVFI_STRING | LVFI_PARTIAL)) || tagsByColumn_.empty()) return -1;
    const int count = RowCount();
    const bool partial = (flags & LVFI_PARTIAL) != 0;
    const int from = std::clamp(start, 0, count);
    const int rows = (flags & LVFI_WRAP) ? count : count - from;
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % count;
        if (CaptionMatches(CellOfColumn(static_cast<size_t>(row), 0), text, partial)) return row;
    }
    return -1;
}

// --- Selection ---

int TListView::SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }

std::vector<int> TListView::SelectedRows() const
{
    // Each look for the next selected row goes through the rows before it: the looks stop at the last.
    const auto selected = static_cast<size_t>(std::max(SelectedCount(), 0));
    std::vector<int> rows;
    rows.reserve(selected);
    for (int row = -1; rows.size() < selected;) {
        row = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0) break;
        rows.push_back(row);
    }
    return rows;
}

std::optional<int> TListView::FirstSelected() const
{
    if (SelectedCount() == 0) return std::nullopt;
    const auto row = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0) return std::nullopt;
    return row;
}

std::optional<int> TListView::FocusedRow() const
{
    const auto row = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0) return std::nullopt;
    return row;
}

void TListView::SetRowState(int row, UINT state, UINT mask)
{
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void TListView::Select(int row, bool selected) { SetRowState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED); }

void TListView::SelectOnly(int row)
{
    SetRowState(-1, 0, LVIS_SELECTED);
    SetRowState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Send(LVM_SETSELECTIONMARK, 0, row);
}

void TListView::SelectAll()
{
    if (::GetWindowLongPtrA(Handle(), GWL_STYLE) & LVS_SINGLESEL) return;
    SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void TListView::EnsureVisible(int row) { Send(LVM_ENSUREVISIBLE, row, FALSE); }

// --- Drag of rows ---

bool TListView::TrackDrag(const std::function<void(POINT screen)>& onDrop)
{
    if (::GetKeyState(VK_LBUTTON) >= 0) return false;
    if (!dragCursor_) dragCursor_ = CreateDragCursor();
    HCURSOR cursor = dragCursor_ ? dragCursor_.Get() : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    ::SetCapture(Handle());
    HCURSOR previous = ::SetCursor(cursor);
    const std::optional<POINT> drop = RunDragLoop(Handle(), cursor);
    if (::GetCapture() == Handle()) ::ReleaseCapture();
    ::SetCursor(previous);
    if (!drop) return false;
    if (onDrop) onDrop(*drop);
    return true;
}

// --- Notifications and messages ---

bool TListView::HandleNotify(const NMHDR& header, LRESULT& result)
{
    if (!Handle() || header.hwndFrom != Handle()) return false;
    result = 0;
    switch (header.code) {
    // The control hands its own item and buffer in the notice for the answer to be written there.
    case LVN_GETDISPINFOA:
        HandOutItem(reinterpret_cast<NMLVDISPINFOA&>(const_cast<NMHDR&>(header)).item);
        break;
    case LVN_GETDISPINFOW:
        HandOutItem(reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item);
        break;
    case LVN_ODFINDITEMA: {
        const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
        result = FindRow(find.lvfi.psz ? find.lvfi.psz : "", find.lvfi.flags, find.iStart);
        break;
    }
    case LVN_ODFINDITEMW: {
        const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
        result = FindRow(AnsiOfWide(find.lvfi.psz), find.lvfi.flags, find.iStart);
        break;
    }
    case LVN_ODCACHEHINT:
        // The rows are in the owner's memory already: nothing to fetch ahead.
        break;
    case LVN_ODSTATECHANGED: {
        const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
        NoteSelectionChange(change.uOldState, change.uNewState);
        break;
    }
    case LVN_ITEMCHANGED:
        NoteItemChanged(reinterpret_cast<const NMLISTVIEW&>(header));
        break;
    case LVN_COLUMNCLICK: {
        const auto column = static_cast<size_t>(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        if (OnColumnClick && column < tagsByColumn_.size()) OnColumnClick(tagsByColumn_[column]);
        break;
    }
    case LVN_BEGINDRAG:
        if (OnBeginDrag) OnBeginDrag();
        break;
    case NM_DBLCLK:
        if (OnDoubleClick) OnDoubleClick();
        break;
    case NM_RCLICK:
        // Handled here: the control sends no WM_CONTEXTMENU after it.
        if (OnRightClick) {
            OnRightClick(reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction);
            result = TRUE;
        }
        break;
    }
    return true;
}

void TListView::NoteItemChanged(const NMLISTVIEW& change)
{
    if (change.uChanged & LVIF_STATE) NoteSelectionChange(change.uOldState, change.uNewState);
}

void TListView::NoteSelectionChange(UINT oldState, UINT newState)
{
    if (quiet_ || !((oldState ^ newState) & LVIS_SELECTED)) return;
    if (selectionChangePosted_) return;
    selectionChangePosted_ = true;
    PostToSelf(kSelectionChangedMessage);
}

LRESULT TListView::HeaderNotify(const NMHDR& header, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The header changes the order only after HDN_ENDDRAG has returned: the event waits for a posted message.
    if (header.code == HDN_BEGINDRAG) orderAtDragStart_ = ColumnOrder();
    if (header.code == HDN_ENDDRAG) PostToSelf(kColumnsReorderedMessage);
    return DefaultMessage(message, wParam, lParam);
}

LRESULT TListView::MouseButton(TMouseButton button, bool down, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!down) {
        buttonUpSeen_ = true;
        if (OnMouseUp) OnMouseUp(button, PointOf(lParam), ModifiersOf(wParam));
        return DefaultMessage(message, wParam, lParam);
    }
    if (OnMouseDown) OnMouseDown(button, PointOf(lParam), ModifiersOf(wParam));
    buttonUpSeen_ = false;
    const LRESULT result = DefaultMessage(message, wParam, lParam);
    // The control may follow the button in a loop of its own that takes the release: it is told here.
    if (!buttonUpSeen_ && ::GetKeyState(VirtualKeyOf(button)) >= 0 && OnMouseUp && Handle()) {
        const DWORD at = ::GetMessagePos();
        POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ::ScreenToClient(Handle(), &point);
        OnMouseUp(button, point, ModifiersNow());
    }
    return result;
}

LRESULT TListView::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSelectionChangedMessage:
        selectionChangePosted_ = false;
        if (OnSelectionChanged) OnSelectionChanged();
        return 0;
    case kColumnsReorderedMessage:
        if (ColumnOrder() != orderAtDragStart_ && OnColumnsReordered) OnColumnsReordered();
        orderAtDragStart_.clear();
        return 0;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == ListView_GetHeader(Handle())) return HeaderNotify(header, message, wParam, lParam);
        break;
    }
    case WM_KEYDOWN:
        if (OnKeyDown) OnKeyDown(static_cast<UINT>(wParam));
        break;
    case WM_LBUTTONDOWN: return MouseButton(TMouseButton::Left, true, message, wParam, lParam);
    case WM_RBUTTONDOWN: return MouseButton(TMouseButton::Right, true, message, wParam, lParam);
    case WM_MBUTTONDOWN: return MouseButton(TMouseButton::Middle, true, message, wParam, lParam);
    case WM_LBUTTONUP: return MouseButton(TMouseButton::Left, false, message, wParam, lParam);
    case WM_RBUTTONUP: return MouseButton(TMouseButton::Right, false, message, wParam, lParam);
    case WM_MBUTTONUP: return MouseButton(TMouseButton::Middle, false, message, wParam, lParam);
    }
    return DefaultMessage(message, wParam, lParam);
}
