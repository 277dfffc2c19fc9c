// Tests of TSplitter: dragging the bar with the mouse tells the new width of the left panel, kept within the minimum of each side.
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/bar_test_kit.h"
#include "ui/splitter.h"

namespace {

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        splitter.OnMoved = [this](int width) { told.push_back(width); };
        form.Show();
        RECT client{};
        ::GetClientRect(form.Handle(), &client);
        clientWidth = client.right;
        splitter.Layout(0, client.bottom);
        RunMessagesFor(50);
    }

    // The middle of the bar, on the screen.
    POINT Grip() const
    {
        RECT bounds{};
        ::GetClientRect(splitter.Handle(), &bounds);
        return ScreenCentre(splitter.Handle(), bounds);
    }

    TApplication application{"Kolvex"};
    TCommandForm form{application, "KolvexSplitterTest"};
    TSplitter splitter{{.Parent = form.Handle(), .Position = 200, .Thickness = 4, .MinLeft = 100, .MinRight = 150}};
    std::vector<int> told;
    int clientWidth = 0;
};

struct TDragCase {
    const char* Description;
    int By;     // pixels to the right (negative: to the left)
    bool ToRightEnd;  // the expected position is the widest the right minimum leaves
    int Expected;
};

TEST_F(SplitterTest, DragTellsNewLeftWidthWithinMinimums)
{
    const TDragCase cases[] = {
        {"to the right", 60, false, 260},
        {"to the left", -90, false, 110},
        {"past the left minimum", -300, false, 100},
        {"past the right minimum", 2000, true, 0},
    };
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Description);
        splitter.SetPosition(200);
        told.clear();
        const POINT from = Grip();
        DragMouse(from, {from.x + c.By, from.y});
        const int expected = c.ToRightEnd ? clientWidth - 150 - splitter.Thickness() : c.Expected;
        EXPECT_EQ(splitter.Position(), expected);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), expected);
        RECT bounds{};
        ::GetWindowRect(splitter.Handle(), &bounds);
        ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, expected);
    }
}

TEST_F(SplitterTest, SetPositionAndLayoutKeepMinimumsQuietly)
{
    splitter.SetPosition(20);
    EXPECT_EQ(splitter.Position(), 100);
    splitter.SetPosition(300);
    EXPECT_EQ(splitter.Position(), 300);
    // The form narrowed: the bar moves left to leave the right side its minimum.
    form.SetBounds(50, 50, 400, 300);
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    splitter.Layout(10, client.bottom - 10);
    EXPECT_EQ(splitter.Position(), client.right - 150 - splitter.Thickness());
    EXPECT_TRUE(told.empty());
    RECT bounds{};
    ::GetWindowRect(splitter.Handle(), &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, client.bottom - 10);
}

TEST_F(SplitterTest, MovingOverTheBarWithoutButtonTellsNothing)
{
    const POINT from = Grip();
    ::SetCursorPos(from.x, from.y);
    RunMessagesFor(50);
    ::SetCursorPos(from.x + 40, from.y);
    RunMessagesFor(50);
    EXPECT_EQ(splitter.Position(), 200);
    EXPECT_TRUE(told.empty());
}

} // namespace
