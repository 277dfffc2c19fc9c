// Tests of TfrmGroupProps on real windows: the checks of OK in their order, the results, Cancel, the layout without the quick-launch box, a disabled Cancel.
#include <filesystem>
#include <string>
#include <vector>

#include "manager/groups/group_props_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace GroupPropsFormIds;

// Works the group properties dialog through scripts that run beside the modal EditGroupProps call.
// TMessageAnswers answers the messages that OK brings up, in the order given, and the scripts use
// its count to know when an attempt is over. Values seen in the dialog go to locals that are
// checked after the script is joined. The tests cover the checks behind OK, Cancel, and the two
// options that hide the quick-launch box and disable Cancel.
constexpr char kCaption[] = "Macro Group Properties";

using GroupPropsFormTest = ManagerDialogTest;

// Sets the two edits and presses OK; then waits for the message that OK's check shows, and for the
// dialog to take input again.
void TryOk(const TDialogDriver& driver, const TDrivenWindow& form, const TMessageAnswers& answers, size_t messages,
           const std::string& name, const std::string& folder)
{
    form.SetText(txtGroupName, name);
    form.SetText(txtPath, folder);
    form.Click("&OK");
    // The number is the total since the test began, not that of this attempt. The second attempt
    // brings up a question and then an error, so the total goes from 1 to 3.
    answers.WaitForCount(messages);
    driver.WaitForWindow(kGroupPropsFormClass, kCaption);
}

// Each attempt gets one step further than the one before: no path, a path that cannot be made, a
// refused offer to make it, an accepted one with no name, then two bad names. The empty name goes
// unmentioned until the path is good, which shows that the path is checked first.
TEST_F(GroupPropsFormTest, OkChecksThePathThenTheNameAndKeepsTheDialogOpenUntilBothAreGood)
{
    const ScratchFolder scratch;
    // A folder cannot be made below a plain file, so this path fails even after Yes.
    const std::string underAFile = scratch.Write("plain.txt", "not a folder") + "\\sub";
    // Neither Macros nor Reports is there yet, so both levels have to be made.
    const std::string missing = scratch.File("Macros\\Reports");
    // One answer per message over the six attempts, which take 1, 2, 1, 2, 1 and 1 of them. Adding
    // or dropping an attempt shifts the answers after it and the totals passed to TryOk.
    TMessageAnswers answers(application, {"OK", "Yes", "OK", "No", "Yes", "OK", "OK", "OK"});
    bool existedAfterNo = true;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kGroupPropsFormClass, kCaption);
        TryOk(driver, form, answers, 1, "", "");
        TryOk(driver, form, answers, 3, "", underAFile);
        TryOk(driver, form, answers, 4, "", missing);
        // Has to be read before the next attempt, which answers Yes and makes the folder.
        existedAfterNo = std::filesystem::exists(missing);
        TryOk(driver, form, answers, 6, "", missing);
        // The folder is there from the attempt before, so from here on there is no question and
        // each OK brings up just the message about the name.
        TryOk(driver, form, answers, 7, "Reports: old", missing);
        TryOk(driver, form, answers, 8, "all macros", missing);
        form.SetText(txtGroupName, "Reports");
        // The box starts checked and has three states, so one click takes it to grayed and not to
        // unchecked, as the result below shows.
        form.Click("Add Macros to &QuickLaunch");
        form.Click("&OK");
    });
    const std::optional<TGroupProps> props =
        EditGroupProps(application, Owner(), Owner(), {"", "", TCheckState::Checked});
    EXPECT_EQ(script.Join(), "");
    const std::string notThere = "The directory you entered does not exist, shall I create it?";
    const std::string noName = "Please enter a name for this group.";
    const std::vector<std::string> expected{"Please enter a valid path.",
                                            notThere,
                                            "This path is invalid.  Could not create directory.",
                                            notThere,
                                            notThere,
                                            noName};
    const std::vector<std::string> texts = answers.Texts();
    // Must hold before the texts are picked by index below.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6), expected);
    EXPECT_NE(texts[6].find("cannot contain"), std::string::npos) << texts[6];
    EXPECT_NE(texts[7].find("\"All Macros\""), std::string::npos) << texts[7];
    EXPECT_FALSE(existedAfterNo);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    ASSERT_TRUE(props.has_value());
    EXPECT_EQ(props->Name, "Reports");
    EXPECT_EQ(props->Folder, missing);
    EXPECT_EQ(props->QuickLaunch, TCheckState::Grayed);
}

TEST_F(GroupPropsFormTest, CancelClosesWithoutChecks)
{
    TMessageAnswers answers(application);
    TDialogScript script([](const TDialogDriver& driver) {
        driver.WaitForWindow(kGroupPropsFormClass, kCaption).Click("&Cancel");
    });
    // Name and folder are both empty here, which OK would refuse with a message; Cancel returns
    // nothing and shows none.
    EXPECT_EQ(EditGroupProps(application, Owner(), Owner(), {}), std::nullopt);
    EXPECT_EQ(script.Join(), "");
    EXPECT_TRUE(answers.Texts().empty());
}

TEST_F(GroupPropsFormTest, WithoutTheQuickLaunchBoxTheButtonsTakeItsRowAndTheWindowShrinksAsMuch)
{
    struct TLayout {
        RECT Window{};
        RECT Quick{};
        RECT Ok{};
        RECT Cancel{};
        bool QuickVisible = false;
    };
    // Opens the dialog once, measures it and cancels it. The layout is filled in by the script, so
    // it is returned only after Join.
    const auto layoutOf = [&](bool showQuickLaunch) {
        TLayout layout;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow form = driver.WaitForWindow(kGroupPropsFormClass, kCaption);
            layout = {form.Bounds(), form.ControlBounds(chkQuick), form.ControlBounds(Button1),
                      form.ControlBounds(Button2), form.ControlVisible(chkQuick)};
            form.Click("&Cancel");
        });
        // The first option shows the quick-launch box, the second enables Cancel.
        EditGroupProps(application, Owner(), Owner(), {}, {showQuickLaunch, true});
        EXPECT_EQ(script.Join(), "");
        return layout;
    };
    const TLayout full = layoutOf(true);
    const TLayout shorter = layoutOf(false);
    // The distance from the box's row to the buttons' row. With the box at 100 and OK at 130 it is
    // 30: the buttons move up by 30 and the window gets 30 shorter.
    const int shift = full.Ok.top - full.Quick.top;
    EXPECT_GT(shift, 0);
    EXPECT_TRUE(full.QuickVisible);
    EXPECT_FALSE(shorter.QuickVisible);
    // Bounds are compared relative to the top of their own window, because a window of another
    // height may appear at another place on the screen.
    EXPECT_EQ(shorter.Ok.top - shorter.Window.top, full.Quick.top - full.Window.top);
    EXPECT_EQ(shorter.Cancel.top - shorter.Window.top, full.Quick.top - full.Window.top);
    EXPECT_EQ(shorter.Window.bottom - shorter.Window.top, full.Window.bottom - full.Window.top - shift);
}

TEST_F(GroupPropsFormTest, ADisabledCancelLeavesOnlyOk)
{
    const ScratchFolder scratch;
    bool cancelEnabled = true;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kGroupPropsFormClass, kCaption);
        cancelEnabled = form.Enabled(Button2);
        // Tries the close box and then Escape; had either closed the dialog, the steps below would
        // find no window and no result would come back. The key is posted so that it passes
        // through the message loop, where a dialog handles Escape, as a real key press does.
        form.Close();
        ::PostMessageA(form.Control(txtPath), WM_KEYDOWN, VK_ESCAPE, 0);
        form.SetText(txtGroupName, "Remapped");
        form.SetText(txtPath, scratch.Path());
        form.Click("&OK");
    });
    const std::optional<TGroupProps> props =
        EditGroupProps(application, Owner(), Owner(), {"Lost", "", TCheckState::Unchecked}, {true, false});
    EXPECT_EQ(script.Join(), "");
    EXPECT_FALSE(cancelEnabled);
    ASSERT_TRUE(props.has_value());
    // The new name and folder show that the result came from the OK at the end and not from the
    // values passed in.
    EXPECT_EQ(props->Name, "Remapped");
    EXPECT_EQ(props->Folder, scratch.Path());
}

} // namespace
