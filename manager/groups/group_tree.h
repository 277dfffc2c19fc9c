// TGroupTree: the tree of macro groups under the root "All Macros", kept top-down, with group paths and the names a group may take.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The root's text, and the current group while the root is selected (every macro listed).
inline constexpr std::string_view kAllMacrosText = "All Macros";
// The section of groups.ini that holds the settings rather than a group.
inline constexpr std::string_view kGroupSettingsSection = "***SETTINGS***";
// The group a first run puts every macro in.
inline constexpr std::string_view kGeneralGroupText = "General";
// Separates the node texts of a group path ("W\R" is R under W).
inline constexpr char kGroupPathSeparator = '\\';
// How deep groups nest below the root. Every path is kept whole in the path list and in each
// record, so a deeper tree costs as the square of its depth; no one sorts macros this deep.
inline constexpr size_t kMaxGroupDepth = 64;

// One node: its text and how many levels below the root it stands (the root: 0).
struct TGroupNode {
    std::string Text;
    size_t Depth = 0;
};

// Nodes in top-down order; a node's index is its absolute index (the root: 0). Node 0 is the root,
// and each following node stands at most one level below the node before it. Indices after a
// change's place move with the change.
class TGroupTree {
public:
    // The root alone.
    TGroupTree();
    // The tree of a first run: the root with the one group "General".
    static TGroupTree Default();
    // The tree of nodes already in top-down order; none when they break the order's rule.
    static std::optional<TGroupTree> FromTopDown(std::vector<TGroupNode> nodes);

    size_t Count() const { return nodes_.size(); }
    const TGroupNode& Node(size_t index) const { return nodes_[index]; }
    const std::string& Text(size_t index) const { return nodes_[index].Text; }
    // None for the root.
    std::optional<size_t> Parent(size_t index) const;
    bool HasChildren(size_t index) const;
    // One past the last node below `index`.
    size_t SubtreeEnd(size_t index) const;

    // The texts from below the root down to the node, joined by a backslash; empty for the root.
    std::string PathOf(size_t index) const;
    // Paths of every node but the root, top-down.
    std::vector<std::string> PathList() const;
    // The node whose path is `path`, letter case not counting; none for an empty path.
    std::optional<size_t> FindByPath(std::string_view path) const;
    // The child of `parent` named `text`, letter case not counting, other than `except`.
    std::optional<size_t> FindChild(size_t parent, std::string_view text,
                                    std::optional<size_t> except = std::nullopt) const;

    // Adds a last child to `parent` and returns its index.
    size_t AddChild(size_t parent, std::string text);
    // Removes the node with every node below it; the root stays.
    void Remove(size_t index);
    void Rename(size_t index, std::string text);

private:
    std::vector<TGroupNode> nodes_;
};

// Whether a group may be named `name` without breaking the files that hold groups: not blank, no
// tab or line break (a groups.dat line holds one node after its tabs), no backslash (it joins
// paths), no square bracket (groups.ini holds a path between brackets), and not the root's text nor
// the settings section's name. The user's rule for names lies beyond this one.
bool IsStorableGroupName(std::string_view name);
