// The macro library in its data folder: an unreachable folder is never saved over, a table not read is not saved, and a failed save is asked about until it works or the user gives up.
#include "manager/library/macro_library.h"

#include <gtest/gtest.h>

#include "tests/manager/library/memory_file_system.h"

namespace {

// Checks when TMacroLibrary may write macros.dat, using a file system in memory that can be made
// to fail. A table may be saved only after a load has succeeded, and a later failed load takes
// neither the table nor that leave away. The sample record is marked R, as if its macro had been
// running when it was saved.
const std::string kTable = "Daily:1::::::\"\":0:::nn:nn:0::00:00:1::H:General:R:Y:0::\r\n";

TDataFolder Folder(bool reachable)
{
    // The message is empty for a reachable folder. Otherwise the library passes it on unchanged
    // from both LoadTable and SaveTable.
    return {"D:\\Library", reachable, reachable ? "" : "The data folder D:\\Library cannot be reached."};
}

TEST(MacroLibrary, AnUnreachableDataFolderGivesAnEmptyTableThatIsNeverSavedOverTheRealOne)
{
    TMemoryFileSystem disk;
    // The file is there and readable, so the empty table comes from the folder's flag alone, and a
    // save over the file would show.
    disk.Files["D:\\Library\\macros.dat"] = kTable;
    TMacroLibrary library(Folder(false), disk);
    const TFileOutcome loaded = library.LoadTable();
    EXPECT_FALSE(loaded.Succeeded());
    EXPECT_EQ(loaded.Message, "The data folder D:\\Library cannot be reached.");
    EXPECT_EQ(library.Table().Count(), 0);

    const TFileOutcome saved = library.SaveTable();
    EXPECT_FALSE(saved.Succeeded());
    EXPECT_EQ(saved.Message, "The data folder D:\\Library cannot be reached.");
    EXPECT_EQ(disk.Files["D:\\Library\\macros.dat"], kTable);
}

TEST(MacroLibrary, LoadsRecordsLeftRunningAsIdleAndSavesThemBack)
{
    TMemoryFileSystem disk;
    disk.Files["D:\\Library\\macros.dat"] = kTable;
    TMacroLibrary library(Folder(true), disk);

    EXPECT_FALSE(library.SaveTable().Succeeded()) << "nothing read yet, so nothing may be written";
    EXPECT_EQ(disk.Files["D:\\Library\\macros.dat"], kTable);

    ASSERT_TRUE(library.LoadTable().Succeeded());
    ASSERT_EQ(library.Table().Count(), 1);
    EXPECT_EQ(library.Table().ReadMacroRecord(0).RunState, "I");
    EXPECT_EQ(library.Table().GetRunningMacros(), 0);
    ASSERT_TRUE(library.SaveTable().Succeeded());
    EXPECT_EQ(disk.Files["D:\\Library\\macros.dat"], library.Table().Text());
    // The backup holds the bytes from before the save, still with R, while the new file has I.
    EXPECT_EQ(disk.Files[BackupPathOf("D:\\Library\\macros.dat")], kTable);
}

TEST(MacroLibrary, AFailedReloadKeepsTheTableAndItsLeaveToBeSaved)
{
    TMemoryFileSystem disk;
    disk.Files["D:\\Library\\macros.dat"] = kTable;
    TMacroLibrary library(Folder(true), disk);
    ASSERT_TRUE(library.LoadTable().Succeeded());
    // The edit makes the table differ from the file, so a table kept in memory can be told from
    // one read again.
    library.Table().SetScheduleEnabled("Daily", false, false);
    const std::string edited = library.Table().Text();

    disk.Unreadable.insert("D:\\Library\\macros.dat");
    EXPECT_FALSE(library.LoadTable().Succeeded());
    EXPECT_EQ(library.Table().Text(), edited);
    EXPECT_TRUE(library.MaySave());
    // Cleared before saving, so that only the failed load is tested and not a save to a file that
    // cannot be read.
    disk.Unreadable.clear();
    ASSERT_TRUE(library.SaveTable().Succeeded());
    EXPECT_EQ(disk.Files["D:\\Library\\macros.dat"], edited);
}

TEST(MacroLibrary, AFailedSaveIsAskedAboutUntilItWorksOrTheUserGivesUp)
{
    TMemoryFileSystem disk;
    TMacroLibrary library(Folder(true), disk);
    // A missing file counts as a successful load, which gives the leave to save.
    ASSERT_TRUE(library.LoadTable().Succeeded());  // no file yet: an empty table

    std::vector<std::string> asked;
    // The first step of the first save fails, the callback answers true, and the second try works.
    // So the user is asked exactly once.
    disk.BreakAt(0, TMemoryFileSystem::TBreak::Failure);
    EXPECT_TRUE(SaveTableOrAsk(library, [&](const std::string& message) {
        asked.push_back(message);
        return true;
    }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("macros.dat"), std::string::npos) << asked[0];

    // Steps go on counting over the saves, so the break is set at the present count to hit the
    // very next one. The answer false then ends the tries.
    disk.BreakAt(disk.Steps(), TMemoryFileSystem::TBreak::Failure);
    EXPECT_FALSE(SaveTableOrAsk(library, [](const std::string&) { return false; }));
}

} // namespace
