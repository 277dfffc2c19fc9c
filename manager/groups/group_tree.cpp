// TGroupTree: the tree of macro groups under the root "All Macros", kept top-down, with group paths and the names a group may take.
#include "manager/groups/group_tree.h"

#include <utility>

#include "interpreter/script_text.h"

// Keeps the tree as one flat list in which a node stores just its text and depth; parents,
// children and paths are worked out from the neighbours. A node and everything below it form one
// unbroken run, so AddChild inserts at the end of that run and Remove erases it whole. The lookups
// rely on the depth rule that FromTopDown checks. Adding or removing shifts later indices, so a
// stored index or path list must be renewed afterwards. AddChild and Rename accept any text, as
// IsStorableGroupName is a separate check.
TGroupTree::TGroupTree() : nodes_{{std::string(kAllMacrosText), 0}} {}

TGroupTree TGroupTree::Default()
{
    TGroupTree tree;
    tree.AddChild(0, std::string(kGeneralGroupText));
    return tree;
}

std::optional<TGroupTree> TGroupTree::FromTopDown(std::vector<TGroupNode> nodes)
{
    if (nodes.empty() || nodes[0].Depth != 0) return std::nullopt;
    for (size_t i = 1; i < nodes.size(); ++i) {
        const size_t depth = nodes[i].Depth;
        // Refuses a second root and a skipped level: depths 0, 1, 3 fail because 3 > 1 + 1, while
        // 0, 1, 2, 1 pass.
        if (depth == 0 || depth > nodes[i - 1].Depth + 1) return std::nullopt;
    }
    TGroupTree tree;
    tree.nodes_ = std::move(nodes);
    return tree;
}

std::optional<size_t> TGroupTree::Parent(size_t index) const
{
    const size_t depth = nodes_[index].Depth;
    if (depth == 0) return std::nullopt;
    // Walks back to the nearest shallower node. With depths 0, 1, 2, 2, index 3 passes index 2 and
    // stops at 1. The root's depth 0 ends the walk for any other node, so the index cannot run
    // below zero.
    size_t i = index;
    while (nodes_[i].Depth >= depth) --i;
    return i;
}

bool TGroupTree::HasChildren(size_t index) const { return SubtreeEnd(index) > index + 1; }

size_t TGroupTree::SubtreeEnd(size_t index) const
{
    size_t end = index + 1;
    while (end < nodes_.size() && nodes_[end].Depth > nodes_[index].Depth) ++end;
    return end;
}

std::string TGroupTree::PathOf(size_t index) const
{
    std::string path;
    for (std::optional<size_t> i = index; i && *i != 0; i = Parent(*i))
        path = path.empty() ? nodes_[*i].Text : nodes_[*i].Text + kGroupPathSeparator + path;
    return path;
}

std::vector<std::string> TGroupTree::PathList() const
{
    std::vector<std::string> paths;
    paths.reserve(nodes_.size() - 1);
    // The path of the last node seen at each depth: a node's parent is the last one a level up.
    std::vector<std::string> lastAtDepth(1);
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const size_t depth = nodes_[i].Depth;
        // Refers into lastAtDepth, so the path must be built before the vector is resized below.
        const std::string& parentPath = lastAtDepth[depth - 1];
        std::string path = depth == 1 ? nodes_[i].Text : parentPath + kGroupPathSeparator + nodes_[i].Text;
        // Drops the paths of this depth and deeper, which belong to a finished branch. After "W"
        // the slots are "" and "W"; "R" at depth 2 then gives "W\R".
        lastAtDepth.resize(depth);
        lastAtDepth.push_back(path);
        paths.push_back(std::move(path));
    }
    return paths;
}

std::optional<size_t> TGroupTree::FindByPath(std::string_view path) const
{
    if (path.empty()) return std::nullopt;
    const std::vector<std::string> paths = PathList();
    // The list leaves out the root, so entry 0 belongs to node 1.
    for (size_t i = 0; i < paths.size(); ++i)
        if (SameText(paths[i], path)) return i + 1;
    return std::nullopt;
}

std::optional<size_t> TGroupTree::FindChild(size_t parent, std::string_view text,
                                            std::optional<size_t> except) const
{
    const size_t childDepth = nodes_[parent].Depth + 1;
    const size_t end = SubtreeEnd(parent);
    // The run also holds grandchildren, which the depth test skips. An empty `except` equals no
    // index and so excludes nothing.
    for (size_t i = parent + 1; i < end; ++i)
        if (nodes_[i].Depth == childDepth && i != except && SameText(nodes_[i].Text, text)) return i;
    return std::nullopt;
}

size_t TGroupTree::AddChild(size_t parent, std::string text)
{
    const size_t place = SubtreeEnd(parent);
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(place),
                  TGroupNode{std::move(text), nodes_[parent].Depth + 1});
    return place;
}

void TGroupTree::Remove(size_t index)
{
    if (index == 0 || index >= nodes_.size()) return;
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index),
                 nodes_.begin() + static_cast<std::ptrdiff_t>(SubtreeEnd(index)));
}

void TGroupTree::Rename(size_t index, std::string text) { nodes_[index].Text = std::move(text); }

bool IsStorableGroupName(std::string_view name)
{
    if (TrimView(name).empty()) return false;
    if (name.find_first_of("\t\r\n\\[]") != std::string_view::npos) return false;
    return !SameText(name, kAllMacrosText) && !SameText(name, kGroupSettingsSection);
}
