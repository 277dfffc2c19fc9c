// Tests of TMenuBar on a form's real menus: items of actions show their caption, shortcut and state and follow them; commands run the item's action or handler; items found by path.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/bar_test_kit.h"
#include "ui/actions.h"
#include "ui/menu_bar.h"

namespace {

// An item as another program reads it: its text and state by position.
struct TReadItem {
    std::string Text;
    UINT State = 0;
    UINT Type = 0;
    UINT Id = 0;
};

// Looks the item up by position, not by id, so separators and submenus can be read too. If there
// is no such item, Text is "(none)" and the numbers stay 0; a test of a cleared state bit alone
// would then pass, so check the text as well.
TReadItem ReadItem(HMENU menu, UINT position)
{
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE | MIIM_ID;
    info.dwTypeData = text;
    // Counts the terminating zero, so a caption of more than 255 characters comes back cut.
    info.cch = sizeof(text);
    if (!::GetMenuItemInfoA(menu, position, TRUE, &info)) return {"(none)"};
    return {text, info.fState, info.fType, info.wID};
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Commands sent to the form reach the bar through this hook, which is how Choose gets to
        // the handlers.
        form.OnCommand = [this](WORD id) { return bar.HandleCommand(id); };
        bar.Attach(form.Handle());
        form.Show();
    }

    // Asks the window for its menu on each call, so the tests read what is really attached to the
    // form and not the bar's own data.
    HMENU FileMenu() const { return ::GetSubMenu(::GetMenu(form.Handle()), 0); }
    HMENU ViewMenu() const { return ::GetSubMenu(::GetMenu(form.Handle()), 1); }

    // The WM_COMMAND that choosing the item at `position` sends, its id read from the menu.
    void Choose(HMENU menu, UINT position)
    {
        ::SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(menu, static_cast<int>(position)), 0), 0);
    }

    // The order of these members matters: the form needs the application, the two ids come from
    // the action list, and the bar's tree uses both ids. Destruction runs backwards, so the bar
    // goes before the actions and the form.
    TApplication application{"Kolvex"};
    TCommandForm form{application, "KolvexMenuBarTest"};
    std::string ran;
    TActionList actions;
    int newAction = actions.Add({.Caption = "&New", .Shortcut = "Ctrl+N", .OnExecute = [this] { ran += "new;"; }});
    int stopAction = actions.Add({.Caption = "&Stop", .OnExecute = [this] { ran += "stop;"; }, .Enabled = false});
    TMenuBar bar{actions,
                 {
                     {.Caption = "&File",
                      .Items = {{.ActionId = newAction}, {.ActionId = stopAction}, {.Separator = true},
                                {.Caption = "E&xit", .OnClick = [this] { ran += "exit;"; }}}},
                     {.Caption = "&View",
                      .Items = {{.Caption = "&Large Buttons", .OnClick = [this] { ran += "large;"; }, .Checked = true},
                                {.Caption = "&Details", .RadioCheck = true}}},
                 }};
};

TEST_F(MenuBarTest, ItemsShowActionCaptionShortcutAndState)
{
    const TReadItem newItem = ReadItem(FileMenu(), 0);
    EXPECT_EQ(newItem.Text, "&New\tCtrl+N");
    EXPECT_EQ(newItem.State & MFS_GRAYED, 0u);
    const TReadItem stopItem = ReadItem(FileMenu(), 1);
    EXPECT_EQ(stopItem.Text, "&Stop");
    // MFS_GRAYED has more than one bit set, so the masked state is compared with the whole value,
    // not just with zero.
    EXPECT_EQ(stopItem.State & MFS_GRAYED, static_cast<UINT>(MFS_GRAYED));
    EXPECT_NE(ReadItem(FileMenu(), 2).Type & MFT_SEPARATOR, 0u);
    EXPECT_EQ(ReadItem(ViewMenu(), 0).State & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_NE(ReadItem(ViewMenu(), 1).Type & MFT_RADIOCHECK, 0u);
    EXPECT_EQ(ReadItem(::GetMenu(form.Handle()), 1).Text, "&View");
}

TEST_F(MenuBarTest, ItemsFollowTheirAction)
{
    // The bar was attached in SetUp and gets no call here, so the menu can only change if the bar
    // follows the list by itself.
    actions.SetEnabled(newAction, false);
    actions.SetEnabled(stopAction, true);
    actions.SetChecked(stopAction, true);
    actions.SetCaption(newAction, "&New Macro");

    const TReadItem newItem = ReadItem(FileMenu(), 0);
    // Only the caption was changed; the shortcut after the tab has to survive the rewrite.
    EXPECT_EQ(newItem.Text, "&New Macro\tCtrl+N");
    EXPECT_EQ(newItem.State & MFS_GRAYED, static_cast<UINT>(MFS_GRAYED));
    const TReadItem stopItem = ReadItem(FileMenu(), 1);
    EXPECT_EQ(stopItem.State & MFS_GRAYED, 0u);
    EXPECT_EQ(stopItem.State & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_TRUE(bar.ItemChecked(bar.Find({"File", "Stop"})));
}

TEST_F(MenuBarTest, CommandsRunEnabledActionsAndHandlers)
{
    Choose(FileMenu(), 0);
    // A sent WM_COMMAND skips the check Windows makes when a user clicks a greyed item, so the bar
    // itself must refuse to run it.
    Choose(FileMenu(), 1);  // disabled
    Choose(FileMenu(), 3);
    Choose(ViewMenu(), 0);
    EXPECT_EQ(ran, "new;exit;large;");

    actions.SetEnabled(stopAction, true);
    bar.SetItemEnabled(bar.Find({"File", "Exit"}), false);
    ran.clear();
    Choose(FileMenu(), 1);
    Choose(FileMenu(), 3);  // disabled
    EXPECT_EQ(ran, "stop;");
    // The tree has eight items, so an offset of 100 belongs to none of them and the command must
    // be reported as not handled.
    EXPECT_FALSE(bar.HandleCommand(TMenuBar::kFirstCommandId + 100));
}

TEST_F(MenuBarTest, OwnItemsTakeTheirStateFromTheCalls)
{
    const int large = bar.Find({"View", "Large Buttons"});
    bar.SetItemChecked(large, false);
    bar.SetItemEnabled(large, false);
    // Masking both bits proves two things at once: the check mark is gone and the grey state is
    // set.
    EXPECT_EQ(ReadItem(ViewMenu(), 0).State & (MFS_CHECKED | MFS_GRAYED), static_cast<UINT>(MFS_GRAYED));
    EXPECT_FALSE(bar.ItemChecked(large));
    EXPECT_FALSE(bar.ItemEnabled(large));

    // An item of an action follows the action alone.
    const int stop = bar.Find({"File", "Stop"});
    // The action behind Stop is still disabled, so this call must have no effect on the item.
    bar.SetItemEnabled(stop, true);
    EXPECT_FALSE(bar.ItemEnabled(stop));
    EXPECT_THROW(bar.SetItemChecked(TMenuBar::kFirstCommandId - 1, true), std::out_of_range);
}

struct TPathCase {
    std::vector<std::string_view> Path;
    int Id;  // from the first command id; -1 for none
};

TEST_F(MenuBarTest, FindsItemsByCaptionPath)
{
    // Ids in the order of the tree: File 0, New 1, Stop 2, separator 3, Exit 4, View 5, Large 6, Details 7.
    const TPathCase cases[] = {
        {{"File"}, 0},
        {{"&File", "&New"}, 1},
        {{"File", "New"}, 1},
        {{"File", "Exit"}, 4},
        {{"View", "Details"}, 7},
        {{"View", "New"}, -1},
        {{"New"}, -1},
        {{"File", "New", "More"}, -1},
        {{}, -1},
    };
    for (const TPathCase& c : cases) {
        // A case of 4 becomes the first command id plus 4, while -1 stays as it is, being what
        // Find returns for no match.
        const int expected = c.Id < 0 ? -1 : TMenuBar::kFirstCommandId + c.Id;
        // The label is the last part of the path; back() on an empty vector is undefined, hence
        // the test for the empty case.
        EXPECT_EQ(bar.Find(c.Path), expected) << (c.Path.empty() ? "" : c.Path.back());
    }
    // Position and id differ: Exit is at position 3 of its menu but has offset 4, because File
    // itself takes offset 0. The id in the native menu must agree with the one Find gives.
    EXPECT_EQ(ReadItem(FileMenu(), 3).Id, static_cast<UINT>(TMenuBar::kFirstCommandId + 4));
}

} // namespace
