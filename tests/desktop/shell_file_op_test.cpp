// TShellFileOp on real files: the source list (sorted, each path once, emptied by every operation), full paths, rename on collision, permanent deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "interpreter/script_text.h"
#include "desktop/shell_file_op.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The process's current folder set for the scope.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolderScope() { fs::current_path(previous_); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    fs::path previous_;
};

// A scratch folder with "src" holding a.txt, b.txt, c.log, README and the folder d.x, and an empty "dest";
// the component set as the host form sets it.
class ShellFileOpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.NoConfirmation = true;
        shell.RenameOnCollision = true;
        FillFolders();
    }

    void FillFolders() const
    {
        fs::create_directory(Src());
        fs::create_directory(Dest());
        ScratchFolder::WriteFileBytes(Src("a.txt"), "new a");
        ScratchFolder::WriteFileBytes(Src("b.txt"), "new b");
        ScratchFolder::WriteFileBytes(Src("c.log"), "new c");
        ScratchFolder::WriteFileBytes(Src("README"), "new readme");
        fs::create_directory(Src("d.x"));
        ScratchFolder::WriteFileBytes(Src("d.x\\inner.txt"), "inner");
    }

    std::string Src(const std::string& name = {}) const { return folder.File("src") + (name.empty() ? "" : "\\" + name); }
    std::string Dest(const std::string& name = {}) const { return folder.File("dest") + (name.empty() ? "" : "\\" + name); }
    static std::string Bytes(const std::string& path) { return ScratchFolder::ReadFileBytes(path); }
    static bool Exists(const std::string& path) { return fs::exists(path); }

    // The names in a folder, sorted.
    static std::vector<std::string> Names(const std::string& path)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder folder;
    TShellFileOp shell;
};

TEST_F(ShellFileOpTest, AnEmptyListDoesNothingAndReportsNoAbort)
{
    EXPECT_FALSE(shell.DeleteFiles());
    EXPECT_FALSE(shell.Execute(TShellOperation::Copy));
    shell.CopyTo(Dest());
    // Only empty paths, or paths the system would cut at a NUL, make no list either.
    shell.AddFile("");
    shell.AddFile(Src("a.txt") + "\0junk"s);
    EXPECT_FALSE(shell.DeleteFiles());
    EXPECT_TRUE(Names(Dest()).empty());
    EXPECT_EQ(Names(Src()), (std::vector<std::string>{"README", "a.txt", "b.txt", "c.log", "d.x"}));
}

TEST_F(ShellFileOpTest, EveryOperationEmptiesTheList)
{
    shell.AddFile(Src("a.txt"));
    shell.CopyTo(Dest());
    ASSERT_TRUE(Exists(Dest("a.txt")));
    EXPECT_FALSE(shell.DeleteFiles());
    EXPECT_TRUE(Exists(Src("a.txt")));

    shell.AddFile(Src("b.txt"));
    shell.DeleteFiles();
    ASSERT_FALSE(Exists(Src("b.txt")));
    ScratchFolder::WriteFileBytes(Src("b.txt"), "again");
    shell.DeleteFiles();
    EXPECT_TRUE(Exists(Src("b.txt")));
}

TEST_F(ShellFileOpTest, TheSamePathAddedTwiceGoesToTheShellOnce)
{
    // Handed twice, the second copy would collide with the first and land as "a - Copy.txt".
    CurrentFolderScope current(Src());
    shell.AddFile(Src("a.txt"));
    shell.AddFile(UpperCase(Src("a.txt")));
    shell.AddFile("a.txt");
    shell.AddFile(".\\a.txt");
    shell.CopyTo(Dest());
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"a.txt"}));
}

TEST_F(ShellFileOpTest, RelativePathsAreTakenAgainstTheCurrentFolder)
{
    CurrentFolderScope current(folder.Path());
    shell.AddFile("src\\*.txt");
    shell.CopyTo("dest");
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"a.txt", "b.txt"}));
    shell.AddFile("dest\\a.txt");
    shell.DeleteFiles();
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"b.txt"}));
}

TEST_F(ShellFileOpTest, RenameOnCollisionKeepsTheExistingTargetAndFindsAFreeName)
{
    struct Case {
        const char* name;
        std::vector<std::string> present;  // in dest before the copy, each holding "old"
        std::string source;                // in src
        std::string copyName;              // where the copy must land in dest
        std::string content;               // what the copy holds (a folder: its inner file)
    };
    const Case cases[] = {
        {"a file with an extension", {"a.txt"}, "a.txt", "a - Copy.txt", "new a"},
        {"the first copy name taken too", {"a.txt", "a - Copy.txt"}, "a.txt", "a - Copy (2).txt", "new a"},
        {"a gap in the numbers", {"a.txt", "a - Copy.txt", "a - Copy (3).txt"}, "a.txt", "a - Copy (2).txt", "new a"},
        {"another letter case", {"A.TXT"}, "a.txt", "a - Copy.txt", "new a"},
        {"a file without extension", {"README"}, "README", "README - Copy", "new readme"},
        {"a folder whose name has a dot", {"d.x"}, "d.x", "d.x - Copy\\inner.txt", "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dest());
        fs::create_directory(Dest());
        for (const std::string& name : c.present) ScratchFolder::WriteFileBytes(Dest(name), "old");
        shell.AddFile(Src(c.source));
        shell.CopyTo(Dest());
        for (const std::string& name : c.present) EXPECT_EQ(Bytes(Dest(name)), "old") << name;
        EXPECT_EQ(Bytes(Dest(c.copyName)), c.content);
        EXPECT_EQ(Names(Dest()).size(), c.present.size() + 1);
    }
}

TEST_F(ShellFileOpTest, RenameOnCollisionForEveryOperation)
{
    ScratchFolder::WriteFileBytes(Dest("a.txt"), "old");
    ScratchFolder::WriteFileBytes(Dest("b.txt"), "old");

    // A wildcard copy: each colliding match gets its own free name.
    shell.AddFile(Src("*.txt"));
    shell.CopyTo(Dest());
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"a - Copy.txt", "a.txt", "b - Copy.txt", "b.txt"}));
    EXPECT_EQ(Bytes(Dest("b - Copy.txt")), "new b");

    // A copy onto an existing file name.
    shell.AddFile(Src("c.log"));
    shell.CopyTo(Dest("a.txt"));
    EXPECT_EQ(Bytes(Dest("a.txt")), "old");
    EXPECT_EQ(Bytes(Dest("a - Copy (2).txt")), "new c");

    // A move: the source goes, the existing file stays.
    shell.AddFile(Src("a.txt"));
    shell.MoveTo(Dest());
    EXPECT_FALSE(Exists(Src("a.txt")));
    EXPECT_EQ(Bytes(Dest("a - Copy (3).txt")), "new a");

    // A rename onto an existing name.
    shell.AddFile(Src("b.txt"));
    shell.RenameTo(Src("c.log"));
    EXPECT_FALSE(Exists(Src("b.txt")));
    EXPECT_EQ(Bytes(Src("c.log")), "new c");
    EXPECT_EQ(Bytes(Src("c - Copy.log")), "new b");
}

TEST_F(ShellFileOpTest, OntoItselfACopyGetsANewNameAndAMoveDoesNothing)
{
    shell.AddFile(Src("a.txt"));
    shell.CopyTo(Src());
    EXPECT_EQ(Bytes(Src("a - Copy.txt")), "new a");
    shell.AddFile(Src("b.txt"));
    shell.MoveTo(Src());
    shell.AddFile(Src("c.log"));
    shell.RenameTo(Src("c.log"));
    EXPECT_EQ(Names(Src()), (std::vector<std::string>{"README", "a - Copy.txt", "a.txt", "b.txt", "c.log", "d.x"}));
}

TEST_F(ShellFileOpTest, WithoutRenameOnCollisionTheTargetIsReplacedWithoutAQuestion)
{
    shell.RenameOnCollision = false;
    ScratchFolder::WriteFileBytes(Dest("a.txt"), "old");
    shell.AddFile(Src("a.txt"));
    shell.CopyTo(Dest());
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(Bytes(Dest("a.txt")), "new a");
}

TEST_F(ShellFileOpTest, AWildcardGoesIntoAFolderOfTheMissingDestinationHoweverManyItMatches)
{
    struct Case {
        const char* name;
        TShellOperation operation;
        std::string mask;                  // in src
        std::string destination;           // in dest, missing
        std::vector<std::string> arrived;  // in the destination afterwards; empty: no destination
    };
    const Case cases[] = {
        {"copy, one match", TShellOperation::Copy, "a*.txt", "new", {"a.txt"}},
        {"copy, two matches", TShellOperation::Copy, "*.txt", "new", {"a.txt", "b.txt"}},
        {"copy, a folder matched", TShellOperation::Copy, "d*", "new", {"d.x"}},
        {"copy, a name with an extension", TShellOperation::Copy, "c*", "new.log", {"c.log"}},
        {"copy, two folders missing", TShellOperation::Copy, "*.txt", "new\\deeper", {"a.txt", "b.txt"}},
        {"move, one match", TShellOperation::Move, "c*.log", "moved", {"c.log"}},
        {"move, two matches", TShellOperation::Move, "*.txt", "moved", {"a.txt", "b.txt"}},
        {"no match", TShellOperation::Copy, "*.none", "new", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Src());
        fs::remove_all(Dest());
        FillFolders();
        shell.AddFile(Src(c.mask));
        if (c.operation == TShellOperation::Copy) shell.CopyTo(Dest(c.destination));
        else shell.MoveTo(Dest(c.destination));
        if (c.arrived.empty()) {
            EXPECT_FALSE(Exists(Dest(c.destination)));
            continue;
        }
        const bool madeFolder = fs::is_directory(Dest(c.destination));
        EXPECT_TRUE(madeFolder);
        if (madeFolder) EXPECT_EQ(Names(Dest(c.destination)), c.arrived);
        for (const std::string& name : c.arrived) EXPECT_EQ(Exists(Src(name)), c.operation == TShellOperation::Copy);
    }

    // A source without a wildcard is copied onto the missing name as a file.
    shell.AddFile(Src("a.txt"));
    shell.CopyTo(Dest("renamed.txt"));
    EXPECT_EQ(Bytes(Dest("renamed.txt")), "new a");
}

TEST_F(ShellFileOpTest, ADestinationHoldingANulDoesNothing)
{
    // Cut at the NUL, the copy would land in dest itself.
    shell.AddFile(Src("a.txt"));
    shell.CopyTo(Dest() + "\0\\elsewhere"s);
    EXPECT_TRUE(Names(Dest()).empty());
}

TEST_F(ShellFileOpTest, AWildcardDeleteRemovesMatchingFilesAndFoldersOnly)
{
    ScratchFolder::WriteFileBytes(Dest("a.txt"), "elsewhere");
    fs::create_directory(Src("e.txt"));
    shell.AddFile(Src("*.txt"));
    shell.AddFile(Src("*.x"));
    EXPECT_FALSE(shell.DeleteFiles());
    EXPECT_EQ(Names(Src()), (std::vector<std::string>{"README", "c.log"}));
    EXPECT_EQ(Names(Dest()), (std::vector<std::string>{"a.txt"}));

    // Files only: the folder the wildcard matches stays.
    shell.FilesOnly = true;
    fs::create_directory(Src("f.log"));
    shell.AddFile(Src("*.log"));
    shell.DeleteFiles();
    EXPECT_EQ(Names(Src()), (std::vector<std::string>{"README", "f.log"}));
}

// Under Wine the recycle bin is the desktop's trash folder below the user's home: its "files" folder.
std::string WineTrashFiles()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return "Z:" + std::string(dataHome) + "\\Trash\\files\\";
    const char* home = std::getenv("WINEHOMEDIR");  // "\\??\\Z:\\home\\user"
    if (!home) return {};
    std::string folder = home;
    if (folder.starts_with("\\??\\")) folder.erase(0, 4);
    return folder + "\\.local\\share\\Trash\\files\\";
}

// Takes a file of ours out of the trash again.
void RemoveFromTrash(const std::string& trashFiles, const std::string& name)
{
    std::error_code ignored;
    fs::remove(trashFiles + name, ignored);
    fs::remove(fs::path(trashFiles).parent_path().parent_path() / "info" / (name + ".trashinfo"), ignored);
}

TEST_F(ShellFileOpTest, DeletedFilesDoNotGoToTheRecycleBin)
{
    const std::string trash = WineTrashFiles();
    if (trash.empty()) GTEST_SKIP() << "no trash folder to look at";
    const std::string name = "kolvex-deleted-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64()) + ".txt";

    // A delete with undo shows where the trash is.
    ScratchFolder::WriteFileBytes(Src(name), "undo");
    const std::string list = Src(name) + "\0\0"s;
    SHFILEOPSTRUCTA undoable{};
    undoable.wFunc = FO_DELETE;
    undoable.pFrom = list.c_str();
    undoable.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT;
    ::SHFileOperationA(&undoable);
    const bool trashFound = Exists(trash + name);
    RemoveFromTrash(trash, name);
    if (!trashFound) GTEST_SKIP() << "the trash is not at " << trash;

    ScratchFolder::WriteFileBytes(Src(name), "gone");
    shell.AddFile(Src(name));
    shell.DeleteFiles();
    EXPECT_FALSE(Exists(Src(name)));
    EXPECT_FALSE(Exists(trash + name));
    RemoveFromTrash(trash, name);
}

} // namespace
