// TTreeView: a tree view of read-only nodes addressed by their top-down index, built from texts and depths, with selection events, images and hit tests.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/common_controls.h"
#include "ui/handles.h"

// One node in top-down order: depth 0 for a root, and at most one level deeper than the node before.
struct TTreeNodeSpec {
    std::string Text;
    int Depth = 0;
};

class TTreeView : public TCommonControl {
public:
    // Lines and buttons, labels not editable, hot tracking, the selection shown without the focus.
    TTreeView(HWND parent, int id, const RECT& bounds);
    ~TTreeView() override;

    void SetIndent(int pixels);
    // The list stays the caller's: it must live as long as the control shows it (null for none).
    void SetImageList(HIMAGELIST images);
    // Every node shows `normal` while not selected and `selected` while selected.
    void SetNodeImages(int normal, int selected);
    // The control keeps the font until another replaces it.
    void SetFont(TFontHandle font);

    // Replaces every node, collapsed and with none selected; OnSelectionChanged is not fired. Throws
    // std::invalid_argument (and keeps the nodes it had) when a depth breaks the rule above.
    void SetNodes(const std::vector<TTreeNodeSpec>& nodes);
    size_t Count() const { return nodes_.size(); }
    const std::string& Text(size_t index) const { return nodes_.at(index).Text; }
    int Depth(size_t index) const { return nodes_.at(index).Depth; }

    void ExpandAll();
    void Expand(size_t index);
    void Collapse(size_t index);
    bool Expanded(size_t index) const;

    std::optional<size_t> Selected() const;
    // Selects the node (its parents are expanded); OnSelectionChanged fires when the selection moves.
    void Select(size_t index);
    // As Select, without OnSelectionChanged.
    void SelectQuietly(size_t index);
    // The node whose label or image is under the screen point.
    std::optional<size_t> NodeAtScreenPoint(POINT screen) const;

    // The parent's WM_NOTIFY hands every notification here; true when it was this control's, with the
    // message's result in `result`.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

    std::function<void(size_t index)> OnSelectionChanged;
    // A right click; the node under the point, if any, has been selected first (firing OnSelectionChanged).
    std::function<void(POINT client)> OnRightClick;

protected:
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HTREEITEM Item(size_t index) const { return items_.at(index); }
    std::optional<size_t> NodeAtClientPoint(POINT client) const;
    void SelectionChanged(const NMTREEVIEWA& change);
    void RightClicked(LRESULT& result);

    std::vector<TTreeNodeSpec> nodes_;
    std::vector<HTREEITEM> items_;  // by index; each item's data is its index
    int normalImage_ = 0;
    int selectedImage_ = 0;
    bool quiet_ = false;  // selection changes made now fire no event
    std::optional<POINT> rightButtonPoint_;
    TFontHandle font_;
};
