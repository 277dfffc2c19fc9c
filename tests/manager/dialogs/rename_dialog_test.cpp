// Tests of TdlgRename on real windows: the current name offered, a refused name keeping it open for another, Cancel.
#include <string>
#include <vector>

#include "manager/dialogs/rename_dialog.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/manager/dialogs/dialog_test_owner.h"
#include "ui/message_dialog.h"

namespace {

using namespace RenameDialogIds;

// Runs the rename dialog with a validator that refuses one name, and notes every name the
// validator is asked about. A script started before AskNewName works the dialog, while
// TMessageAnswers answers the message the refusal brings up. The validator writes to the fixture,
// so the tests look at its notes once the dialog has returned and the script is joined.
class RenameDialogTest : public ManagerDialogTest {
protected:
    // Refuses "Taken" with a message, as the macro list does for a name in use.
    TNameValidator Validator()
    {
        // The function keeps a pointer to the fixture, so it must not outlive the test. A name is
        // noted before it is judged, which is why refused names are in the list too.
        return [this](const std::string& name) {
            checked.push_back(name);
            if (name != "Taken") return true;
            ShowMessageDialog(application, "A macro named Taken exists already.", TMessageKind::Information,
                              TMessageButtons::Ok);
            return false;
        };
    }

    std::vector<std::string> checked;
};

TEST_F(RenameDialogTest, ARefusedNameKeepsTheDialogOpenUntilTheValidatorAcceptsAnother)
{
    // Has to be in place before the dialog opens, because the refusal shows a message in the
    // middle of OK and the dialog goes on only once that is answered.
    TMessageAnswers answers(application);
    std::string offered;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow dialog = driver.WaitForWindow(kRenameDialogClass, "Rename");
        const HWND edit = dialog.Control(txtNewName);
        driver.WaitUntil([&] { return dialog.FocusedControl() == edit; }, "the focus in the name edit");
        offered = dialog.Text(txtNewName);
        dialog.SetText(txtNewName, "Taken");
        dialog.Click("&OK");
        // The second name may be typed only after the message has been answered and the dialog is
        // back; otherwise the text and the click could arrive while the message still stands in
        // front.
        answers.WaitForCount(1);
        driver.WaitForWindow(kRenameDialogClass, "Rename");
        dialog.SetText(txtNewName, "Weekly report");
        dialog.Click("&OK");
    });
    const std::optional<std::string> name = AskNewName(application, Owner(), Owner(), "Daily report", Validator());
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(offered, "Daily report");
    EXPECT_EQ(name, "Weekly report");
    // Exactly two entries: one call for each OK, in order, and none for the offered name "Daily
    // report".
    EXPECT_EQ(checked, (std::vector<std::string>{"Taken", "Weekly report"}));
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"A macro named Taken exists already."});
}

TEST_F(RenameDialogTest, CancelGivesNoNameWithoutAskingTheValidator)
{
    TDialogScript script([](const TDialogDriver& driver) {
        const TDrivenWindow dialog = driver.WaitForWindow(kRenameDialogClass, "Rename");
        // Types the name the validator would refuse, so a validator called by Cancel would show up
        // both in the notes and as a message.
        dialog.SetText(txtNewName, "Taken");
        dialog.Click("&Cancel");
    });
    EXPECT_EQ(AskNewName(application, Owner(), Owner(), "Daily report", Validator()), std::nullopt);
    EXPECT_EQ(script.Join(), "");
    EXPECT_TRUE(checked.empty());
}

} // namespace
