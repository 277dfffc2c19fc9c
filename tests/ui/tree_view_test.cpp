// Tests of TTreeView on a real tree view: nodes built from depths under the right parents, selection events loud and quiet, hit tests, images and the right click.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/tree_view.h"

namespace {

constexpr int kTreeId = 200;
constexpr RECT kTreeBounds{10, 10, 260, 400};

// A group tree: the root, two groups with subgroups, and a group at the top level again.
const std::vector<TTreeNodeSpec> kGroups = {
    {"All macros", 0}, {"Office", 1}, {"Mail", 2}, {"Letters", 2}, {"Old", 3}, {"Games", 1}, {"Tools", 1},
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A tree view sends its notices to its parent window. The form hands them on here;
        // otherwise the tree would learn of neither selection changes nor right clicks.
        form.OnNotify = [this](const NMHDR& header, LRESULT& result) { return tree.HandleNotify(header, result); };
        tree.OnSelectionChanged = [this](size_t index) { changes.push_back(index); };
    }

    HTREEITEM Item(HTREEITEM from, UINT relation) const { return TreeView_GetNextItem(tree.Handle(), from, relation); }
    // Reads the node index the tree keeps in the item's lParam. No item gives -1, which is how the
    // parent of a root is reported.
    int IndexOf(HTREEITEM item) const
    {
        if (!item) return -1;
        TVITEMA data{};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        TreeView_GetItem(tree.Handle(), &data);
        return static_cast<int>(data.lParam);
    }

    // Each node's parent index (-1 for a root) and its text, walking the control's own links top-down.
    struct TShape {
        std::vector<int> Parents;
        std::vector<std::string> Texts;
    };
    // Visits each node before its children and siblings in order, which is the order of the list
    // given to SetNodes. Both vectors can therefore be compared with that list index by index.
    TShape ReadShape() const
    {
        TShape shape;
        for (HTREEITEM item = Item(nullptr, TVGN_ROOT); item;) {
            char text[64] = "";
            TVITEMA data{};
            data.mask = TVIF_TEXT;
            data.hItem = item;
            data.pszText = text;
            data.cchTextMax = sizeof(text);
            TreeView_GetItem(tree.Handle(), &data);
            shape.Texts.push_back(text);
            shape.Parents.push_back(IndexOf(Item(item, TVGN_PARENT)));
            // Down first, then across, then across from the nearest ancestor that has a next sibling.
            HTREEITEM next = Item(item, TVGN_CHILD);
            // From "Old", which has neither child nor next sibling, the climb passes "Letters",
            // which has no next sibling, and reaches "Office", whose next one is "Games". After
            // the last node the climb runs out of parents, next stays null and the walk ends.
            for (HTREEITEM up = item; !next && up; up = Item(up, TVGN_PARENT)) next = Item(up, TVGN_NEXT);
            item = next;
        }
        return shape;
    }

    // Item handles are reached through the selection, so this moves it to the node and leaves it
    // there. The node's ancestors must be expanded, since a hidden item has no rectangle.
    POINT NodeCentre(size_t index)
    {
        tree.SelectQuietly(index);
        HTREEITEM item = Item(nullptr, TVGN_CARET);
        RECT bounds{};
        // TRUE asks for the rectangle of the text only, so the centre falls on the label and not
        // on the empty rest of the row.
        TreeView_GetItemRect(tree.Handle(), item, &bounds, TRUE);
        POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        ::ClientToScreen(tree.Handle(), &centre);
        return centre;
    }

    TApplication application{"Kolvex"};
    TControlTestForm form{application};
    TTreeView tree{form.Handle(), kTreeId, kTreeBounds};
    std::vector<size_t> changes;
};

struct TShapeCase {
    const char* Description;
    std::vector<TTreeNodeSpec> Nodes;
    std::vector<int> Parents;
};

TEST_F(TreeViewTest, NodesGoUnderTheLastNodeOneLevelUp)
{
    const TShapeCase cases[] = {
        {"groups back up several levels", kGroups, {-1, 0, 1, 1, 3, 0, 0}},
        {"two roots", {{"One", 0}, {"Sub", 1}, {"Two", 0}, {"Sub", 1}}, {-1, 0, -1, 2}},
        {"a chain", {{"a", 0}, {"b", 1}, {"c", 2}}, {-1, 0, 1}},
        {"nothing", {}, {}},
    };
    // The cases share one tree, so each also replaces the nodes of the one before; the last
    // replaces them with none.
    for (const TShapeCase& c : cases) {
        SCOPED_TRACE(c.Description);
        tree.SetNodes(c.Nodes);
        const TShape shape = ReadShape();
        EXPECT_EQ(shape.Parents, c.Parents);
        std::vector<std::string> texts;
        for (const TTreeNodeSpec& node : c.Nodes) texts.push_back(node.Text);
        EXPECT_EQ(shape.Texts, texts);
        // Stops the test on a wrong count, before the loop asks for depths of nodes that are not
        // there.
        ASSERT_EQ(tree.Count(), c.Nodes.size());
        for (size_t index = 0; index < c.Nodes.size(); ++index) EXPECT_EQ(tree.Depth(index), c.Nodes[index].Depth);
    }
}

TEST_F(TreeViewTest, ADepthThatSkipsALevelIsRefusedAndTheNodesStay)
{
    // Three ways to break the rule: a first node that is no root, a step from depth 0 to 2, and a
    // negative depth.
    const std::vector<std::vector<TTreeNodeSpec>> broken = {
        {{"child first", 1}},
        {{"root", 0}, {"grandchild", 2}},
        {{"root", 0}, {"below zero", -1}},
    };
    tree.SetNodes(kGroups);
    for (const std::vector<TTreeNodeSpec>& nodes : broken) {
        SCOPED_TRACE(nodes.back().Text);
        EXPECT_THROW(tree.SetNodes(nodes), std::invalid_argument);
        // Both the tree's own count and the items in the control must be untouched, so a list has
        // to be checked before anything is removed.
        EXPECT_EQ(tree.Count(), kGroups.size());
        EXPECT_EQ(ReadShape().Parents.size(), kGroups.size());
    }
}

TEST_F(TreeViewTest, SelectTellsOnceAndSelectQuietlyAndSetNodesTellNothing)
{
    tree.SetNodes(kGroups);
    EXPECT_EQ(tree.Selected(), std::nullopt);

    tree.Select(4);  // below a collapsed node
    EXPECT_EQ(changes, std::vector<size_t>{4});
    EXPECT_EQ(tree.Selected(), 4u);
    EXPECT_TRUE(TreeView_GetItemState(tree.Handle(), Item(nullptr, TVGN_CARET), TVIS_SELECTED) & TVIS_SELECTED);

    // Selecting the selected node again is no change and tells nothing.
    tree.Select(4);
    tree.SelectQuietly(6);
    EXPECT_EQ(tree.Selected(), 6u);
    // Replaces the nodes while node 6 is selected; the loss of that selection must not be told
    // either.
    tree.SetNodes(kGroups);
    EXPECT_EQ(changes, std::vector<size_t>{4});

    // Shows that the quiet calls did not leave the events switched off.
    tree.Select(1);
    EXPECT_EQ(changes, (std::vector<size_t>{4, 1}));
}

TEST_F(TreeViewTest, APointOnANodeNamesItAndEmptySpaceNothing)
{
    tree.SetNodes(kGroups);
    tree.ExpandAll();
    // These four nodes lie at depths 0, 2, 3 and 1, so each level is hit once.
    for (size_t index : {0u, 3u, 4u, 6u}) EXPECT_EQ(tree.NodeAtScreenPoint(NodeCentre(index)), index);

    RECT client{};
    ::GetClientRect(tree.Handle(), &client);
    // Relies on the seven expanded nodes ending above this point; more nodes or a lower tree could
    // put one under it.
    POINT below{client.right / 2, client.bottom - 5};
    ::ClientToScreen(tree.Handle(), &below);
    EXPECT_EQ(tree.NodeAtScreenPoint(below), std::nullopt);
}

TEST_F(TreeViewTest, EveryNodeShowsTheNodeImagesAlsoAfterNewNodes)
{
    tree.SetNodes(kGroups);
    tree.SetNodeImages(1, 0);
    // Gives the normal image first and the selected image second, the order SetNodeImages takes
    // them in.
    const auto images = [&](size_t index) {
        tree.SelectQuietly(index);
        TVITEMA data{};
        data.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        data.hItem = Item(nullptr, TVGN_CARET);
        TreeView_GetItem(tree.Handle(), &data);
        return std::pair(data.iImage, data.iSelectedImage);
    };
    EXPECT_EQ(images(2), std::pair(1, 0));
    tree.SetNodeImages(3, 2);
    tree.SetNodes(kGroups);
    // The images were set before these nodes existed, so the tree has to remember them for later
    // nodes.
    EXPECT_EQ(images(5), std::pair(3, 2));
}

TEST_F(TreeViewTest, ARightClickSelectsTheNodeUnderItFirst)
{
    tree.SetNodes(kGroups);
    tree.ExpandAll();
    // The click goes to whatever window lies at the point, so without the foreground it could land
    // elsewhere.
    if (!form.BringToFront()) GTEST_SKIP() << "the display gave the form no foreground";
    const POINT target = NodeCentre(3);
    // NodeCentre has left node 3 selected. Without moving away from it, the click would change
    // nothing and no "select 3" would come.
    tree.SelectQuietly(0);
    changes.clear();
    std::vector<std::string> events;
    // Both handlers write to one list, which makes the order of the two events visible.
    tree.OnSelectionChanged = [&](size_t index) { events.push_back("select " + std::to_string(index)); };
    tree.OnRightClick = [&](POINT) { events.push_back("right click on " + std::to_string(*tree.Selected())); };

    ClickAt(target, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntil(application, [&] { return events.size() >= 2; })) << "no right click";
    EXPECT_EQ(events, (std::vector<std::string>{"select 3", "right click on 3"}));
}

} // namespace
