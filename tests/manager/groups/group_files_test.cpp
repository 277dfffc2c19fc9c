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

    const TFilesNotMoved notMoved = files.MoveInto({script, password, missing}, to);
    EXPECT_TRUE(notMoved.Stayed.empty());
    EXPECT_EQ(notMoved.Lost, std::vector<std::string>{missing}) << "neither where it was nor in the folder";
    EXPECT_EQ(ScratchFolder::ReadFileBytes(to + "\\Daily.scp"), "Let>A=new");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(to + "\\Daily.pwd"), "key");
    EXPECT_FALSE(files.FileExists(script));
    EXPECT_TRUE(files.MoveInto({}, to).Empty());
}

// The shell would give a single file the name of a folder that is not there: nothing moves.
TEST(ShellGroupFiles, AFolderThatIsNotThereTakesNothing)
{
    ScratchFolder scratch;
    const std::string from = scratch.File("old");
    std::filesystem::create_directory(from);
    const std::string script = from + "\\Daily.scp";
    ScratchFolder::WriteFileBytes(script, "Let>A=1");
    const std::string gone = scratch.File("gone");

    TShellGroupFiles files;
    const TFilesNotMoved notMoved = files.MoveInto({script}, gone);
    EXPECT_EQ(notMoved.Stayed, std::vector<std::string>{script});
    EXPECT_TRUE(notMoved.Lost.empty());
    EXPECT_EQ(ScratchFolder::ReadFileBytes(script), "Let>A=1");
    EXPECT_FALSE(std::filesystem::exists(gone));
}

} // namespace
