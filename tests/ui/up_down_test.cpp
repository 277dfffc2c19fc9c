// Tests of TUpDown and TDigitEdit on a tab page, as the properties dialog holds them: steps by the arrow keys with both notices in order, the range's ends, a typed buddy text read back, keys that are no digits dropped.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/application.h"
#include "ui/digit_edit.h"
#include "ui/form.h"
#include "ui/tab_book.h"
#include "ui/up_down.h"

namespace {

class UpDownTest : public ::testing::Test {
protected:
    UpDownTest()
    {
        book.SetVisible(true);
        edit.SetVisible(true);
        upDown.SetRange(0, 23);
        upDown.OnChanging = [this] { notices.push_back("changing " + edit.Text()); };
        upDown.OnClick = [this] { notices.push_back("click " + edit.Text()); };
        form.Show();
    }

    // An arrow key in the buddy, as typed; the click notice comes from the queue.
    void Step(WORD key)
    {
        ::SendMessageA(edit.Handle(), WM_KEYDOWN, key, 0);
        ::SendMessageA(edit.Handle(), WM_KEYUP, key, 0);
        application.ProcessMessages();
    }

    TApplication application{"Kolvex"};
    TForm form{application, {"KolvexUpDownTest", "Up-down", TBorderStyle::Dialog, 100, 100, 300, 200}};
    TTabBook book{form.Handle(), 100, {0, 0, 280, 160}};
    TTabPage& page = book.AddPage("Time");
    TDigitEdit edit{page.Handle(), 101, {10, 10, 60, 32}};
    TUpDown upDown{page.Handle(), 102, edit.Handle()};
    std::vector<std::string> notices;
};

TEST_F(UpDownTest, AnArrowKeyTellsBeforeAndAfterTheStepAndTheBuddyShowsTheNewPosition)
{
    upDown.SetPosition(7);
    EXPECT_EQ(edit.Text(), "7");
    EXPECT_TRUE(notices.empty()) << "setting the position is no step of the user's";

    Step(VK_UP);
    EXPECT_EQ(upDown.Position(), 8);
    EXPECT_EQ(notices, (std::vector<std::string>{"changing 7", "click 8"}));
}

TEST_F(UpDownTest, StepsStopAtTheEndsOfTheRange)
{
    upDown.SetPosition(23);
    Step(VK_UP);
    EXPECT_EQ(upDown.Position(), 23);
    upDown.SetPosition(0);
    Step(VK_DOWN);
    EXPECT_EQ(upDown.Position(), 0);
    EXPECT_EQ(edit.Text(), "0");
    EXPECT_EQ(upDown.Minimum(), 0);
    EXPECT_EQ(upDown.Maximum(), 23);
}

TEST_F(UpDownTest, AStepStartsFromWhatWasTypedIntoTheBuddy)
{
    upDown.SetPosition(3);
    edit.SetValue("12");
    Step(VK_DOWN);
    EXPECT_EQ(edit.Text(), "11");
}

TEST_F(UpDownTest, TheDigitEditTakesDigitsAndControlCharactersOnly)
{
    edit.SetValue("");
    for (char c : std::string("1a:2 -3")) ::SendMessageA(edit.Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
    EXPECT_EQ(edit.Text(), "123");
    ::SendMessageA(edit.Handle(), WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(edit.Text(), "12");
}

} // namespace
