// Tests of TStatusBar: the panels' right edges after the form is resized, and the panel texts.
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/ui/bar_test_kit.h"
#include "ui/status_bar.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built. SetUp would be too late, because the bar is a
    // member and its window is created together with the fixture.
    static void SetUpTestSuite()
    {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override { form.Show(); }

    // The form resized so that its client area is `width` wide, and the bar told.
    void ResizeClient(int width)
    {
        // Starts as the wanted client area and is grown by the frame, so left and top may turn
        // negative. With a frame of 8 pixels at each side, a width of 500 becomes -8 to 508, hence
        // the subtraction below.
        RECT outer{0, 0, width, 300};
        ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrA(form.Handle(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE)));
        form.SetBounds(50, 50, outer.right - outer.left, outer.bottom - outer.top);
        bar.Resize();
    }

    std::vector<int> Edges() const
    {
        std::vector<int> edges(static_cast<size_t>(bar.PanelCount()));
        ::SendMessageA(bar.Handle(), SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        return edges;
    }

    TApplication application{"Kolvex"};
    TCommandForm form{application, "KolvexStatusBarTest"};
    // Declared after the form because it needs the form's window, and destroyed before it.
    TStatusBar bar{form.Handle()};
};

struct TPanelCase {
    // In pixels, where -1 takes an equal share of what the fixed panels leave: {100, -1, -1} in
    // 401 leaves 301, so the edges lie at 100, 250 and 401.
    std::vector<int> Widths;
    int ClientWidth;
    std::vector<int> Edges;
};

TEST_F(StatusBarTest, PanelsFitTheWidthAfterResize)
{
    const TPanelCase cases[] = {
        {{150, 75, -1}, 500, {150, 225, 500}},
        {{150, 75, -1}, 700, {150, 225, 700}},
        {{-1, 100}, 600, {500, 600}},
        {{100, -1, -1}, 401, {100, 250, 401}},
        {{150, 75, -1}, 200, {150, 225, 225}},  // too narrow: the last panel has nothing left
    };
    for (const TPanelCase& c : cases) {
        SCOPED_TRACE(c.ClientWidth);
        bar.SetPanels(c.Widths);
        // Comes after SetPanels, so the edges read next are those computed for the new width.
        ResizeClient(c.ClientWidth);
        EXPECT_EQ(Edges(), c.Edges);
    }
}

TEST_F(StatusBarTest, LiesAlongTheBottomAfterResize)
{
    ResizeClient(500);
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    RECT bounds{};
    ::GetWindowRect(bar.Handle(), &bounds);
    ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.bottom, client.bottom);
    EXPECT_EQ(bounds.right - bounds.left, 500);
    EXPECT_EQ(bar.Height(), bounds.bottom - bounds.top);
    // Keeps the checks above from passing with a bar of no height.
    EXPECT_GT(bar.Height(), 10);
}

TEST_F(StatusBarTest, PanelsKeepTheirTexts)
{
    bar.SetPanels({150, 75, -1});
    bar.SetText(0, "12 macros");
    bar.SetText(2, "Running: Backup & Copy");
    EXPECT_EQ(bar.Text(0), "12 macros");
    // A panel whose text was never set reads as empty.
    EXPECT_EQ(bar.Text(1), "");
    EXPECT_EQ(bar.Text(2), "Running: Backup & Copy");
    bar.SetText(0, "");
    EXPECT_EQ(bar.Text(0), "");
}

} // namespace
