// The File menu's import in the real program, worked from outside as a user works it: a folder of scripts chosen, settings taken from another installation's table (its scripts without a line copied but made no macros), the records and their files in the library, the table on disk; a missing folder refused and Cancel importing nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/import/import_rules.h"
#include "manager/import/importer_form.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;
namespace Ids = ImporterFormIds;

constexpr auto kStartTimeout = 30s;
// Another installation's record of Bravo: weekdays at 09:30, a log file with a drive colon, F9.
const std::string kBravoSettings =
    "Bravo:23456:09:30:0:0:1:0:\"C:\\logs\\bravo.log\":0::F9:nn:nn:0::00:00:1::H:Old:I:Y";

bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

HWND Control(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

std::string Caption(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A command of one of the dialog's controls, as its click sends it.
void Click(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(dialog, id)));
}

class ImportSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.WriteFile("groups.dat", "All Macros\r\n");
        program.WriteFile("groups.ini", "[***SETTINGS***]\r\nCurGroup=0\r\n");
        program.AddMacro(DefaultMacroLine("Charlie"), "Let>Mine=1");
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kImporterFormClass};
        const std::filesystem::path folder = source.Path();
        WriteText(folder / "Alpha.scp", "Let>A=1\r\n");
        WriteText(folder / "Bravo.scp", "Let>B=1\r\n");
        WriteText(folder / "Charlie.scp", "Let>C=1\r\n");
        WriteText(folder / "macros.dat", kBravoSettings + "\r\n");
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
    }

    // File / Import Macros ..., and the dialog once its controls are made.
    HWND OpenImporter()
    {
        const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
        const TRemoteMenuItem* item = FindMenuItem(bar, "&File", "&Import Macros ...");
        if (!item) return nullptr;
        ::PostMessageA(window, WM_COMMAND, item->Id, 0);
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = FindProgramWindow(program.ProcessId(), kImporterFormClass);
            return Shown(dialog) && ::IsWindowEnabled(dialog) && Control(dialog, Ids::Button2);
        });
        return Shown(dialog) ? dialog : nullptr;
    }

    // The source folder typed as a user types it: the list shows its scripts.
    static bool ShowSource(HWND dialog, const std::string& folder, const std::vector<std::string>& files)
    {
        const HWND edit = Control(dialog, Ids::txtSrcDir);
        ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        if (!TypeIntoRemoteControl(edit, folder)) return false;
        return WaitFor([&] { return ReadRemoteListBox(Control(dialog, Ids::lstSCP)) == files; });
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (const auto& row : ReadRemoteList(FindChildOfClass(window, WC_LISTVIEWA)).Rows) names.push_back(row.at(0));
        return names;
    }

    std::filesystem::path DataFile(const std::string& name) const
    {
        return std::filesystem::path(program.DataFolder()) / name;
    }

    ScratchFolder source;
    TProgramHarness program;
    HWND window = nullptr;
};

TEST_F(ImportSession, AFolderOfScriptsBecomesMacrosWithTheirSettingsAndFiles)
{
    const HWND dialog = OpenImporter();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Caption(dialog), "Import Scripts to All Macros");
    EXPECT_FALSE(::IsWindowEnabled(Control(dialog, Ids::txtSettings))) << "off until the box is checked";
    ASSERT_TRUE(ShowSource(dialog, source.Path(), {"Alpha.scp", "Bravo.scp", "Charlie.scp"}));
    ::SendMessageA(Control(dialog, Ids::chkImportSettings), BM_SETCHECK, BST_CHECKED, 0);
    Click(dialog, Ids::chkImportSettings);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(Control(dialog, Ids::txtSettings)) != FALSE; }));
    const std::string settings = source.Path() + "\\macros.dat";
    ::SendMessageA(Control(dialog, Ids::txtSettings), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(settings.c_str()));
    EXPECT_TRUE(SaveWindowPng(dialog, ScreensFolder() + "import-dialog.png"));
    Click(dialog, Ids::Button1);

    // Only Bravo has a line in the settings file: Alpha and Charlie are copied (Charlie as Charlie1,
    // the macro Charlie being there already) but make no macros, as a data folder's include scripts.
    const std::vector<std::string> listed = {"Bravo", "Charlie"};
    ASSERT_TRUE(WaitFor([&] { return ListedNames() == listed; })) << testing::PrintToString(ListedNames());
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{"Information | Imported 1 Macros | OK"});
    EXPECT_EQ(program.ReadDataFile("Alpha.scp"), "Let>A=1\r\n");
    EXPECT_EQ(program.ReadDataFile("Bravo.scp"), "Let>B=1\r\n");
    EXPECT_EQ(program.ReadDataFile("Charlie1.scp"), "Let>C=1\r\n");
    EXPECT_EQ(program.ReadDataFile("Charlie.scp").rfind("Let>Mine=1", 0), 0u) << "the macro's own script is kept";
    // The table is saved by the import itself, before the program ends.
    const std::string table = program.ReadDataFile("macros.dat");
    EXPECT_NE(table.find("Bravo:23456:09:30:0:0:1:0:\"C:\\logs\\bravo.log\":0::F9:nn:nn:0::00:00:1::H::I:N\r\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("Alpha:"), std::string::npos) << table;
    EXPECT_EQ(table.find("Charlie1:"), std::string::npos) << table;
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ImportSession, AMissingFolderIsRefusedAndCancelImportsNothing)
{
    const HWND dialog = OpenImporter();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ShowSource(dialog, source.Path(), {"Alpha.scp", "Bravo.scp", "Charlie.scp"}));
    const std::string missing = source.Path() + "\\gone";
    ::SendMessageA(Control(dialog, Ids::txtSrcDir), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(missing.c_str()));
    Click(dialog, Ids::Button1);
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); }));
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{"Error | Source Directory Does Not Exist. | OK"});
    EXPECT_TRUE(Shown(dialog)) << "the dialog stays open";

    Click(dialog, Ids::Button2);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog); }));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Charlie"});
    EXPECT_FALSE(std::filesystem::exists(DataFile("Alpha.scp")));
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(program.Boxes().size(), 1u);
}

} // namespace
