// The folder listing of last writes: the files of one extension (letter case aside), folders and other files left out.
#include "interpreter/file_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Builds a scratch folder holding matching files, near misses and a folder named like a match,
// then checks the listing of last writes against the single-file query for each entry. The name
// scp has no dot and so no extension, and folder.scp is not a file.
TEST(FilesWrittenIn, ListsTheFilesOfTheExtensionWithTheirLastWrite)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kolvex-files-written-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder.scp");
    for (const char* name : {"first.scp", "SECOND.SCP", "notes.txt", "scp"}) std::ofstream(folder / name) << "x";

    std::vector<std::string> names;
    for (const TFileWritten& file : FilesWrittenIn(folder.string(), ".scp")) {
        names.push_back(file.Name);
        const std::optional<TDateTimeParts> alone = FileLastWriteLocalTime((folder / file.Name).string());
        ASSERT_TRUE(alone);
        EXPECT_EQ(file.Written.Year, alone->Year);
        EXPECT_EQ(file.Written.Minute, alone->Minute);
        EXPECT_EQ(file.Written.Second, alone->Second);
    }
    std::sort(names.begin(), names.end());
    // Sorted by bytes, upper case comes before lower case. The sort frees the check from the order
    // of the listing.
    EXPECT_EQ(names, (std::vector<std::string>{"SECOND.SCP", "first.scp"}));
    EXPECT_TRUE(FilesWrittenIn((folder / "missing").string(), ".scp").empty());
    std::filesystem::remove_all(folder);
}
