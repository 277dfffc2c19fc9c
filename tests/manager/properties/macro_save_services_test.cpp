// The save step's services on the real disk: a whole-file write beside no backup, one held open by another program, and the shell's delete of several files at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "ui/handles.h"
#include "manager/properties/macro_save_services_win32.h"
#include "tests/kit/scratch_folder.h"

namespace {

class MacroSaveServicesTest : public testing::Test {
protected:
    ScratchFolder folder;
    TDiskFileSystem disk;
    TSystemMacroSaveServices services{disk, {}};
};

TEST_F(MacroSaveServicesTest, AWholeFileReplacesTheOldOneAndLeavesNothingBeside)
{
    const std::string path = folder.File("Weekly.scp");
    folder.Write("Weekly.scp", "old script\r\n");
    std::string reason = "stale";
    ASSERT_TRUE(services.WriteWholeFile(path, "new script\r\n", reason)) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "new script\r\n");
    // No backup: the content before may be a script that is enciphered now.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Weekly.scp"});
}

TEST_F(MacroSaveServicesTest, AFileHeldOpenKeepsItsContentAndTheReasonIsGiven)
{
    const std::string path = folder.File("Weekly.scp");
    folder.Write("Weekly.scp", "old script\r\n");
    std::string reason;
    {
        const TKernelHandle held(
            ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
        EXPECT_FALSE(services.WriteWholeFile(path, "new script\r\n", reason));
    }
    EXPECT_NE(reason.find(path), std::string::npos) << reason;
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "old script\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Weekly.scp"}) << "the temporary file was left";
}

TEST_F(MacroSaveServicesTest, SeveralFilesGoInOneDeleteAndTheOthersStay)
{
    for (const char* name : {"Weekly.scp", "Weekly.mac", "Weekly.pwd", "Other.scp"}) folder.Write(name, "x");
    services.DeleteFilesAtOnce({folder.File("Weekly.scp"), folder.File("Weekly.mac"), folder.File("Weekly.pwd")});
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Other.scp"});
    EXPECT_TRUE(services.FileExists(folder.File("Other.scp")));
    services.DeleteOneFile(folder.File("Other.scp"));
    EXPECT_FALSE(services.FileExists(folder.File("Other.scp")));
}

} // namespace
