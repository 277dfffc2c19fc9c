// THeaderTree: the header control of one item laid out over a TTreeView that answers its reflected notifications, hints given through info tips, and the hand cursor.
#include "ui/header_tree.h"

#include <algorithm>

#include <commctrl.h>
#include <windowsx.h>

#include "ui/control_window.h"
#include "ui/window.h"

// The header strip: one item as wide as the strip.
class THeaderTree::THeaderStrip final : public TCommonControl {
public:
    // Inserts the only item with the caption and the full strip width. The caption goes through a
    // local string because pszText is a non-const pointer, and the local may end with the
    // constructor since the control keeps its own copy of the text.
    THeaderStrip(HWND parent, const std::string& caption, const RECT& bounds)
        : TCommonControl(parent, WC_HEADERA, HDS_HORZ, 0, bounds, 0)
    {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.cxy = bounds.right - bounds.left;
        std::string text = caption;
        item.pszText = text.data();
        Send(HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        caption_ = caption;
    }
    ~THeaderStrip() override { DestroyControl(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption)
    {
        caption_ = caption;
        HDITEMA item{};
        item.mask = HDI_TEXT;
        std::string text = caption;
        item.pszText = text.data();
        Send(HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The strip's height for its font, as the control lays itself out in `bounds`.
    int Height(const RECT& bounds) const
    {
        // HDM_LAYOUT writes its answer into both structures without moving the window. The
        // rectangle is therefore a copy, and only the proposed height is used. The answer depends
        // on the font the strip has at that moment.
        RECT area = bounds;
        WINDOWPOS position{};
        HDLAYOUT layout{&area, &position};
        Send(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        return position.cy;
    }
    void SetWidth(int width)
    {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        Send(HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }

private:
    std::string caption_;
};

// The tree view: its parent's notifications come back as reflected messages.
class THeaderTree::TTree final : public TTreeView {
public:
    TTree(THeaderTree& owner, HWND parent, int id, const RECT& bounds) : TTreeView(parent, id, bounds), owner_(owner)
    {
        ::SetWindowLongPtrA(Handle(), GWL_STYLE, ::GetWindowLongPtrA(Handle(), GWL_STYLE) | TVS_INFOTIP);
    }

    bool HandCursor = false;

    void SetLineHeight(int pixels) const { Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(pixels)); }

protected:
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kReflectedMessageBase + WM_NOTIFY) return Notified(*reinterpret_cast<NMHDR*>(lParam));
        // The test is whether the optional holds a value, so node 0 counts as a hit. Returning
        // TRUE ends the cursor handling; without it the control would put its own cursor back.
        if (message == WM_SETCURSOR && HandCursor && NodeUnderMouse()) {
            ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
            return TRUE;
        }
        return TTreeView::ControlMessage(message, wParam, lParam);
    }

private:
    std::optional<size_t> NodeUnderMouse() const
    {
        // The position is that of the last message taken from the queue, in screen coordinates
        // packed as two 16-bit halves. The GET_X and GET_Y macros keep the sign, so 0xFFF6 reads
        // as -10 on a monitor left of the primary one, where LOWORD would give 65526.
        const DWORD at = ::GetMessagePos();
        return NodeAtScreenPoint({GET_X_LPARAM(at), GET_Y_LPARAM(at)});
    }

    // Clicks and info tips are answered here and do not reach HandleNotify; every other code does.
    // Both the ANSI and the wide tip codes are served, as the control may send either.
    LRESULT Notified(NMHDR& header)
    {
        LRESULT result = 0;
        switch (header.code) {
        case NM_CLICK:
            if (owner_.OnClick) owner_.OnClick(NodeUnderMouse());
            return 0;
        case NM_DBLCLK:
            if (owner_.OnDoubleClick) owner_.OnDoubleClick(NodeUnderMouse());
            return 0;
        case TVN_GETINFOTIPA:
            GiveTip(reinterpret_cast<NMTVGETINFOTIPA&>(header));
            return 0;
        case TVN_GETINFOTIPW:
            GiveTip(reinterpret_cast<NMTVGETINFOTIPW&>(header));
            return 0;
        default: break;
        }
        HandleNotify(header, result);
        return result;
    }

    // The item's lParam is taken as the node's index into hints_. A negative value turns into a
    // huge size_t and fails the range test. The pointer refers into hints_, so it holds only until
    // SetNodes replaces that vector.
    const std::string* TipOf(LPARAM node) const
    {
        const auto index = static_cast<size_t>(node);
        if (index >= owner_.hints_.size() || owner_.hints_[index].empty()) return nullptr;
        return &owner_.hints_[index];
    }
    void GiveTip(NMTVGETINFOTIPA& tip) const
    {
        const std::string* hint = TipOf(tip.lParam);
        if (!hint || !tip.pszText || tip.cchTextMax <= 0) return;
        // Copies at most cchTextMax - 1 characters and ends them with a null: with room for 4,
        // "Hello" becomes "Hel".
        lstrcpynA(tip.pszText, hint->c_str(), tip.cchTextMax);
    }
    void GiveTip(NMTVGETINFOTIPW& tip) const
    {
        const std::string* hint = TipOf(tip.lParam);
        if (!hint || !tip.pszText || tip.cchTextMax <= 0) return;
        const int written = ::MultiByteToWideChar(CP_ACP, 0, hint->c_str(), -1, tip.pszText, tip.cchTextMax);
        // Zero means the conversion failed, for instance because text and terminator did not fit,
        // and the buffer may then lack a terminator. Ending it at the last place leaves a cut-off
        // tip: "Hello" needs 6 places, and with 4 "Hel" remains.
        if (written == 0) tip.pszText[tip.cchTextMax - 1] = L'\0';
    }

    // Hints and click handlers are read through this reference at each event, so later changes to
    // the owner take effect at once.
    THeaderTree& owner_;
};

// Both windows start with the full bounds; LayOut at the end divides the area between them.
THeaderTree::THeaderTree(HWND parent, int id, const std::string& caption, const RECT& bounds)
    : header_(std::make_unique<THeaderStrip>(parent, caption, bounds)),
      tree_(std::make_unique<TTree>(*this, parent, id, bounds))
{
    // The strip gets the parent's font before LayOut runs, because its height is measured from
    // that font. A parent that reports none leaves the strip with its default.
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0));
    if (font) ::SendMessageA(header_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The forwarders look up the public handler when the event comes, so it may be assigned or
    // changed after construction.
    tree_->OnSelectionChanged = [this](size_t index) {
        if (OnSelectionChanged) OnSelectionChanged(index);
    };
    tree_->OnRightClick = [this](POINT client) {
        if (OnRightClick) OnRightClick(client);
    };
    LayOut(bounds);
}

// Defined here, where THeaderStrip and TTree are complete types, as the unique_ptr members need
// for deletion.
THeaderTree::~THeaderTree() = default;

HWND THeaderTree::Handle() const { return tree_->Handle(); }
HWND THeaderTree::HeaderHandle() const { return header_->Handle(); }

std::string THeaderTree::Caption() const { return header_->Caption(); }
void THeaderTree::SetCaption(const std::string& caption) { header_->SetCaption(caption); }

void THeaderTree::SetBounds(const RECT& bounds) { LayOut(bounds); }

void THeaderTree::LayOut(const RECT& bounds)
{
    const int width = bounds.right - bounds.left;
    // The strip is held to the height of the bounds so that the tree's height cannot go negative:
    // a strip of 17 in bounds 10 high becomes 10 and leaves the tree 0.
    const int height = std::min(header_->Height(bounds), static_cast<int>(bounds.bottom - bounds.top));
    ::MoveWindow(header_->Handle(), bounds.left, bounds.top, width, height, TRUE);
    // Moving the strip's window does not widen its item, so the item is given the new width too.
    header_->SetWidth(width);
    ::MoveWindow(tree_->Handle(), bounds.left, bounds.top + height, width, bounds.bottom - bounds.top - height, TRUE);
}

void THeaderTree::SetVisible(bool visible)
{
    // SW_SHOWNA shows the windows without activating them.
    const int show = visible ? SW_SHOWNA : SW_HIDE;
    ::ShowWindow(header_->Handle(), show);
    ::ShowWindow(tree_->Handle(), show);
}

void THeaderTree::SetLineHeight(int pixels) { tree_->SetLineHeight(pixels); }
void THeaderTree::SetHandCursor(bool hand) { tree_->HandCursor = hand; }

void THeaderTree::SetNodes(const std::vector<THeaderTreeNode>& nodes)
{
    // Splits each node in two, keeping hints at the same indices as the tree's nodes; TipOf and
    // Hint rely on that match.
    std::vector<TTreeNodeSpec> specs;
    std::vector<std::string> hints;
    specs.reserve(nodes.size());
    hints.reserve(nodes.size());
    for (const THeaderTreeNode& node : nodes) {
        specs.push_back({node.Text, node.Depth});
        hints.push_back(node.Hint);
    }
    // The tree goes first because it may throw on a bad depth. hints_ is then still the old list,
    // matching the nodes that were kept.
    tree_->SetNodes(specs);
    hints_ = std::move(hints);
}

size_t THeaderTree::Count() const { return tree_->Count(); }
const std::string& THeaderTree::Text(size_t index) const { return tree_->Text(index); }
int THeaderTree::Depth(size_t index) const { return tree_->Depth(index); }
// Throws std::out_of_range for an index past the last node.
const std::string& THeaderTree::Hint(size_t index) const { return hints_.at(index); }

std::optional<size_t> THeaderTree::Parent(size_t index) const
{
    const int depth = Depth(index);
    // Walks back to the first smaller depth. With depths 0, 1, 2, 1, node 3 passes nodes 2 and 1
    // and stops at node 0. The decrement sits in the condition, so index 0 ends the loop before
    // the unsigned counter is used wrapped.
    for (size_t before = index; before-- > 0;)
        if (Depth(before) < depth) return before;
    return std::nullopt;
}

std::optional<size_t> THeaderTree::FindText(const std::string& text, size_t from) const
{
    // A start at or past Count() finds nothing, so a search can go on from the last hit plus one,
    // even after the final node.
    for (size_t index = from; index < Count(); ++index)
        if (::lstrcmpiA(Text(index).c_str(), text.c_str()) == 0) return index;
    return std::nullopt;
}

void THeaderTree::ExpandAll() { tree_->ExpandAll(); }
void THeaderTree::Expand(size_t index) { tree_->Expand(index); }
void THeaderTree::Collapse(size_t index) { tree_->Collapse(index); }
bool THeaderTree::Expanded(size_t index) const { return tree_->Expanded(index); }

std::optional<size_t> THeaderTree::Selected() const { return tree_->Selected(); }
void THeaderTree::Select(size_t index) { tree_->Select(index); }
void THeaderTree::SelectQuietly(size_t index) { tree_->SelectQuietly(index); }
std::optional<size_t> THeaderTree::NodeAtScreenPoint(POINT screen) const { return tree_->NodeAtScreenPoint(screen); }
