// A user's session with the macro library on disk: the first start puts every macro in "General", a new group is made in the real dialog, a macro is dropped on it, and the table, the group files and the macro's script end up where they belong.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "manager/groups/group_files.h"
#include "manager/groups/group_names.h"
#include "manager/groups/group_prompts.h"
#include "manager/groups/group_props_form.h"
#include "manager/groups/library_files.h"
#include "manager/groups/macro_groups.h"
#include "manager/library/macro_library.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/dialogs/dialog_test_owner.h"
#include "tests/manager/groups/fake_group_services.h"

namespace {

using MacroLibrarySession = ManagerDialogTest;

std::string Read(const std::string& path) { return ScratchFolder::ReadFileBytes(path); }

TEST_F(MacroLibrarySession, ANewGroupFromTheDialogTakesADroppedMacroWithItsScript)
{
    const ScratchFolder data;
    const std::string reports = data.File("Reports");
    std::filesystem::create_directory(reports);
    // Both records have an empty group field, which Start must fill. Only Daily gets a script
    // file.
    data.Write("macros.dat", "Daily:1::::::\"\"::::nn:nn:0::00:00:1::H::I:Y:0::\r\n"
                             "Weekly:2::::::\"\"::::nn:nn:0::00:00:1::H::I:Y:0::\r\n");
    data.Write("Daily.scp", "Let>A=1");

    TDiskFileSystem disk;
    TMacroLibrary library({data.Path(), true, ""}, disk);
    // The table is loaded before Start, which needs the records to put them in a group.
    ASSERT_TRUE(library.LoadTable().Succeeded());
    TTableGroupRecords records(library.Table());
    TDialogGroupPrompts prompts(application, Owner(), Owner());
    TShellGroupFiles files;
    TSafeWholeFiles wholeFiles(disk);
    FakeView view;
    TMacroGroups groups({records, prompts, files, wholeFiles, view}, data.Path(), GroupNameProblem);

    groups.Start();
    EXPECT_EQ(library.Table().ReadMacroRecord(0).Group, "General");
    EXPECT_EQ(library.Table().ReadMacroRecord(1).Group, "General");
    EXPECT_EQ(Read(data.File("groups.dat")), "All Macros\r\n\tGeneral\r\n");

    // Node 0 is "All Macros", so the new group is made directly under it, with one tab in
    // groups.dat like General.
    groups.SelectNode(0);
    TMessageAnswers answers(application);
    // NewGroup does not return until the dialog is closed, so the script that closes it must be
    // waiting already.
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kGroupPropsFormClass, "Macro Group Properties");
        EXPECT_FALSE(form.ControlVisible(GroupPropsFormIds::chkQuick));
        EXPECT_EQ(form.Text(GroupPropsFormIds::txtPath), data.Path());
        form.SetText(GroupPropsFormIds::txtGroupName, "Reports");
        form.SetText(GroupPropsFormIds::txtPath, reports);
        form.Click("&OK");
    });
    groups.NewGroup();
    EXPECT_EQ(script.Join(), "");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(answers.Texts().empty()) << answers.Texts().front();
    EXPECT_EQ(Read(data.File("groups.dat")), "All Macros\r\n\tGeneral\r\n\tReports\r\n");
    EXPECT_NE(Read(data.File("groups.ini")).find("[Reports]\r\nPath=" + reports + "\r\n"), std::string::npos)
        << Read(data.File("groups.ini"));

    // Nodes count in the order of groups.dat: 0 is All Macros, 1 General and 2 Reports.
    groups.DropMacros(2, {"Daily"});
    EXPECT_EQ(Read(reports + "\\Daily.scp"), "Let>A=1");
    // The script is moved and not copied, so the old place must be empty.
    EXPECT_FALSE(std::filesystem::exists(data.File("Daily.scp")));
    EXPECT_EQ(groups.GroupFolder("Reports"), reports);

    ASSERT_TRUE(library.SaveTable().Succeeded());
    TMacroLibrary reread({data.Path(), true, ""}, disk);
    ASSERT_TRUE(reread.LoadTable().Succeeded());
    // Found by name, so the check does not depend on the order of the saved records.
    EXPECT_EQ(reread.Table().ReadMacroRecord(reread.Table().FindMacro("Daily")).Group, "Reports");
    EXPECT_EQ(reread.Table().ReadMacroRecord(reread.Table().FindMacro("Weekly")).Group, "General");
}

} // namespace
