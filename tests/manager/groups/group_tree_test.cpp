// The group tree: paths, the path list, siblings' names, adding and removing nodes, and the names a group may take.
#include "manager/groups/group_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All Macros / W / W\R / W\R\X / W\S / General
TGroupTree SampleTree()
{
    // AddChild returns the new node's index in top-down order, and the tests use these indices as
    // literals: root 0, W 1, R 2, X 3, S 4, General 5.
    TGroupTree tree;
    const size_t w = tree.AddChild(0, "W");
    const size_t r = tree.AddChild(w, "R");
    tree.AddChild(r, "X");
    tree.AddChild(w, "S");
    tree.AddChild(0, "General");
    return tree;
}

TEST(GroupTree, PathsJoinTheTextsBelowTheRootTopDown)
{
    const TGroupTree tree = SampleTree();
    EXPECT_EQ(tree.PathOf(0), "");
    EXPECT_EQ(tree.PathOf(3), "W\\R\\X");
    EXPECT_EQ(tree.PathList(), (std::vector<std::string>{"W", "W\\R", "W\\R\\X", "W\\S", "General"}));
    EXPECT_EQ(tree.Parent(4), 1u);
    EXPECT_EQ(tree.Parent(5), 0u);
    EXPECT_EQ(tree.Parent(0), std::nullopt);
    // Lookup ignores letter case but needs the full path: X sits under R, so W\X finds nothing.
    // The empty path finds nothing either, although PathOf(0) returns it for the root.
    EXPECT_EQ(tree.FindByPath("w\\r\\x"), 3u);
    EXPECT_EQ(tree.FindByPath("W\\X"), std::nullopt);
    EXPECT_EQ(tree.FindByPath(""), std::nullopt);
}

TEST(GroupTree, SiblingNamesIgnoreLetterCase)
{
    const TGroupTree tree = SampleTree();
    EXPECT_EQ(tree.FindChild(0, "GENERAL"), 5u);
    EXPECT_EQ(tree.FindChild(1, "s"), 4u);
    EXPECT_EQ(tree.FindChild(1, "X"), std::nullopt) << "a grandchild is no child";
    EXPECT_EQ(tree.FindChild(1, "s", 4u), std::nullopt) << "the node itself is left out";
}

TEST(GroupTree, NodesAreAddedLastUnderTheirParentAndRemovedWithTheirSubtree)
{
    TGroupTree tree = SampleTree();
    // T goes in behind S, the last node of W's subtree, so it takes index 5 and General moves on
    // to 6. Indices held from before an insert may therefore point at another node.
    EXPECT_EQ(tree.AddChild(1, "T"), 5u);
    EXPECT_EQ(tree.PathList(), (std::vector<std::string>{"W", "W\\R", "W\\R\\X", "W\\S", "W\\T", "General"}));
    // Takes R and X out together, so S drops from 4 to 2; seven nodes become five.
    tree.Remove(2);
    EXPECT_EQ(tree.PathList(), (std::vector<std::string>{"W", "W\\S", "W\\T", "General"}));
    tree.Remove(0);
    EXPECT_EQ(tree.Count(), 5u) << "the root stays";
    tree.Rename(1, "J");
    EXPECT_EQ(tree.PathOf(2), "J\\S");
}

TEST(GroupTree, TopDownNodesMustStepDownOneLevelAtMost)
{
    // The depth may rise by one (A 1, B 2) or fall back (C 1). Refused are an empty list, a first
    // node not at depth 0, a step from 0 to 2, and a second node at depth 0.
    EXPECT_TRUE(TGroupTree::FromTopDown({{"All Macros", 0}, {"A", 1}, {"B", 2}, {"C", 1}}));
    EXPECT_FALSE(TGroupTree::FromTopDown({}));
    EXPECT_FALSE(TGroupTree::FromTopDown({{"A", 1}}));
    EXPECT_FALSE(TGroupTree::FromTopDown({{"All Macros", 0}, {"A", 2}}));
    EXPECT_FALSE(TGroupTree::FromTopDown({{"All Macros", 0}, {"A", 1}, {"B", 0}}));
}

TEST(GroupTree, StorableNamesKeepTheFilesSound)
{
    struct Case {
        std::string name;
        bool storable;
    };
    // A trailing space may be stored, but a name of nothing but spaces may not. One bracket at
    // either end is enough to refuse a name, and the two reserved names are refused, the root's in
    // other letter case too.
    const std::vector<Case> cases = {
        {"Work", true},     {"My Macros 2", true}, {"a:b", true},  {"Work ", true},
        {"", false},        {"   ", false},        {"a\\b", false}, {"a\tb", false},
        {"a\nb", false},    {"a\rb", false},       {"[a", false},   {"a]", false},
        {"All Macros", false}, {"all macros", false}, {"***settings***", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsStorableGroupName(c.name), c.storable) << '"' << c.name << '"';
}

} // namespace
