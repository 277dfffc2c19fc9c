// Tests of TfrmGroupFolderErr on real windows: each way of answering it, and where it appears on its owner or the monitor.
#include <functional>
#include <string>

#include "manager/groups/group_folder_error_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

// Opens the folder error dialog once per case, with a script that answers it from beside the modal
// call. One test maps each way of answering to the result of AskGroupFolderError; the other moves
// the owner window first and compares where the dialog appears with a centre worked out from the
// owner or the screen. The script only notes the bounds, and the comparison waits until it is
// joined.
struct AnswerCase {
    std::string Name;
    std::function<void(const TDrivenWindow& form)> Answer;
    int Expected;
};

using GroupFolderErrorFormTest = ManagerDialogTest;

TEST_F(GroupFolderErrorFormTest, RemapGivesYesDeleteGivesNoAndClosingGivesNeither)
{
    const AnswerCase cases[] = {
        {"Remap Directory", [](const TDrivenWindow& form) { form.Click("Remap Directory"); }, IDYES},
        {"Delete Group", [](const TDrivenWindow& form) { form.Click("Delete Group"); }, IDNO},
        {"close box", [](const TDrivenWindow& form) { form.Close(); }, IDCANCEL},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialogScript script([&](const TDialogDriver& driver) {
            c.Answer(driver.WaitForWindow(kGroupFolderErrorFormClass, "Group Folder Error"));
        });
        EXPECT_EQ(AskGroupFolderError(application, Owner(), Owner()), c.Expected);
        EXPECT_EQ(script.Join(), "");
    }
}

// Owner is in screen coordinates, as left, top, right and bottom; OnOwner picks the rectangle the
// expected centre is taken from.
struct PlacementCase {
    std::string Name;
    RECT Owner;
    bool OnOwner;  // else centred on the monitor
};

TEST_F(GroupFolderErrorFormTest, AppearsCentredOnItsOwnerOrOnTheMonitorWhenThatWouldLeaveIt)
{
    // These are the sizes of the primary monitor, whose top left corner is 0, 0; that is why the
    // expected area starts there.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The second owner is centred at x = -200 and the third 150 below the bottom edge, so a dialog
    // centred on either would cross the edge of the monitor. The first has odd sizes, 601 by 401,
    // which brings rounding into the check.
    const PlacementCase cases[] = {
        {"owner inside the monitor", {200, 150, 801, 551}, true},
        {"owner half off the left edge", {-500, 300, 100, 700}, false},
        {"owner below the bottom edge", {300, screenHeight - 50, 900, screenHeight + 350}, false},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        owner.SetBounds(c.Owner.left, c.Owner.top, c.Owner.right - c.Owner.left, c.Owner.bottom - c.Owner.top);
        RECT placed{};
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow form = driver.WaitForWindow(kGroupFolderErrorFormClass, "Group Folder Error");
            placed = form.Bounds();
            form.Close();
        });
        AskGroupFolderError(application, Owner(), Owner());
        ASSERT_EQ(script.Join(), "");
        // Takes the bounds the owner really has, which need not be the ones that were asked for.
        RECT ownerBounds{};
        ::GetWindowRect(Owner(), &ownerBounds);
        const RECT area = c.OnOwner ? ownerBounds : RECT{0, 0, screenWidth, screenHeight};
        const int width = placed.right - placed.left;
        const int height = placed.bottom - placed.top;
        // The two halves are rounded down separately. For an area 600 wide and a dialog of 301 the
        // offset is 300 - 150 = 150, while half of the remaining 299 would give 149; keep this
        // form when changing the sum.
        EXPECT_EQ(placed.left, area.left + (area.right - area.left) / 2 - width / 2);
        EXPECT_EQ(placed.top, area.top + (area.bottom - area.top) / 2 - height / 2);
    }
}

} // namespace
