// Whole runs of GetTreeNode and GetListItem through runscript.exe, on the tree and lists of the test peer, in its process, and on copies too slow to answer in time or slow to answer within it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

const std::string kItems = Unique("Kvx Items");
const std::string kSlowItems = Unique("Kvx Slow Items");
const std::string kLateItems = Unique("Kvx Late Items");
const std::string kMissing = Unique("Kvx Items Missing");
// The peer's long tree item.
const std::string kLongItem = "Long item " + std::string(1000, 'z');

std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

// The `nth` direct child of the window of that class, in the system's order.
HWND NthChild(HWND parent, const char* className, int nth)
{
    HWND child = nullptr;
    for (int i = 0; i <= nth; ++i) child = ::FindWindowExA(parent, child, className, nullptr);
    return child;
}

// A GetTreeNode line and the results as "position|handle".
std::string TreeScript(const std::string& arguments)
{
    return "GetTreeNode>" + arguments + ",P,H\nLet>MACRO_RESULT=%P%|%H%";
}
std::string ListScript(const std::string& arguments)
{
    return "GetListItem>" + arguments + ",I,H\nLet>MACRO_RESULT=%I%|%H%";
}

class ItemScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<TTestPeer>(
            std::vector<std::string>{"--items", kItems, "--slow-items", kSlowItems, "--late-items", kLateItems});
    }
    static void TearDownTestSuite() { peer.reset(); }

    static HWND Control(const std::string& title, const char* className, int nth)
    {
        return NthChild(peer->TopWindow(title), className, nth);
    }

    // The item messages the slow copy `title` has taken so far.
    static size_t ItemMessages(const std::string& title)
    {
        const std::vector<std::string> lines = peer->OutputLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), "ITEM MESSAGE " + title));
    }
    // The same once the control has been through every message sent to it before: the messages sent
    // to a window are taken in turn, so this one's answer comes after theirs.
    static size_t ItemMessagesTaken(const std::string& title, HWND control)
    {
        DWORD_PTR answer = 0;
        EXPECT_TRUE(::SendMessageTimeoutA(control, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer));
        return ItemMessages(title);
    }

    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(ItemScripts, GetTreeNodeGivesThePositionAmongTheVisibleItems)
{
    const std::string tree = HandleText(Control(kItems, "SysTreeView32", 0));
    ASSERT_NE(tree, "0");
    const std::string window = kItems + ",SysTreeView32,0,";
    const TScriptCase cases[] = {
        {"the root", TreeScript(window + "ABC,0,0"), {}, "0|" + tree, {}},
        {"a child of the expanded root", TreeScript(window + "child two,0,0"), {}, "2|" + tree, {}},
        {"a later root", TreeScript(window + "beta,0,0"), {}, "4|" + tree, {}},
        {"after the collapsed branch", TreeScript(window + "Long item,1,1"), {}, "5|" + tree, {}},
        {"the long item whole", TreeScript(window + kLongItem + ",0,1"), {}, "5|" + tree, {}},
        {"inside the collapsed branch", TreeScript(window + "Hidden Child,0,0"), {}, "0|" + tree, {}},
        {"prefix without case", TreeScript(window + "ab,1,0"), {}, "0|" + tree, {}},
        {"prefix with case", TreeScript(window + "ab,1,1"), {}, "0|" + tree, {}},
        {"prefix with case, later item", TreeScript(window + "Al,1,1"), {}, "3|" + tree, {}},
        {"whole text without case", TreeScript(window + "CHILD ONE,0,0"), {}, "1|" + tree, {}},
        {"whole text with case", TreeScript(window + "CHILD ONE,0,1"), {}, "0|" + tree, {}},
        {"a part is no whole text", TreeScript(window + "Child,0,0"), {}, "0|" + tree, {}},
        {"resolved pieces",
         "Let>W=" + kItems + "\nLet>C=SysTreeView32\nLet>N=beta\nLet>Y=1\n" +
             TreeScript("%W%,%C%,0,%N%,%Y%,%Y%"),
         {}, "4|" + tree, {}},
        {"no tree of that instance", TreeScript(window.substr(0, window.size() - 2) + "1,ABC,0,0"), {}, "0|0", {}},
        {"no tree of that class", TreeScript(kItems + ",SysTreeView64,0,ABC,0,0"), {}, "0|0", {}},
        {"no window of that title", TreeScript(kMissing + ",SysTreeView32,0,ABC,0,0"), {}, "0|0", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(ItemScripts, GetListItemGivesTheIndexOfTheItemWithTheTextInTheColumn)
{
    const std::string first = HandleText(Control(kItems, "SysListView32", 0));
    const std::string second = HandleText(Control(kItems, "SysListView32", 1));
    ASSERT_NE(first, "0");
    ASSERT_NE(second, "0");
    const std::string list = kItems + ",SysListView32,";
    const TScriptCase cases[] = {
        {"first column", ListScript(list + "0,Banana,0,0,0"), {}, "1|" + first, {}},
        {"a sub-item column", ListScript(list + "0,Vegetable,2,0,0"), {}, "2|" + first, {}},
        {"a sub-item without case", ListScript(list + "0,FRUIT,2,0,0"), {}, "0|" + first, {}},
        {"a sub-item with case", ListScript(list + "0,fruit,2,0,1"), {}, "1|" + first, {}},
        {"prefix", ListScript(list + "0,Yel,1,1,1"), {}, "1|" + first, {}},
        {"the text in another column", ListScript(list + "0,Red,0,0,0"), {}, "-1|" + first, {}},
        {"no match", ListScript(list + "0,Cherry,0,0,0"), {}, "-1|" + first, {}},
        {"a column the list has not", ListScript(list + "0,Apple,5,0,0"), {}, "-1|" + first, {}},
        {"the second list", ListScript(list + "1,Apple,0,0,0"), {}, "2|" + second, {}},
        {"the second list's column", ListScript(list + "1,two,1,0,0"), {}, "1|" + second, {}},
        {"no list of that instance", ListScript(list + "2,Apple,0,0,0"), {}, "0|0", {}},
        {"no window of that title", ListScript(kMissing + ",SysListView32,0,Apple,0,0,0"), {}, "0|0", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(ItemScripts, AClassThatDoesNotEndWhereTheControlsClassEndsEndsTheRunWithAnError)
{
    const std::string rest = "View32" + HandleText(Control(kItems, "SysListView32", 0));
    const std::string box = "Error | '" + rest + "' is not a valid integer value | OK";
    // Short of the class name's last digit: the digit and the handle are no other window's number.
    const std::string treeBox =
        "Error | '2" + HandleText(Control(kItems, "SysTreeView32", 0)) + "' is not the handle of the control | OK";
    const TScriptCase cases[] = {
        {"GetTreeNode short of the class name's digits",
         "Let>MACRO_RESULT=before\n" + TreeScript(kItems + ",SysTreeView3,0,ABC,0,0") + "\nLet>MACRO_RESULT=after",
         {}, "before", {treeBox}},
        {"GetListItem", "Let>MACRO_RESULT=before\n" + ListScript(kItems + ",SysList,0,Apple,0,0,0") +
                            "\nLet>MACRO_RESULT=after",
         {}, "before", {box}},
        {"GetTreeNode", "Let>MACRO_RESULT=before\n" + TreeScript(kItems + ",SysList,0,Apple,0,0") +
                            "\nLet>MACRO_RESULT=after",
         {}, "before", {box}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(ItemScripts, AControlThatAnswersNoMessagesEndsTheSearchWithoutAMatch)
{
    const std::string tree = HandleText(Control(kSlowItems, "SysTreeView32", 0));
    const std::string list = HandleText(Control(kSlowItems, "SysListView32", 0));
    ASSERT_NE(tree, "0");
    const TScriptCase cases[] = {
        // Answered, "beta" would be at position 4 and "Apple" at index 0.
        {"tree", TreeScript(kSlowItems + ",SysTreeView32,0,beta,0,0"), {}, "0|" + tree, {}},
        {"list", ListScript(kSlowItems + ",SysListView32,0,Apple,0,0,0"), {}, "-1|" + list, {}},
    };
    const HWND controls[] = {Control(kSlowItems, "SysTreeView32", 0), Control(kSlowItems, "SysListView32", 0)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const size_t before = ItemMessagesTaken(kSlowItems, controls[i]);
        ExpectScriptCase(harness, cases[i]);
        // The first message given up after its time-out ends the walk: the control is asked nothing more.
        EXPECT_EQ(ItemMessagesTaken(kSlowItems, controls[i]), before + 1) << cases[i].Name;
    }
}

// The late copy answers each message within the time-out, so a walk that waited on would ask it
// the next one: stopped while it waits for the first answer, the run asks nothing more.
TEST_F(ItemScripts, AStopEndsTheWaitForAControlThatAnswersLate)
{
    const HWND tree = Control(kLateItems, "SysTreeView32", 0);
    ASSERT_NE(tree, nullptr);
    const size_t before = ItemMessagesTaken(kLateItems, tree);
    TScriptOptions options;
    options.StopWhenFileExists = (std::filesystem::path(harness.Folder()) / "stop").string();
    // The stop comes once the control holds the run's first message.
    const size_t lines = peer->OutputLines().size();
    std::thread stopper([&] {
        if (peer->WaitForLines(lines + 1, std::chrono::seconds(60))) harness.WriteFile("stop", "");
    });
    const TScriptRun stopped = harness.RunScript(TreeScript(kLateItems + ",SysTreeView32,0,beta,0,0"), options);
    stopper.join();
    EXPECT_FALSE(stopped.TimedOut);
    EXPECT_EQ(stopped.ExitCode, 0) << stopped.Errors;
    EXPECT_EQ(ItemMessagesTaken(kLateItems, tree), before + 1) << "the run waited on for the answer";
}

} // namespace
