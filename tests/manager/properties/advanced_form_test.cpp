// Tests of TfrmAdvanced on real windows: what the filled values show, what OK hands back after the user's changes, Cancel, the clicks the properties dialog counts, where it stands, and the keys the time edits take.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/properties/advanced_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace AdvancedFormIds;

// The defaults mean no stop time: both time texts are empty, which the dialog shows as Repeat
// Continuously.
const TAdvancedSchedule kContinuous{};
// Differs from the defaults in the stop time, the recovery and the service, so a field that is not
// filled in or not handed back shows up. Recovery "1" is optRunIm; in the table below "0" is
// optNoRecovery and "2" optRunOnStartup.
const TAdvancedSchedule kStopAtHalfPastFive{.RepeatUntilHour = "05", .RepeatUntilMinute = "30", .Recovery = "1",
                                            .AllowService = false};

// What the dialog shows once filled.
struct TShown {
    // The id of the checked option, or 0 when no option of the group is checked.
    int CheckedRepeat;
    std::string Hour;
    std::string Minute;
    int CheckedRecovery;
    bool AllowService;
};

TShown ShownBy(const TDrivenWindow& dialog)
{
    // Returns the first checked id, so it would not notice two checked options in one group; the
    // test of the option groups looks at that.
    const auto checked = [&](std::initializer_list<int> ids) {
        for (const int id : ids)
            if (dialog.CheckState(id) == BST_CHECKED) return id;
        return 0;
    };
    return {checked({optContinuous, optStopTime}), dialog.Text(txtHour), dialog.Text(txtMin),
            checked({optNoRecovery, optRunIm, optRunOnStartup}), dialog.CheckState(chkAllowService) == BST_CHECKED};
}

// One run of the dialog: Filled goes in, Shown is read before the user acts, Chosen is what must
// come back after OK.
struct TEditCase {
    const char* Name;
    TAdvancedSchedule Filled;
    TShown Shown;
    // What the user does before OK.
    std::function<void(const TDrivenWindow&)> Change;
    TAdvancedSchedule Chosen;
    // How often the dialog calls the owner's callback. Clicks on the options and the check box
    // count; typing in the edits and pressing OK do not.
    int Clicks;
};

// EditAdvancedSchedule returns once the dialog is closed, so the user's part has to run beside it,
// in a TDialogScript that is set up first.
class AdvancedFormTest : public ManagerDialogTest {
protected:
    // Shows the dialog over the owner, runs `drive` on it, and returns EditAdvancedSchedule's answer.
    bool Edit(TAdvancedSchedule& values, const std::function<void(const TDrivenWindow&)>& drive)
    {
        // The script waits for the window before driving it. Every `drive` has to end by closing
        // the dialog, by OK, Cancel or Escape, or the call below does not return.
        TDialogScript script([&](const TDialogDriver& driver) { drive(driver.WaitForWindow(kAdvancedFormClass, kAdvancedFormCaption)); });
        const bool accepted = EditAdvancedSchedule(application, Owner(), values, [this] { ++clicks; });
        // Join gives the script's error text, empty when all went well. Without this check a
        // failed wait or click would pass unnoticed.
        EXPECT_EQ(script.Join(), "");
        return accepted;
    }

    // GoogleTest makes a new fixture for each test but not for each row of a table, so the loops
    // set this back to 0 themselves.
    int clicks = 0;
};

TEST_F(AdvancedFormTest, FilledValuesShowAndOkHandsBackTheChoices)
{
    const TEditCase cases[] = {
        {"continuous, unchanged", kContinuous, {optContinuous, "", "", optNoRecovery, true}, nullptr, kContinuous, 0},
        {"a stop time, unchanged: the texts as stored",
         kStopAtHalfPastFive,
         {optStopTime, "05", "30", optRunIm, false},
         nullptr,
         kStopAtHalfPastFive,
         0},
        // The record parser reads the empty fields as "0".
        {"a stop chosen with the edits left empty",
         kContinuous,
         {optContinuous, "", "", optNoRecovery, true},
         [](const TDrivenWindow& d) { d.Click(optStopTime); },
         {.RepeatUntilHour = "", .RepeatUntilMinute = ""},
         1},
        {"a minute past the up-down's range is kept as typed",
         kStopAtHalfPastFive,
         {optStopTime, "05", "30", optRunIm, false},
         [](const TDrivenWindow& d) {
             // Neither text is tidied up: "7" gets no leading zero and "75" is not cut to the
             // up-down's maximum of 59.
             d.SetText(txtHour, "7");
             d.SetText(txtMin, "75");
         },
         {.RepeatUntilHour = "7", .RepeatUntilMinute = "75", .Recovery = "1", .AllowService = false},
         0},
        {"back to continuous forgets the stop time",
         kStopAtHalfPastFive,
         {optStopTime, "05", "30", optRunIm, false},
         [](const TDrivenWindow& d) { d.Click(optContinuous); },
         {.Recovery = "1", .AllowService = false},
         1},
        {"another recovery and the service allowed",
         kStopAtHalfPastFive,
         {optStopTime, "05", "30", optRunIm, false},
         [](const TDrivenWindow& d) {
             // Two clicks, one on an option and one on the check box, make the expected count of
             // 2; the stop time must come through untouched.
             d.Click(optRunOnStartup);
             d.Click(chkAllowService);
         },
         {.RepeatUntilHour = "05", .RepeatUntilMinute = "30", .Recovery = "2", .AllowService = true},
         2},
        {"recovery back to the scheduled start and the service refused",
         {.Recovery = "2"},
         {optContinuous, "", "", optRunOnStartup, true},
         [](const TDrivenWindow& d) {
             d.Click(optNoRecovery);
             d.Click(chkAllowService);
         },
         {.Recovery = "0", .AllowService = false},
         2},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        clicks = 0;
        TAdvancedSchedule values = c.Filled;
        TShown shown{};
        const bool accepted = Edit(values, [&](const TDrivenWindow& dialog) {
            // Read before the change, since afterwards the controls no longer show the filled
            // values.
            shown = ShownBy(dialog);
            // Rows with nullptr hold an empty function, and calling that would throw.
            if (c.Change) c.Change(dialog);
            // OK comes last because it closes the dialog and copies the choices into `values`,
            // which is compared after Edit returns.
            dialog.Click(btnOK);
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(shown.CheckedRepeat, c.Shown.CheckedRepeat);
        EXPECT_EQ(shown.Hour, c.Shown.Hour);
        EXPECT_EQ(shown.Minute, c.Shown.Minute);
        EXPECT_EQ(shown.CheckedRecovery, c.Shown.CheckedRecovery);
        EXPECT_EQ(shown.AllowService, c.Shown.AllowService);
        EXPECT_EQ(values.RepeatUntilHour, c.Chosen.RepeatUntilHour);
        EXPECT_EQ(values.RepeatUntilMinute, c.Chosen.RepeatUntilMinute);
        EXPECT_EQ(values.Recovery, c.Chosen.Recovery);
        EXPECT_EQ(values.AllowService, c.Chosen.AllowService);
        EXPECT_EQ(clicks, c.Clicks);
    }
}

// The captions as the user reads them, in the order of the controls; the picture lands in the build's
// screens folder for anyone to look at.
TEST_F(AdvancedFormTest, ShowsItsGroupsOptionsAndButtons)
{
    std::vector<std::string> texts;
    std::string picture;
    TAdvancedSchedule values = kStopAtHalfPastFive;
    Edit(values, [&](const TDrivenWindow& dialog) {
        texts = dialog.ChildTexts();
        // The picture is taken only when the variable is set; without it the test still checks the
        // captions.
        if (const char* screens = std::getenv("KOLVEX_SCREENS_DIR")) {
            std::filesystem::create_directories(screens);
            picture = (std::filesystem::path(screens) / "advanced-schedule.png").string();
            EXPECT_TRUE(SaveWindowPng(dialog.Handle(), picture));
        }
        // Closes the dialog without touching the values, as this test is about looks alone.
        dialog.Click(btnCancel);
    });
    // Order counts as well as wording. The empty texts belong to controls without a caption, and
    // the & marks the letter that works with Alt.
    const std::vector<std::string> expected = {
        "When Repeating ...", "Repeat Continuously", "Stop and reset at/after :", "05", "", ":", "30", "",
        "Recovery", "When System Restarts ...", "Run Macro at Scheduled Start Time",
        "Run Immediately if Schedule was Missed", "Run Immediately Anyway", "Scheduler Service: ",
        "Allow Scheduler Service to Run this Macro", "&OK", "&Cancel"};
    EXPECT_EQ(texts, expected);
}

// Clicks one option in each group. Were the two groups joined, the second click would clear the
// first, and optRunOnStartup would no longer be checked.
TEST_F(AdvancedFormTest, OneOptionOfEachGroupStaysChosenAndTheUpDownsKeepTheirRanges)
{
    TAdvancedSchedule values = kStopAtHalfPastFive;
    Edit(values, [](const TDrivenWindow& dialog) {
        dialog.Click(optRunOnStartup);
        dialog.Click(optContinuous);
        const TDialogDriver driver;
        // Waits for the later click to take effect before the other options are read.
        driver.WaitUntil([&] { return dialog.CheckState(optContinuous) == BST_CHECKED; }, "Repeat Continuously chosen");
        EXPECT_EQ(dialog.CheckState(optStopTime), BST_UNCHECKED);
        EXPECT_EQ(dialog.CheckState(optRunOnStartup), BST_CHECKED);
        EXPECT_EQ(dialog.CheckState(optRunIm), BST_UNCHECKED);
        EXPECT_EQ(dialog.CheckState(optNoRecovery), BST_UNCHECKED);
        for (const auto& [upDown, maximum] : {std::pair{udHour, 23}, std::pair{udMin, 59}}) {
            // Starts at -1, so that a message left unanswered cannot pass for the expected lower
            // limit of 0.
            INT low = -1;
            INT high = -1;
            // The range is read into this thread's memory: both are in the same process.
            dialog.Send(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, maximum);
        }
        dialog.Click(btnOK);
    });
}

// The callback runs at the moment of the click, so Cancel cannot take the count back, whereas the
// values are written on OK alone.
TEST_F(AdvancedFormTest, CancelLeavesTheValuesButTheClicksWereCounted)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "the Cancel button");
        clicks = 0;
        TAdvancedSchedule values = kStopAtHalfPastFive;
        const bool accepted = Edit(values, [byEscape](const TDrivenWindow& dialog) {
            dialog.Click(optContinuous);
            dialog.Click(optNoRecovery);
            dialog.SetText(txtMin, "45");
            // The key is posted, not sent, so that it passes through the dialog's message loop, as
            // a real key press does; a sent message would go straight to the edit.
            if (byEscape)
                ::PostMessageA(dialog.Control(txtMin), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                dialog.Click(btnCancel);
        });
        EXPECT_FALSE(accepted);
        EXPECT_EQ(values, kStopAtHalfPastFive);
        // The two option clicks; the new minute text and the closing itself add nothing.
        EXPECT_EQ(clicks, 2);
    }
}

TEST_F(AdvancedFormTest, TheTimeEditsDropPrintableKeysOtherThanDigits)
{
    TAdvancedSchedule values = kStopAtHalfPastFive;
    std::string hour;
    std::string minute;
    Edit(values, [&](const TDrivenWindow& dialog) {
        dialog.SetText(txtHour, "");
        // The characters go in one by one as WM_CHAR, the message a typed key produces. Of "1a:-2
        // x" the letters, the signs and the space are dropped, which leaves "12".
        for (const char key : std::string("1a:-2 x"))
            dialog.Send(txtHour, WM_CHAR, static_cast<unsigned char>(key), 1);
        hour = dialog.Text(txtHour);
        // Backspace is a control character: it passes and takes the last digit away.
        dialog.Send(txtMin, EM_SETSEL, 2, 2);
        // With the caret after "30", Backspace leaves "3", the 9 makes it "39", and the e is
        // dropped.
        dialog.Send(txtMin, WM_CHAR, VK_BACK, 1);
        dialog.Send(txtMin, WM_CHAR, '9', 1);
        dialog.Send(txtMin, WM_CHAR, 'e', 1);
        minute = dialog.Text(txtMin);
        dialog.Click(btnOK);
    });
    EXPECT_EQ(hour, "12");
    EXPECT_EQ(minute, "39");
    EXPECT_EQ(values.RepeatUntilHour, "12");
    EXPECT_EQ(values.RepeatUntilMinute, "39");
}

// Centred on the properties dialog while it fits on that dialog's monitor, else in the monitor's centre.
TEST_F(AdvancedFormTest, StandsOnItsOwnerOrInTheCentreOfTheOwnersMonitor)
{
    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the size is filled in first.
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // The whole monitor, not the work area without the taskbar, is what the dialog is centred in.
    const RECT screen = monitor.rcMonitor;
    struct TPlaceCase {
        const char* Name;
        RECT Owner;
        bool OnOwner;
    };
    // The second owner is 600 by 500 with its centre exactly on the monitor's top left corner. A
    // dialog centred on it would stick out to the left and above, so it must go to the monitor's
    // centre.
    const TPlaceCase cases[] = {
        {"inside the monitor", {300, 200, 900, 700}, true},
        {"the owner's top left corner off the monitor", {screen.left - 300, screen.top - 250, screen.left + 300,
                                                         screen.top + 250},
         false},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ::MoveWindow(Owner(), c.Owner.left, c.Owner.top, c.Owner.right - c.Owner.left, c.Owner.bottom - c.Owner.top,
                     TRUE);
        RECT placed{};
        TAdvancedSchedule values;
        Edit(values, [&](const TDrivenWindow& dialog) {
            // The bounds have to be read while the dialog is open, before Cancel destroys the
            // window.
            placed = dialog.Bounds();
            dialog.Click(btnCancel);
        });
        const RECT around = c.OnOwner ? c.Owner : screen;
        const int width = placed.right - placed.left;
        const int height = placed.bottom - placed.top;
        // Both halves are rounded down separately, and the order matters for odd sizes: on the
        // first owner a width of 401 gives 300 + 300 - 200 = 400, while 300 + (600 - 401) / 2
        // would give 399.
        EXPECT_EQ(placed.left, around.left + (around.right - around.left) / 2 - width / 2);
        EXPECT_EQ(placed.top, around.top + (around.bottom - around.top) / 2 - height / 2);
    }
}

} // namespace
