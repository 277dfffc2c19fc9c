// Moving a group's macro files into another folder by the shell: a file of the same name there is replaced, and what did not move is named.
#include "manager/groups/group_files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/kit/scratch_folder.h"

namespace {

TEST(ShellGroupFiles, MovesReplacingFilesOfTheSameNameAndNamesWhatDidNotMove)
{
    ScratchFolder scratch;
    const std::string from = scratch.File("old");
    const std::string to = scratch.File("new");
    std::filesystem::create_directory(from);
    std::filesystem::create_directory(to);
    const std::string script = from + "\\Daily.scp";
    const std::string password = from + "\\Daily.pwd";
    ScratchFolder::WriteFileBytes(script, "Let>A=new");
    ScratchFolder::WriteFileBytes(password, "key");
    ScratchFolder::WriteFileBytes(to + "\\Daily.scp", "Let>A=old");
    const std::string missing = from + "\\Daily.mac";

    TShellGroupFiles files;
    EXPECT_TRUE(files.FolderExists(to));
    EXPECT_FALSE(files.FolderExists(to + "\\none"));
    EXPECT_TRUE(files.FileExists(script));

    const std::vector<std::string> notMoved = files.MoveInto({script, password, missing}, to);
    EXPECT_EQ(notMoved, std::vector<std::string>{missing});
    EXPECT_EQ(ScratchFolder::ReadFileBytes(to + "\\Daily.scp"), "Let>A=new");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(to + "\\Daily.pwd"), "key");
    EXPECT_FALSE(files.FileExists(script));
    EXPECT_TRUE(files.MoveInto({}, to).empty());
}

} // namespace
