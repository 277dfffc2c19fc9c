// Tests of TfrmImporter on real windows: the start folder's scripts listed and all selected, a typed folder shown, the settings box switching its file's controls, a missing folder refused, Cancel.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager/import/importer_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace ImporterFormIds;

// Drives the real importer dialog and checks both what it shows and what ChooseScriptsToImport
// returns. Each test sets up its script before the call that opens the dialog and joins it after
// that call. The script copies what it sees into locals of the test, and these are compared only
// after Join. The fixture gives the tests two scratch folders, one to start in and one to type.
std::vector<std::string> ListItems(const TDrivenWindow& dialog)
{
    std::vector<std::string> items;
    const auto count = static_cast<int>(dialog.Send(lstSCP, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // Zeroed anew for each item, so an item that cannot be read gives an empty string and not
        // the text of the one before.
        char text[MAX_PATH] = {};
        dialog.Send(lstSCP, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

class ImporterFormTest : public ManagerDialogTest {
protected:
    void SetUp() override
    {
        ManagerDialogTest::SetUp();
        // The list must leave out notes.txt and give A.scp before b.scp, though b.scp is made
        // first.
        for (const char* name : {"b.scp", "A.scp", "notes.txt"})
            std::ofstream(std::filesystem::path(start.Path()) / name);
        // A folder whose name ends like a script must not be listed, while a file with the ending
        // in capitals must be.
        std::filesystem::create_directory(std::filesystem::path(other.Path()) / "sub.scp");
        std::ofstream(std::filesystem::path(other.Path()) / "C.SCP");
    }

    ScratchFolder start;
    ScratchFolder other;
};

TEST_F(ImporterFormTest, TheListShowsTheFolderTypedWithEveryScriptSelected)
{
    std::vector<std::string> atStart;
    std::vector<std::string> typed;
    // Starts as true, so a script that stops before reading the controls cannot pass the
    // EXPECT_FALSE below.
    bool settingsAtStart = true;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow dialog = driver.WaitForWindow(kImporterFormClass, "Import Scripts to Work");
        atStart = ListItems(dialog);
        settingsAtStart = dialog.Enabled(txtSettings) || dialog.Enabled(spSettings);
        dialog.SetText(txtSrcDir, other.Path());
        // Read with no wait, so the list must be filled again by the time SetText returns.
        typed = ListItems(dialog);
        dialog.Click(chkImportSettings);
        driver.WaitUntil([&] { return dialog.Enabled(txtSettings) && dialog.Enabled(spSettings); },
                         "the settings file's controls on");
        dialog.SetText(txtSettings, "X:\\old\\macros.dat");
        // The second click switches the box off again and leaves the typed name behind it, the
        // state the SettingsFile check needs.
        dialog.Click(chkImportSettings);
        dialog.Click(chkOverwrite);
        dialog.Click("OK");
    });
    const std::optional<TImporterChoice> choice = ChooseScriptsToImport(application, Owner(), "Work", start.Path());
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(atStart, (std::vector<std::string>{"A.scp", "b.scp"}));
    EXPECT_FALSE(settingsAtStart);
    EXPECT_EQ(typed, std::vector<std::string>{"C.SCP"});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->SourceFolder, other.Path());
    // The script never clicks in the list, so C.SCP is chosen only because listing a folder
    // selects all it shows.
    EXPECT_EQ(choice->Files, std::vector<std::string>{"C.SCP"});
    EXPECT_EQ(choice->SettingsFile, "") << "a name left in the box switched off is not used";
    EXPECT_TRUE(choice->Overwrite);
}

TEST_F(ImporterFormTest, AMissingFolderIsRefusedAndCancelChoosesNothing)
{
    TMessageAnswers answers(application);
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow dialog = driver.WaitForWindow(kImporterFormClass);
        dialog.SetText(txtSrcDir, start.Path() + "\\gone");
        dialog.Click("OK");
        answers.WaitForCount(1);
        // The refusal must leave the form open, or there would be no Cancel to click.
        driver.WaitForWindow(kImporterFormClass);
        dialog.Click("Cancel");
    });
    EXPECT_FALSE(ChooseScriptsToImport(application, Owner(), "All Macros", start.Path()));
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Source Directory Does Not Exist."});
}

} // namespace
