// The safe save: the backup it keeps, a save broken at each write step, the replace without a backup, and the system's file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/library/safe_save.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/library/memory_file_system.h"

namespace {

const std::string kPath = "data/macros.dat";
const std::string kBackup = "data/macros.dat.bak";
const std::string kOlder = "older table\r\n";
const std::string kOld = "old table\r\nsecond line\r\n";
const std::string kNew = "new table\r\nsecond line\r\nthird line\r\n";

TEST(SafeSave, EachSaveKeepsTheContentBeforeItAsTheBackup)
{
    TMemoryFileSystem files;
    ASSERT_TRUE(SaveFileSafely(kPath, kOld, files).Succeeded());
    EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, kOld}}));
    ASSERT_TRUE(SaveFileSafely(kPath, kNew, files).Succeeded());
    EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, kNew}, {kBackup, kOld}}));
}

// Broken at every write step in turn, a save leaves the file old or new and the backup older or old,
// each whole; until the last step it fails and says so.
TEST(SafeSave, BrokenAtAnyStepLeavesEachFileWhole)
{
    for (const auto kind : {TMemoryFileSystem::TBreak::Failure, TMemoryFileSystem::TBreak::PowerCut}) {
        for (int32_t step = 0;; ++step) {
            SCOPED_TRACE((kind == TMemoryFileSystem::TBreak::Failure ? "failure at step " : "power cut at step ") +
                         std::to_string(step));
            TMemoryFileSystem files;
            files.Files = {{kPath, kOld}, {kBackup, kOlder}};
            files.BreakAt(step, kind);
            const TFileOutcome outcome = SaveFileSafely(kPath, kNew, files);
            if (outcome.Succeeded()) {
                EXPECT_EQ(files.Steps(), step);  // every step taken, none broken
                EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, kNew}, {kBackup, kOld}}));
                break;
            }
            EXPECT_EQ(files.Files.at(kPath), kOld);
            EXPECT_TRUE(files.Files.at(kBackup) == kOlder || files.Files.at(kBackup) == kOld);
            EXPECT_NE(outcome.Message.find("Could not save \"" + kPath + "\""), std::string::npos) << outcome.Message;
            // A failure is tidied up; a power cut may leave temporary files, never a third content.
            if (kind == TMemoryFileSystem::TBreak::Failure) {
                EXPECT_EQ(files.Files.size(), 2u);
            }
        }
    }
}

// Without a backup: broken at either step, the file keeps its old content and a failure leaves no
// temporary file; unbroken, the new content stands alone.
TEST(ReplaceFileWhole, BrokenAtEitherStepLeavesTheOldContentAndNoBackupIsMade)
{
    for (const auto kind : {TMemoryFileSystem::TBreak::Failure, TMemoryFileSystem::TBreak::PowerCut}) {
        for (int32_t step = 0;; ++step) {
            SCOPED_TRACE((kind == TMemoryFileSystem::TBreak::Failure ? "failure at step " : "power cut at step ") +
                         std::to_string(step));
            TMemoryFileSystem files;
            files.Files = {{kPath, kOld}};
            files.BreakAt(step, kind);
            const TFileOutcome outcome = ReplaceFileWhole(kPath, kNew, files);
            if (outcome.Succeeded()) {
                EXPECT_EQ(files.Steps(), step);
                EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, kNew}}));
                break;
            }
            EXPECT_EQ(files.Files.at(kPath), kOld);
            EXPECT_EQ(files.Files.count(kBackup), 0u);
            EXPECT_NE(outcome.Message.find("Could not save \"" + kPath + "\""), std::string::npos) << outcome.Message;
            if (kind == TMemoryFileSystem::TBreak::Failure) {
                EXPECT_EQ(files.Files.size(), 1u);
            }
        }
    }
}

TEST(SafeSave, AFileThatCannotBeReadForItsBackupIsNotReplaced)
{
    TMemoryFileSystem files;
    files.Files = {{kPath, kOld}};
    files.Unreadable = {kPath};
    const TFileOutcome outcome = SaveFileSafely(kPath, kNew, files);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_NE(outcome.Message.find("reading"), std::string::npos) << outcome.Message;
    EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, kOld}}));
}

TEST(SafeSaveOnDisk, SavesTwiceWithTheBackupAndNoTemporaryFileLeft)
{
    const ScratchFolder folder;
    TDiskFileSystem files;
    const std::string path = folder.File("macros.dat");
    ASSERT_TRUE(SaveFileSafely(path, kOld, files).Succeeded());
    const TFileOutcome outcome = SaveFileSafely(path, kNew, files);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.Message;
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), kNew);
    EXPECT_EQ(ScratchFolder::ReadFileBytes(BackupPathOf(path)), kOld);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"macros.dat", "macros.dat.bak"}));

    std::error_code error;
    EXPECT_EQ(files.ReadWhole(path, error), kNew);
    EXPECT_FALSE(error);
    EXPECT_EQ(files.ReadWhole(folder.File("none.dat"), error), std::nullopt);
    EXPECT_FALSE(error);
}

TEST(SafeSaveOnDisk, AFolderThatIsNotThereFailsWithTheFileAndTheReason)
{
    const ScratchFolder folder;
    TDiskFileSystem files;
    const std::string path = folder.File("missing") + "/macros.dat";
    const TFileOutcome outcome = SaveFileSafely(path, kNew, files);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(outcome.Message.rfind("Could not save \"" + path + "\": writing \"" + path + ".tmp\" failed: ", 0), 0u)
        << outcome.Message;
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
