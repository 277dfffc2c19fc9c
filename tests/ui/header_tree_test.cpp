// Tests of THeaderTree on real windows: the strip's caption over the tree, nodes with parents and texts found, and the notifications its parent hands back: selection, hints, double clicks.
#include "ui/header_tree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "tests/ui/header_tree_host.h"

namespace {

// Each test starts with a visible host form and one tree holding the five nodes of kNodes,
// expanded. Notifications go to the host as WM_NOTIFY, the host offers them to the tree through
// reflection, and the tree calls back into the fixture, which records node indices in selections
// and doubleClicks. The index of a node in kNodes is the common key: the item data, the callbacks
// and the tree's own methods use it.
constexpr int kTreeId = 210;
constexpr RECT kBounds{10, 20, 230, 420};

// The number is the level: a node of level 1 belongs to the nearest node of level 0 before it, so
// SetFocus (4) is under Windows (3). The last text is the hint, and an empty one means that the
// node has none.
const std::vector<THeaderTreeNode> kNodes = {
    {"Files", 0, "Commands on files"}, {"CopyFile", 1, "CopyFile>source,target"}, {"DeleteFile", 1, ""},
    {"Windows", 0, ""},                {"SetFocus", 1, "SetFocus>title"},
};

class HeaderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Show();
        tree.SetNodes(kNodes);
        tree.ExpandAll();
        // The callbacks are set after filling and expanding, so that notifications caused by the
        // set-up are not recorded as selections of the test.
        tree.OnSelectionChanged = [this](size_t node) { selections.push_back(node); };
        tree.OnDoubleClick = [this](std::optional<size_t> node) { doubleClicks.push_back(node); };
    }

    // GetWindowRect answers in screen coordinates, while SetBounds takes client coordinates of the
    // host. The rectangle is therefore mapped as two points, its top left and bottom right
    // corners.
    RECT ChildBounds(HWND child) const
    {
        RECT bounds{};
        ::GetWindowRect(child, &bounds);
        ::MapWindowPoints(nullptr, host.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    }

    // Asks the header control itself for the text of its first item, so that the test sees what
    // the strip shows and not just what Caption() returns.
    std::string HeaderCaption() const
    {
        char text[64] = "";
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(tree.HeaderHandle(), HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    // A double click posted as the mouse gives it, at a client point of the tree.
    void DoubleClickAt(POINT client)
    {
        // The cursor is really moved to the point as well, so code that asks for the cursor
        // position finds the same node as the coordinates in the messages.
        POINT screen = client;
        ::ClientToScreen(tree.Handle(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageA(tree.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        ::PostMessageA(tree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        // Taking the count after posting is early enough: posted messages are not dispatched until
        // ProcessMessages runs in the loop.
        const size_t before = doubleClicks.size();
        // Gives up after 200 rounds of 10 ms, about two seconds, without reporting it; the caller
        // notices by the entry that is absent from doubleClicks.
        for (int round = 0; round < 200 && doubleClicks.size() == before; ++round) {
            application.ProcessMessages();
            ::Sleep(10);
        }
    }

    POINT NodeCentre(size_t node) const
    {
        RECT bounds{};
        // TRUE asks for the rectangle of the item's text alone, so the centre lies on the label
        // and not on the empty part of the line. The item must not be hidden under a collapsed
        // parent, or it has no rectangle.
        TreeView_GetItemRect(tree.Handle(), TreeItemOfNode(tree.Handle(), node), &bounds, TRUE);
        return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }

    // The order of these members matters: the host is built from the application and the tree from
    // the host's window handle.
    TApplication application{"Kolvex"};
    THeaderTreeHost host{application};
    THeaderTree tree{host.Handle(), kTreeId, "Command Locator", kBounds};
    std::vector<size_t> selections;
    std::vector<std::optional<size_t>> doubleClicks;
};

TEST_F(HeaderTreeTest, TheStripShowsTheCaptionOverTheTreeInTheBounds)
{
    EXPECT_EQ(HeaderCaption(), "Command Locator");
    tree.SetCaption("Code Snippets");
    EXPECT_EQ(HeaderCaption(), "Code Snippets");
    EXPECT_EQ(tree.Caption(), "Code Snippets");

    // The second rectangle differs in origin and size, so a strip or view that kept its place from
    // the first round would fail.
    for (const RECT bounds : {kBounds, RECT{0, 0, 150, 300}}) {
        tree.SetBounds(bounds);
        const RECT header = ChildBounds(tree.HeaderHandle());
        const RECT view = ChildBounds(tree.Handle());
        EXPECT_EQ(header.left, bounds.left);
        EXPECT_EQ(header.top, bounds.top);
        EXPECT_EQ(header.right, bounds.right);
        EXPECT_GT(header.bottom, header.top) << "the strip has the height of its font";
        // The view starts exactly where the strip ends, so the two fill the bounds without gap or
        // overlap.
        EXPECT_EQ(view.top, header.bottom);
        EXPECT_EQ(view.left, bounds.left);
        EXPECT_EQ(view.right, bounds.right);
        EXPECT_EQ(view.bottom, bounds.bottom);
    }
    EXPECT_EQ(::GetDlgCtrlID(tree.Handle()), kTreeId);
}

TEST_F(HeaderTreeTest, NodesKnowTheirParentsAndAreFoundByTextWhateverTheLetterCase)
{
    EXPECT_EQ(TreeLines(tree.Handle()), (std::vector<std::string>{"Files", "  CopyFile", "  DeleteFile", "Windows", "  SetFocus"}));
    EXPECT_EQ(tree.Parent(0), std::nullopt);
    EXPECT_EQ(tree.Parent(2), 0u);
    EXPECT_EQ(tree.Parent(4), 3u);
    EXPECT_EQ(tree.FindText("setfocus"), 4u);
    // A search from index 1 passes over "Files" at index 0 and does not start again from the top.
    EXPECT_EQ(tree.FindText("Files", 1), std::nullopt);
    EXPECT_EQ(tree.Hint(1), "CopyFile>source,target");

    EXPECT_TRUE(tree.Expanded(0));
    tree.Collapse(0);
    EXPECT_FALSE(tree.Expanded(0));
    // Collapsing node 0 must leave the other top-level node as it was.
    EXPECT_TRUE(tree.Expanded(3));
    tree.Expand(0);
    EXPECT_TRUE(tree.Expanded(0));
}

TEST_F(HeaderTreeTest, TheParentHandsBackSelectionsAndTheHintsOfNodes)
{
    // Selecting through the control's own message and through Select is told, while SelectQuietly
    // is not; hence 4 and 2 are recorded without the 1 between them.
    TreeView_SelectItem(tree.Handle(), TreeItemOfNode(tree.Handle(), 4));
    tree.SelectQuietly(1);
    tree.Select(2);
    EXPECT_EQ(selections, (std::vector<size_t>{4, 2}));
    EXPECT_EQ(tree.Selected(), 2u);

    struct Case {
        size_t Node;
        std::string Tip;  // "-" for the buffer left as it was
    };
    // Node 2 has an empty hint and 99 is no node: both must leave the buffer untouched, which the
    // "-" put there beforehand tells apart from a buffer that was emptied.
    const Case cases[] = {{0, "Commands on files"}, {1, "CopyFile>source,target"}, {2, "-"}, {99, "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Node);
        char ansi[64] = "-";
        NMTVGETINFOTIPA tip{};
        tip.hdr = {tree.Handle(), static_cast<UINT_PTR>(kTreeId), TVN_GETINFOTIPA};
        tip.pszText = ansi;
        tip.cchTextMax = sizeof(ansi);
        // A tree view puts the item's data here, which in this tree is the node index.
        tip.lParam = static_cast<LPARAM>(c.Node);
        ::SendMessageA(host.Handle(), WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&tip));
        EXPECT_EQ(std::string(ansi), c.Tip);

        wchar_t wide[64] = L"-";
        NMTVGETINFOTIPW wideTip{};
        wideTip.hdr = {tree.Handle(), static_cast<UINT_PTR>(kTreeId), TVN_GETINFOTIPW};
        wideTip.pszText = wide;
        // The limit counts characters, not bytes, so sizeof would be too large for the wide
        // buffer.
        wideTip.cchTextMax = 64;
        wideTip.lParam = static_cast<LPARAM>(c.Node);
        ::SendMessageA(host.Handle(), WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&wideTip));
        // Widening char by char is enough because the hints are plain ASCII.
        EXPECT_EQ(std::wstring(wide), std::wstring(c.Tip.begin(), c.Tip.end()));
    }

    // Room for four characters and the terminating null, so "CopyFile>source,target" has to be cut
    // to "Copy".
    char small[5] = "";
    NMTVGETINFOTIPA cut{};
    cut.hdr = {tree.Handle(), static_cast<UINT_PTR>(kTreeId), TVN_GETINFOTIPA};
    cut.pszText = small;
    cut.cchTextMax = sizeof(small);
    cut.lParam = 1;
    ::SendMessageA(host.Handle(), WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&cut));
    EXPECT_EQ(std::string(small), "Copy") << "cut to the buffer";
}

TEST_F(HeaderTreeTest, ADoubleClickNamesTheNodeUnderTheMouse)
{
    // Two different nodes, the later one first, so that a fixed answer or a wrong order would
    // show.
    DoubleClickAt(NodeCentre(4));
    DoubleClickAt(NodeCentre(1));
    EXPECT_EQ(doubleClicks, (std::vector<std::optional<size_t>>{4u, 1u}));
}

} // namespace
