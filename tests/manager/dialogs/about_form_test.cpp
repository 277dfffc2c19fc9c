// Tests of TfrmAbout on real windows: the mark while it shows, one at a time, the link through the injected opener, Help's topic, the version line.
#include <string>
#include <vector>

#include "manager/dialogs/about_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace AboutFormIds;

using AboutFormTest = ManagerDialogTest;

// The box holds no address of its own: the link shows the page it is given and leaves the opening,
// with the referral text, to the caller.
TEST_F(AboutFormTest, MarkedWhileShownOneAtATimeTheLinkOpensTheHomePageAndHelpAsksForItsTopic)
{
    bool aboutShowing = false;
    int opened = 0;
    std::vector<int> helpTopics;
    bool markedAtLink = false;
    TAboutOptions options;
    options.HomePage = "https://home.example";
    options.OpenHomePage = [&] {
        ++opened;
        markedAtLink = aboutShowing;
        // A second About box while one shows: returns at once.
        ShowAbout(application, Owner(), Owner(), aboutShowing, options);
    };
    options.ShowHelp = [&](int topic) { helpTopics.push_back(topic); };
    std::string version;
    std::string link;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kAboutFormClass, "About Tavrix");
        version = form.Text(lblVersion);
        link = form.Text(Label6);
        // With the program's icon, as the program shows the box: painted whole (the paint is sent) first.
        ::RedrawWindow(form.Handle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::SendMessageA(form.Handle(), WM_NULL, 0, 0);
        SaveWindowPng(form.Handle(), ScreensFolder() + "about-box.png");
        form.ClickAt(Label6);
        form.Click("Help");
        form.Click("&OK");
    });
    ShowAbout(application, Owner(), Owner(), aboutShowing, options);
    EXPECT_EQ(script.Join(), "");
    EXPECT_FALSE(aboutShowing);
    EXPECT_TRUE(markedAtLink);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(link, "https://home.example");
    EXPECT_EQ(helpTopics, std::vector<int>{10});
    EXPECT_EQ(version, "Version 10.1.02e - April 2008");
}

} // namespace
