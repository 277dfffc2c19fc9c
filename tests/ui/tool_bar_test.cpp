// Tests of TToolBar as another program reads it: button texts and tooltips, captions below, beside or hidden, buttons following their actions, clicks running them.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/ui/bar_test_kit.h"
#include "ui/actions.h"
#include "ui/handles.h"
#include "ui/tool_bar.h"

namespace {

// ImageList_Create only reserves room for the pictures. Setting the count makes indexes 0 to count
// - 1 exist; their content is left undefined, which does not matter here as no test looks at the
// pixels.
TUniqueHandle<TImageListHandleTraits> BlankPictures(int count)
{
    TUniqueHandle<TImageListHandleTraits> list(::ImageList_Create(16, 16, ILC_COLOR24, count, 0));
    ::ImageList_SetImageCount(list.Get(), count);
    return list;
}

class ToolBarTest : public ::testing::Test {
protected:
    // The tool bar is a member, so its window class must be registered before the first fixture is
    // built.
    static void SetUpTestSuite()
    {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override
    {
        // A tool bar reports a click to its parent window as a command. Without this link to
        // HandleCommand, the clicks in the tests would run nothing.
        form.OnCommand = [this](WORD id) { return bar.HandleCommand(id); };
        form.Show();
        bar.SetBounds(0, 0, 600);
        RunMessagesFor(50);
    }

    HWND Bar() const { return bar.Handle(); }
    WORD Id(int index) const { return bar.CommandId(index); }

    // The message finds the button by its command id, not its index, and is not told the size of
    // the buffer, so captions in these tests must stay shorter than 128 characters.
    std::string ButtonText(int index) const
    {
        char text[128] = {};
        ::SendMessageA(Bar(), TB_GETBUTTONTEXTA, Id(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    // Asks the tooltip control that belongs to the bar. A tool is found there by its window
    // together with its id, which for a tool bar button is the command id.
    std::string Tooltip(int index) const
    {
        char text[128] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = Bar();
        tool.uId = Id(index);
        tool.lpszText = text;
        HWND tips = reinterpret_cast<HWND>(::SendMessageA(Bar(), TB_GETTOOLTIPS, 0, 0));
        ::SendMessageA(tips, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    // Takes the index directly, unlike the text messages, and gives the rectangle in the bar's
    // client coordinates; ScreenCentre turns it into a screen point.
    RECT ButtonRect(int index) const
    {
        RECT rect{};
        ::SendMessageA(Bar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    static int Width(const RECT& rect) { return rect.right - rect.left; }
    static int Height(const RECT& rect) { return rect.bottom - rect.top; }

    TApplication application{"Kolvex"};
    TCommandForm form{application, "KolvexToolBarTest"};
    std::string ran;
    // The members from here on build on each other in this order: the ids come from the list, and
    // the bar needs the ids, the pictures and the form's window. Moving the bar up would make it
    // read members not yet initialised.
    TActionList actions;
    int runAction = actions.Add(
        {.Caption = "&Run Now", .Hint = "Run the macro", .ImageIndex = 0, .OnExecute = [this] { ran += "run;"; }});
    int stopAction = actions.Add({.Caption = "&Stop", .ImageIndex = 1, .OnExecute = [this] { ran += "stop;"; }});
    TUniqueHandle<TImageListHandleTraits> pictures = BlankPictures(3);
    TToolBar bar{form.Handle(),
                 actions,
                 {{.ActionId = runAction},
                  {.Separator = true},
                  {.Hint = "Stop every macro", .ActionId = stopAction},
                  {.Caption = "Find", .ImageIndex = 2, .OnClick = [this] { ran += "find;"; }}},
                 pictures.Get()};
};

TEST_F(ToolBarTest, ButtonsShowCaptionsWithHintsAsTooltips)
{
    // The separator counts as a button, so Stop has index 2 and Find index 3.
    EXPECT_EQ(::SendMessageA(Bar(), TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(ButtonText(0), "Run Now");
    EXPECT_EQ(ButtonText(2), "Stop");
    EXPECT_EQ(ButtonText(3), "Find");
    // The three tooltips have three sources: the hint of the action, the button's own hint, and
    // the caption when there is no hint.
    EXPECT_EQ(Tooltip(0), "Run the macro");
    EXPECT_EQ(Tooltip(2), "Stop every macro");
    EXPECT_EQ(Tooltip(3), "Find");
}

TEST_F(ToolBarTest, CaptionsBelowBesideOrHidden)
{
    // A new bar starts with its captions below the pictures; the other layouts are measured
    // against this one.
    const RECT below = ButtonRect(0);
    const int belowHeight = bar.Height();

    bar.SetShowCaptions(false);
    const RECT hidden = ButtonRect(0);
    EXPECT_LT(Height(hidden), Height(below));
    EXPECT_LT(Width(hidden), Width(below));
    EXPECT_LT(bar.Height(), belowHeight);
    // Still readable, and still the tooltip's hint.
    EXPECT_EQ(ButtonText(0), "Run Now");
    EXPECT_EQ(Tooltip(0), "Run the macro");

    bar.SetShowCaptions(true);
    bar.SetTextBesideImage(true);
    const RECT beside = ButtonRect(0);
    EXPECT_GT(Width(beside), Width(hidden));
    EXPECT_LT(Height(beside), Height(below));
    EXPECT_GT(Width(ButtonRect(0)), Width(ButtonRect(3)));  // "Run Now" is wider than "Find"

    bar.SetTextBesideImage(false);
    EXPECT_EQ(Height(ButtonRect(0)), Height(below));
}

TEST_F(ToolBarTest, ButtonsFollowTheirAction)
{
    actions.SetEnabled(runAction, false);
    actions.SetChecked(stopAction, true);
    EXPECT_FALSE(::SendMessageA(Bar(), TB_ISBUTTONENABLED, Id(0), 0));
    EXPECT_TRUE(::SendMessageA(Bar(), TB_ISBUTTONCHECKED, Id(2), 0));

    actions.SetEnabled(runAction, true);
    actions.SetCaption(stopAction, "S&top All");
    EXPECT_TRUE(::SendMessageA(Bar(), TB_ISBUTTONENABLED, Id(0), 0));
    EXPECT_EQ(ButtonText(2), "Stop All");
    // The new caption leaves the tooltip alone, because this button has a hint of its own.
    EXPECT_EQ(Tooltip(2), "Stop every macro");
}

TEST_F(ToolBarTest, ClicksRunEnabledActionsAndHandlers)
{
    ClickMouse(ScreenCentre(Bar(), ButtonRect(0)));
    ClickMouse(ScreenCentre(Bar(), ButtonRect(3)));
    actions.SetEnabled(runAction, false);
    ClickMouse(ScreenCentre(Bar(), ButtonRect(0)));
    // The third click met a disabled action and added no second "run;".
    EXPECT_EQ(ran, "run;find;");
    // The last button has index 3, so index 4 belongs to none and its command must be left
    // unhandled.
    EXPECT_FALSE(bar.HandleCommand(Id(4)));
}

// The form lays out while it is hidden too (the program starts in the tray).
TEST_F(ToolBarTest, VisibleAsSetWhileItsFormIsHidden)
{
    form.Hide();
    // Visible tells what was set for the bar itself. IsWindowVisible would be false here, as it
    // also asks the parent.
    EXPECT_TRUE(bar.Visible());
    bar.SetVisible(false);
    EXPECT_FALSE(bar.Visible());
    form.Show();
    // Checked once the form is shown again, so only the bar's own state can hide it.
    EXPECT_FALSE(::IsWindowVisible(Bar()));
}

} // namespace
