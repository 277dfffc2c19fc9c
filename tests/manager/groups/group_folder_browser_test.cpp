// Tests of the group folder dialog, opened from TfrmGroupProps: where it starts and appears, OK and New Directory following the selection, a new folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <shlobj.h>

#include "manager/groups/group_folder_browser.h"
#include "manager/groups/group_props_form.h"
#include "manager/dialogs/input_prompt_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using GroupFolderBrowserIds::btnNewDir;
using GroupPropsFormIds::txtPath;

// Drives the folder dialog through three openings from one group properties dialog: making a new
// folder, OK, and Cancel after leaving the file system folders. The script runs beside the modal
// EditGroupProps call and stores what it sees in TBrowseSeen, and the test checks that after the
// script is joined. Each opening starts from the path the one before it left in the edit, so the
// order of the steps matters. The class name here is the one Windows gives its standard dialog
// boxes, so the caption is needed to tell the folder dialog apart.
constexpr char kFolderDialogClass[] = "#32770";

// Compares whole texts: a child that holds the path as part of a longer text does not count.
bool Shows(const TDrivenWindow& window, const std::string& text)
{
    const std::vector<std::string> texts = window.ChildTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What the folder dialog showed and gave back during three browses.
struct TBrowseSeen {
    bool Explains = false;
    RECT Dialog{};
    RECT Props{};
    bool NewDirectoryOnFolder = false;
    std::string Prompt;
    std::string PromptDefault;
    std::string PathAfterNewFolder;
    std::string PathAfterOk;
    // This and the next flag start as true because the test expects false; a value the script
    // never wrote cannot pass.
    bool OkOffTheFolders = true;
    bool NewDirectoryOffTheFolders = true;
    std::string PathAfterCancel;
};

using GroupFolderBrowserTest = ManagerDialogTest;

// Wine's folder dialog, once it has left the file system folders, sometimes ignores a selection of a
// folder by path; so the selection that leaves them comes last.
TEST_F(GroupFolderBrowserTest, StartsInThePathMakesANewDirectoryThereAndOffersOkOnlyOnFolders)
{
    const ScratchFolder scratch;
    // Only the path is made up here. The folder itself has to come from the dialog, which the
    // is_directory check at the end relies on.
    const std::string fresh = scratch.File("Fresh");
    TBrowseSeen seen;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow props = driver.WaitForWindow(kGroupPropsFormClass, "Macro Group Properties");
        props.Click("...");
        const TDrivenWindow browser = driver.WaitForWindow(kFolderDialogClass, kGroupFolderBrowserCaption);
        // The start folder is selected some time after the window appears, so the controls are
        // read only once its path is shown.
        driver.WaitUntil([&] { return Shows(browser, scratch.Path()); }, "the start folder in the status text");
        seen.Explains = Shows(browser, "Select Folder to Store Macros in:");
        seen.Dialog = browser.Bounds();
        seen.Props = props.Bounds();
        seen.NewDirectoryOnFolder = browser.Enabled(btnNewDir);
        browser.Click("&New Directory");
        const TDrivenWindow prompt = driver.WaitForWindow(kInputPromptFormClass, "New Directory");
        seen.Prompt = prompt.Text(InputPromptFormIds::lblPrompt);
        seen.PromptDefault = prompt.Text(InputPromptFormIds::txtValue);
        prompt.SetText(InputPromptFormIds::txtValue, "Fresh");
        prompt.Click("&OK");
        // Naming the new folder closes the folder dialog as well, and its path is then already in
        // the edit of the properties dialog.
        driver.WaitUntilClosed(browser);
        seen.PathAfterNewFolder = props.Text(txtPath);

        // Nothing clicks "..." before this: after a new folder the dialog comes back by itself,
        // with that folder selected.
        const TDrivenWindow reopened = driver.WaitForWindow(kFolderDialogClass, kGroupFolderBrowserCaption);
        driver.WaitUntil([&] { return Shows(reopened, fresh); }, "the new folder selected");
        // Overwrites the path the new folder left in the edit, so the value read after OK can only
        // have been put there by OK.
        props.SetText(txtPath, "somewhere else");
        reopened.Click("OK");
        driver.WaitUntilClosed(reopened);
        driver.WaitForWindow(kGroupPropsFormClass, "Macro Group Properties");
        seen.PathAfterOk = props.Text(txtPath);

        props.Click("...");
        const TDrivenWindow third = driver.WaitForWindow(kFolderDialogClass, kGroupFolderBrowserCaption);
        // Waits for the enabled state first, so that the later wait for the disabled one sees a
        // change and not a button that was not yet enabled.
        driver.WaitUntil([&] { return third.Enabled(btnNewDir); }, "New Directory enabled on the start folder");
        // The computer node lists the drives and has no file system path of its own, so it is a
        // selection that cannot serve as a folder.
        LPITEMIDLIST computer = nullptr;
        ::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer);
        // FALSE tells the dialog that the last argument is an item list and not a path string. The
        // list must stay allocated until the dialog has handled the message.
        third.SendToWindow(BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(computer));
        ::CoTaskMemFree(computer);
        driver.WaitUntil([&] { return !third.Enabled(btnNewDir); }, "New Directory disabled off the folders");
        seen.OkOffTheFolders = third.Enabled(IDOK);
        seen.NewDirectoryOffTheFolders = third.Enabled(btnNewDir);
        third.Click("Cancel");
        driver.WaitUntilClosed(third);
        driver.WaitForWindow(kGroupPropsFormClass, "Macro Group Properties");
        seen.PathAfterCancel = props.Text(txtPath);
        props.Click("&Cancel");
    });
    EditGroupProps(application, Owner(), Owner(), {"Work", scratch.Path(), TCheckState::Unchecked});
    // Stops here when a step failed, since the values below would then be only partly filled in.
    ASSERT_EQ(script.Join(), "");
    EXPECT_TRUE(seen.Explains);
    const int width = seen.Dialog.right - seen.Dialog.left;
    // Checks the horizontal centring only. With the properties dialog from 100 to 500 and a folder
    // dialog 300 wide, the left edge is 100 + 200 - 150 = 150.
    EXPECT_EQ(seen.Dialog.left, seen.Props.left + (seen.Props.right - seen.Props.left) / 2 - width / 2);
    EXPECT_TRUE(seen.NewDirectoryOnFolder);
    EXPECT_EQ(seen.Prompt, "Enter New Sub-directory:");
    EXPECT_EQ(seen.PromptDefault, "");
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_EQ(seen.PathAfterNewFolder, fresh);
    EXPECT_EQ(seen.PathAfterOk, fresh);
    EXPECT_FALSE(seen.OkOffTheFolders);
    EXPECT_FALSE(seen.NewDirectoryOffTheFolders);
    // Still the path from the second opening: Cancel does not write the edit.
    EXPECT_EQ(seen.PathAfterCancel, fresh);
}

} // namespace
