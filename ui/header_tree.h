// THeaderTree: a tree view under a header strip of one caption, its nodes with texts and hints, its click, double click, right click and selection events from the notifications its parent hands back.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/tree_view.h"

// One node in top-down order, as TTreeNodeSpec, with the hint shown while the mouse rests on it.
struct THeaderTreeNode {
    std::string Text;
    int Depth = 0;
    std::string Hint;
};

// The header strip and the tree are both children of `parent`: the strip at the top of the bounds, the
// tree below it. The parent hands the tree's notifications back to it (ReflectToControl), as designed
// forms and tab pages do.
class THeaderTree {
public:
    THeaderTree(HWND parent, int id, const std::string& caption, const RECT& bounds);
    ~THeaderTree();
    THeaderTree(const THeaderTree&) = delete;
    THeaderTree& operator=(const THeaderTree&) = delete;

    // The tree view's window; the header strip's.
    HWND Handle() const;
    HWND HeaderHandle() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetBounds(const RECT& bounds);
    void SetVisible(bool visible);
    // Pixels from one line's top to the next.
    void SetLineHeight(int pixels);
    // The hand cursor over the nodes.
    void SetHandCursor(bool hand);

    // Replaces every node, collapsed and with none selected, firing no event. Throws
    // std::invalid_argument (and keeps the nodes it had) when a depth breaks TTreeView's rule.
    void SetNodes(const std::vector<THeaderTreeNode>& nodes);
    size_t Count() const;
    const std::string& Text(size_t index) const;
    int Depth(size_t index) const;
    const std::string& Hint(size_t index) const;
    // The nearest node before `index` one level up; none for a root.
    std::optional<size_t> Parent(size_t index) const;
    // The first node from `from` on whose text is `text`, letter case not counting.
    std::optional<size_t> FindText(const std::string& text, size_t from = 0) const;

    void ExpandAll();
    void Expand(size_t index);
    void Collapse(size_t index);
    bool Expanded(size_t index) const;

    std::optional<size_t> Selected() const;
    // Selects the node (its parents expanded); OnSelectionChanged fires when the selection moves.
    void Select(size_t index);
    // As Select, without OnSelectionChanged.
    void SelectQuietly(size_t index);
    std::optional<size_t> NodeAtScreenPoint(POINT screen) const;

    std::function<void(size_t index)> OnSelectionChanged;
    // A left click or a double click, with the node under the mouse, if any.
    std::function<void(std::optional<size_t> index)> OnClick;
    std::function<void(std::optional<size_t> index)> OnDoubleClick;
    // A right click; the node under the point, if any, has been selected first (firing OnSelectionChanged).
    std::function<void(POINT client)> OnRightClick;

private:
    class THeaderStrip;
    class TTree;

    void LayOut(const RECT& bounds);

    std::unique_ptr<THeaderStrip> header_;
    std::unique_ptr<TTree> tree_;
    std::vector<std::string> hints_;
};
