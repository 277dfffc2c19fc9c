// TListView: the list view's messages for columns by tag, rows and selection, the notifications turned into events, and the drag loop of rows.
#include "ui/list_view.h"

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

constexpr DWORD kListStyle = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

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

int CALLBACK CompareRowsThrough(LPARAM first, LPARAM second, LPARAM compare)
{
    try {
        return (*reinterpret_cast<const std::function<int(LPARAM, LPARAM)>*>(compare))(first, second);
    } catch (...) {
        return 0;
    }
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

void TListView::Clear() { Send(LVM_DELETEALLITEMS); }

int TListView::AddRow(const std::vector<std::string>& cellsByTag, int image, LPARAM data)
{
    const auto cellOf = [&](size_t column) {
        const int tag = tagsByColumn_[column];
        return tag >= 0 && static_cast<size_t>(tag) < cellsByTag.size() ? cellsByTag[static_cast<size_t>(tag)]
                                                                         : std::string();
    };
    const std::string caption = tagsByColumn_.empty() ? std::string() : cellOf(0);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = RowCount();
    item.pszText = const_cast<char*>(caption.c_str());
    item.iImage = image;
    item.lParam = data;
    const int row = static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) throw std::runtime_error("the list view refused a row");
    for (size_t column = 1; column < tagsByColumn_.size(); ++column) {
        const std::string text = cellOf(column);
        LVITEMA cell{};
        cell.iSubItem = static_cast<int>(column);
        cell.pszText = const_cast<char*>(text.c_str());
        Send(LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
    }
    return row;
}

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

void TListView::SetCell(int row, int tag, const std::string& text)
{
    LVITEMA item{};
    item.iSubItem = ColumnOfTag(tag);
    item.pszText = const_cast<char*>(text.c_str());
    Send(LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

LPARAM TListView::RowData(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

int TListView::RowImage(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

void TListView::RemoveRow(int row) { Send(LVM_DELETEITEM, row); }

std::optional<int> TListView::FindRowByCaption(const std::string& caption) const
{
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row)
        if (Cell(row, 0) == caption) return row;
    return std::nullopt;
}

// --- Selection ---

int TListView::SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }

std::vector<int> TListView::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = FirstSelected().value_or(-1); row >= 0;
         row = static_cast<int>(Send(LVM_GETNEXTITEM, row, LVNI_SELECTED)))
        rows.push_back(row);
    return rows;
}

std::optional<int> TListView::FirstSelected() const
{
    const auto row = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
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

void TListView::Sort(const std::function<int(LPARAM first, LPARAM second)>& compare)
{
    Send(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&compare), reinterpret_cast<LPARAM>(&CompareRowsThrough));
}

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
    if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) return;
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
