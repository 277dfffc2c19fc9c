// TTreeView: nodes inserted under the parent their depth names, index-to-item bookkeeping, and the tree's notifications turned into events.
#include "ui/tree_view.h"

#include <stdexcept>
#include <utility>

#include <windowsx.h>

namespace {

// Builds a tree from a flat list of texts and depths and lets callers address nodes by their index
// in that list. SetNodes fills items_, which leads from an index to its HTREEITEM, and stores the
// index as the item's lParam, which leads back from the control in Selected, the hit test and the
// selection event. The parent's notifications come in through HandleNotify, and quiet_ holds the
// selection event back while SetNodes or SelectQuietly is at work. ControlMessage notes where the
// right button went down, for RightClicked to use.
constexpr DWORD kTreeStyle =
    WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;

// Sets a flag for one scope and puts its old value back at the end.
class TFlagScope {
public:
    // The old value is kept rather than assumed false, so scopes can nest: an inner one puts back
    // true and the outer one still holds.
    explicit TFlagScope(bool& flag) : flag_(flag), old_(std::exchange(flag, true)) {}
    ~TFlagScope() { flag_ = old_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Stops the control's drawing for one scope and draws it anew at the end.
class TRedrawOff {
public:
    explicit TRedrawOff(HWND control) : control_(control) { ::SendMessageA(control_, WM_SETREDRAW, FALSE, 0); }
    ~TRedrawOff()
    {
        ::SendMessageA(control_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(control_, nullptr, TRUE);
    }
    TRedrawOff(const TRedrawOff&) = delete;
    TRedrawOff& operator=(const TRedrawOff&) = delete;

private:
    HWND control_;
};

// Starting from -1 forces the first node to depth 0. Depths 0, 1, 2, 1 pass; 0, 2 throws at index
// 1, because 2 is more than 0 + 1. Going back up by several levels at once is allowed.
void CheckDepths(const std::vector<TTreeNodeSpec>& nodes)
{
    int previous = -1;
    for (size_t index = 0; index < nodes.size(); ++index) {
        const int depth = nodes[index].Depth;
        if (depth < 0 || depth > previous + 1)
            throw std::invalid_argument("tree node " + std::to_string(index) + " (" + nodes[index].Text +
                                        ") has depth " + std::to_string(depth) + " after depth " +
                                        std::to_string(previous));
        previous = depth;
    }
}

} // namespace

TTreeView::TTreeView(HWND parent, int id, const RECT& bounds)
    : TCommonControl(parent, WC_TREEVIEWA, kTreeStyle, WS_EX_CLIENTEDGE, bounds, id)
{
}

// Destroyed here, while this class's members still exist for messages that arrive during the
// destruction.
TTreeView::~TTreeView() { DestroyControl(); }

void TTreeView::SetIndent(int pixels) { Send(TVM_SETINDENT, static_cast<WPARAM>(pixels)); }

void TTreeView::SetImageList(HIMAGELIST images)
{
    Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

void TTreeView::SetNodeImages(int normal, int selected)
{
    // Kept for the nodes a later SetNodes inserts; the loop below brings the present ones up to
    // date.
    normalImage_ = normal;
    selectedImage_ = selected;
    for (HTREEITEM handle : items_) {
        TVITEMA item{};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = handle;
        item.iImage = normal;
        item.iSelectedImage = selected;
        Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void TTreeView::SetFont(TFontHandle font)
{
    // The new font is in place before the old one goes.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    font_ = std::move(font);
}

void TTreeView::SetNodes(const std::vector<TTreeNodeSpec>& nodes)
{
    // Checked before anything is deleted, so a bad list leaves the old nodes in place. It also
    // guarantees that lastAtDepth[depth - 1] exists for each node below depth 0.
    CheckDepths(nodes);
    // Deleting items can move the selection and send TVN_SELCHANGED, which must not reach the
    // caller while items_ and nodes_ do not match the control. Both scopes also end properly when
    // an insertion throws.
    const TFlagScope quiet(quiet_);
    const TRedrawOff redrawOff(Handle());
    Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    items_.clear();
    nodes_.clear();
    // The last node inserted at each depth: the parent of a node one level deeper.
    std::vector<HTREEITEM> lastAtDepth;
    for (size_t index = 0; index < nodes.size(); ++index) {
        const auto depth = static_cast<size_t>(nodes[index].Depth);
        TVINSERTSTRUCTA insert{};
        insert.hParent = depth == 0 ? TVI_ROOT : lastAtDepth[depth - 1];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<char*>(nodes[index].Text.c_str());
        insert.item.lParam = static_cast<LPARAM>(index);
        insert.item.iImage = normalImage_;
        insert.item.iSelectedImage = selectedImage_;
        auto* item = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        // Thrown before either push_back, so items_ and nodes_ keep matching; the nodes inserted
        // so far stay.
        if (!item) throw std::runtime_error("the tree view refused the node " + nodes[index].Text);
        items_.push_back(item);
        nodes_.push_back(nodes[index]);
        // Also drops the entries deeper than this node. With depths 0, 1, 2, 1 the last node cuts
        // the list to two entries and takes entry 1, so a following node of depth 2 goes under it
        // and not under the earlier sibling.
        lastAtDepth.resize(depth + 1);
        lastAtDepth[depth] = item;
    }
}

void TTreeView::ExpandAll()
{
    for (HTREEITEM item : items_) Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

void TTreeView::Expand(size_t index) { Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Item(index))); }

void TTreeView::Collapse(size_t index) { Send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(Item(index))); }

bool TTreeView::Expanded(size_t index) const
{
    const auto state = static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(Item(index)), TVIS_EXPANDED));
    return (state & TVIS_EXPANDED) != 0;
}

std::optional<size_t> TTreeView::Selected() const
{
    auto* item = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return std::nullopt;
    TVITEMA data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))) return std::nullopt;
    return static_cast<size_t>(data.lParam);
}

void TTreeView::Select(size_t index) { Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(index))); }

void TTreeView::SelectQuietly(size_t index)
{
    const TFlagScope quiet(quiet_);
    Select(index);
}

std::optional<size_t> TTreeView::NodeAtScreenPoint(POINT screen) const
{
    POINT client = screen;
    if (!::ScreenToClient(Handle(), &client)) return std::nullopt;
    return NodeAtClientPoint(client);
}

std::optional<size_t> TTreeView::NodeAtClientPoint(POINT client) const
{
    TVHITTESTINFO hit{};
    hit.pt = client;
    Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // The control can also name an item for a point on its indent, its button or the space beside
    // its label; those do not count as hits.
    if (!hit.hItem || !(hit.flags & TVHT_ONITEM)) return std::nullopt;
    TVITEMA data{};
    data.mask = TVIF_PARAM;
    data.hItem = hit.hItem;
    if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))) return std::nullopt;
    return static_cast<size_t>(data.lParam);
}

bool TTreeView::HandleNotify(const NMHDR& header, LRESULT& result)
{
    // Without the handle test, a header with a null hwndFrom would match a control that has no
    // window.
    if (!Handle() || header.hwndFrom != Handle()) return false;
    result = 0;
    switch (header.code) {
    // The item data sit at the same place in the ANSI and the wide form.
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
        SelectionChanged(reinterpret_cast<const NMTREEVIEWA&>(header));
        break;
    case NM_RCLICK:
        RightClicked(result);
        break;
    }
    return true;
}

void TTreeView::SelectionChanged(const NMTREEVIEWA& change)
{
    // When the selection is cleared there is no new item, and its lParam would not be a node's
    // index.
    if (quiet_ || !change.itemNew.hItem || !OnSelectionChanged) return;
    OnSelectionChanged(static_cast<size_t>(change.itemNew.lParam));
}

void TTreeView::RightClicked(LRESULT& result)
{
    POINT client{};
    // The place of the press is preferred, since the mouse may have moved by the time NM_RCLICK
    // comes. Taking it also clears it, so that an old press cannot serve a later click.
    if (rightButtonPoint_) {
        client = *std::exchange(rightButtonPoint_, std::nullopt);
    } else {
        // The message position is in screen coordinates, and the macros read each half as signed:
        // left of the primary monitor x is negative.
        const DWORD at = ::GetMessagePos();
        client = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ::ScreenToClient(Handle(), &client);
    }
    if (const std::optional<size_t> node = NodeAtClientPoint(client)) Select(*node);
    // With no handler the result stays 0, and the control goes on with its default handling of the
    // click.
    if (!OnRightClick) return;
    OnRightClick(client);
    // Handled here: the control sends no WM_CONTEXTMENU after it.
    result = TRUE;
}

LRESULT TTreeView::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Noted before the default handling, because the control can send NM_RCLICK from within that
    // call.
    if (message == WM_RBUTTONDOWN) rightButtonPoint_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return DefaultMessage(message, wParam, lParam);
}
