// Whole runs of the file commands and the dispatcher's folder commands through runscript.exe, on real files in a fresh folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/kit/script_harness.h"

namespace {

namespace fs = std::filesystem;

// One entry of a folder: its name and its bytes ("<dir>" for a folder).
struct TEntry {
    std::string Name;
    std::string Bytes;
    // Member-wise equality lets EXPECT_EQ compare whole vectors of entries, so a wrong name, wrong
    // bytes, a surplus entry or a different order all fail.
    bool operator==(const TEntry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEntry. A failed comparison then prints a.txt=aaa rather than a dump of the object's bytes.
void PrintTo(const TEntry& entry, std::ostream* out) { *out << entry.Name << "=" << entry.Bytes; }

// Stands in for the bytes of a folder. A test file holding exactly this text could not be told
// from a folder.
const std::string kFolder = "<dir>";

// A fresh harness folder: files laid out before a run, entries read back after it.
class TWorkFolder {
public:
    // The name may itself hold backslashes, as in "work\\sub\\d.txt", to reach below the harness
    // folder.
    std::string Path(const std::string& name) const { return harness_.Folder() + "\\" + name; }
    // create_directory makes one level, so a parent has to be made before its children.
    void MakeFolder(const std::string& name) const { fs::create_directory(Path(name)); }
    void Write(const std::string& name, const std::string& bytes) const { harness_.WriteFile(name, bytes); }

    // The entries of a folder, sorted by name.
    std::vector<TEntry> Entries(const std::string& name) const
    {
        std::vector<TEntry> entries;
        // Looks at one level and does not descend. A folder that does not exist makes the iterator
        // throw, which fails the test instead of passing as an empty list.
        for (const auto& entry : fs::directory_iterator(Path(name))) {
            // Binary mode keeps line ends as they are on disk. The stream is built for a folder
            // too, but the conditional below then takes kFolder and never reads it.
            std::ifstream file(entry.path(), std::ios::binary);
            entries.push_back({entry.path().filename().string(),
                               entry.is_directory() ? kFolder
                                                    : std::string(std::istreambuf_iterator<char>(file), {})});
        }
        // Directory iteration has no promised order. The sort is by character code, so expected
        // lists must follow it too: "a - Copy.txt" stands before "a.txt", because a blank sorts
        // before a dot.
        std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
        return entries;
    }

    // Runs the script and expects a clean end without boxes.
    void RunQuietly(const std::string& script) const
    {
        // These are EXPECT checks, so after a failed run the caller still goes on to compare the
        // folders, which shows how far the script came.
        const TScriptRun run = harness_.RunScript(script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        // The message is evaluated only when the expectation fails, that is when there is at least
        // one box, so front() is not called on an empty list.
        EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    }

    // For tests that pass their cases to ExpectScriptCase but need files laid out first. The
    // reference is valid as long as this object lives.
    const TScriptHarness& Harness() const { return harness_; }

private:
    TScriptHarness harness_;
};

// "work" (a.txt, b.txt, c.log, "x,y.dat"), an empty "dest", and "other" (a.txt), which no command may touch.
void LayOutWork(const TWorkFolder& folder)
{
    folder.MakeFolder("work");
    folder.MakeFolder("dest");
    folder.MakeFolder("other");
    folder.Write("work\\a.txt", "aaa");
    folder.Write("work\\b.txt", "bbbbb");
    folder.Write("work\\c.log", "c");
    // The comma in the name is there for the case that checks where a command's parameters are
    // split.
    folder.Write("work\\x,y.dat", "xy");
    folder.Write("other\\a.txt", "other a");
}

// Both layouts write this one file, and ExpectShellCase compares the folder with it after each
// run.
const std::vector<TEntry> kOther = {{"a.txt", "other a"}};

// ---- MoveFile, RenameFile, CopyFile, DeleteFile ----------------------------------------------

struct TShellCase {
    const char* Name;
    std::string Script;
    // Both lists are complete and in the order of Entries, so a file left behind or made by
    // mistake shows up. An empty list means an empty folder.
    std::vector<TEntry> Work;  // "work" and "dest" after the run
    std::vector<TEntry> Dest;
};

// Each case gets its own TWorkFolder, laid out anew, so a move or delete in one case cannot change
// what the next one starts from.
void ExpectShellCase(const TShellCase& c, void (*layOut)(const TWorkFolder&))
{
    SCOPED_TRACE(c.Name);
    const TWorkFolder folder;
    layOut(folder);
    folder.RunQuietly(c.Script);
    EXPECT_EQ(folder.Entries("work"), c.Work);
    EXPECT_EQ(folder.Entries("dest"), c.Dest);
    EXPECT_EQ(folder.Entries("other"), kOther);
}

TEST(FileCommandScripts, ShellCommandsActOnTheirSourcesOnly)
{
    // "work" as LayOutWork writes it, for cases that must leave their sources in place.
    const std::vector<TEntry> allWork = {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}, {"c.log", "c"}, {"x,y.dat", "xy"}};
    // In the comma case the text after the command is work\x,y.dat,dest with full paths. Split at
    // the last comma, it gives the source x,y.dat and the target dest; split at the first, the
    // source would be work\x and nothing would move.
    const TShellCase cases[] = {
        {"a wildcard copy", "CopyFile>%SCRIPT_DIR%\\work\\*.txt,%SCRIPT_DIR%\\dest", allWork,
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}},
        {"a wildcard move", "MoveFile>%SCRIPT_DIR%\\work\\*.txt,%SCRIPT_DIR%\\dest",
         {{"c.log", "c"}, {"x,y.dat", "xy"}}, {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}},
        {"a rename", "RenameFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\z.txt",
         {{"b.txt", "bbbbb"}, {"c.log", "c"}, {"x,y.dat", "xy"}, {"z.txt", "aaa"}}, {}},
        {"MoveFile renames under MF_RENAME",
         "Let>MF_RENAME=1\nMoveFile>%SCRIPT_DIR%\\work\\c.log,%SCRIPT_DIR%\\work\\d.log",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}, {"d.log", "c"}, {"x,y.dat", "xy"}}, {}},
        {"a wildcard delete", "DeleteFile>%SCRIPT_DIR%\\work\\*.txt", {{"c.log", "c"}, {"x,y.dat", "xy"}}, {}},
        {"a source with a comma: the destination follows the last comma",
         "MoveFile>%SCRIPT_DIR%\\work\\x,y.dat,%SCRIPT_DIR%\\dest",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}, {"c.log", "c"}}, {{"x,y.dat", "xy"}}},
        {"relative paths after Change Directory",
         "Change Directory>%SCRIPT_DIR%\\work\nCopyFile>c.log,..\\dest\nDeleteFile>a.txt",
         {{"b.txt", "bbbbb"}, {"c.log", "c"}, {"x,y.dat", "xy"}}, {{"c.log", "c"}}},
        {"an empty source does nothing",
         "Change Directory>%SCRIPT_DIR%\\work\nLet>NONE=\nCopyFile>%NONE%,%SCRIPT_DIR%\\dest\nDeleteFile>%NONE%",
         allWork, {}},
    };
    for (const TShellCase& c : cases) ExpectShellCase(c, LayOutWork);
}

// "work" (a.txt, b.txt), "dest" (a.txt holding "old") and the untouched "other".
void LayOutCollision(const TWorkFolder& folder)
{
    folder.MakeFolder("work");
    folder.MakeFolder("dest");
    folder.MakeFolder("other");
    folder.Write("work\\a.txt", "aaa");
    folder.Write("work\\b.txt", "bbbbb");
    // The different bytes tell the two files named a.txt apart: "old" is the one that was there,
    // "aaa" the one that arrives.
    folder.Write("dest\\a.txt", "old");
    folder.Write("other\\a.txt", "other a");
}

TEST(FileCommandScripts, AnIncomingFileGetsAnotherNameUnlessOverwriteIsOn)
{
    // The new name comes from the target, not the source: b.txt copied onto dest\a.txt arrives as
    // "a - Copy.txt" holding "bbbbb", and a.txt keeps "old". In the last case the first copy
    // replaces "old" by "aaa"; with the setting back at 0 the second one lands beside it as "a -
    // Copy.txt".
    const TShellCase cases[] = {
        {"a copy, CF_OVERWRITE as the run starts", "CopyFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\dest",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}, {{"a - Copy.txt", "aaa"}, {"a.txt", "old"}}},
        {"a copy with CF_OVERWRITE 1", "Let>CF_OVERWRITE=1\nCopyFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\dest",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}, {{"a.txt", "aaa"}}},
        {"a copy onto the existing file's name", "CopyFile>%SCRIPT_DIR%\\work\\b.txt,%SCRIPT_DIR%\\dest\\a.txt",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}, {{"a - Copy.txt", "bbbbb"}, {"a.txt", "old"}}},
        {"a move", "MoveFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\dest", {{"b.txt", "bbbbb"}},
         {{"a - Copy.txt", "aaa"}, {"a.txt", "old"}}},
        {"a move with CF_OVERWRITE 1", "Let>CF_OVERWRITE=1\nMoveFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\dest",
         {{"b.txt", "bbbbb"}}, {{"a.txt", "aaa"}}},
        {"a rename onto an existing name", "RenameFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\b.txt",
         {{"b - Copy.txt", "aaa"}, {"b.txt", "bbbbb"}}, {{"a.txt", "old"}}},
        {"a rename with CF_OVERWRITE 1",
         "Let>CF_OVERWRITE=1\nRenameFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\b.txt", {{"b.txt", "aaa"}},
         {{"a.txt", "old"}}},
        {"each call reads the setting again",
         "Let>CF_OVERWRITE=1\nCopyFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\dest\n"
         "Let>CF_OVERWRITE=0\nCopyFile>%SCRIPT_DIR%\\work\\b.txt,%SCRIPT_DIR%\\dest\\a.txt",
         {{"a.txt", "aaa"}, {"b.txt", "bbbbb"}}, {{"a - Copy.txt", "bbbbb"}, {"a.txt", "aaa"}}},
    };
    for (const TShellCase& c : cases) ExpectShellCase(c, LayOutCollision);
}

TEST(FileCommandScripts, ShellCommandsWithoutACommaReportAMissingParameter)
{
    const TScriptHarness harness;
    // The line in the message is that of the failing command, hence 2 where a Let comes first.
    // Without a listed answer the run goes on to "after"; Abort ends it, so MACRO_RESULT stays
    // "before". Under IGNOREERRORS no box appears and the run goes on.
    const TScriptCase cases[] = {
        {"MoveFile", "MoveFile>abc\nLet>MACRO_RESULT=after", {}, "after",
         {"Information | Line: 1 Error - MoveFile has Missing Parameter. | OK,Abort"}},
        {"RenameFile", "RenameFile>abc\nLet>MACRO_RESULT=after", {}, "after",
         {"Information | Line: 1 Error - RenameFile has Missing Parameter. | OK,Abort"}},
        {"CopyFile answered Abort", "Let>MACRO_RESULT=before\nCopyFile>%SCRIPT_DIR%\nLet>MACRO_RESULT=after",
         {"Abort"}, "before", {"Information | Line: 2 Error - CopyFile has Missing Parameter. | OK,Abort"}},
        {"under IGNOREERRORS", "Let>IGNOREERRORS=1\nCopyFile>abc\nLet>MACRO_RESULT=after", {}, "after", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// ---- Change Directory, CreateDir ---------------------------------------------------------------

TEST(FileCommandScripts, ChangeDirectoryAndCreateDir)
{
    const TWorkFolder folder;
    LayOutWork(folder);
    // The box shows the path with %SCRIPT_DIR% already replaced, so the expected text needs the
    // real folder.
    const std::string missing = folder.Path("missing");
    // FileSize with a bare b.txt proves the change of folder: 5 is the length of "bbbbb" in
    // work\b.txt. The cases share one folder, and the checks after the loop look at what they left
    // there.
    const TScriptCase cases[] = {
        {"an existing folder becomes the current one",
         "Change Directory>%SCRIPT_DIR%\\work\nFileSize>b.txt,MACRO_RESULT", {}, "5", {}},
        {"a missing folder",
         "Let>MACRO_RESULT=before\nChange Directory>%SCRIPT_DIR%\\missing\nLet>MACRO_RESULT=after", {}, "after",
         {"Warning | Line: 2 Directory " + missing + " Does Not Exist. | OK,Abort"}},
        {"a missing folder answered Abort",
         "Let>MACRO_RESULT=before\nChange Directory>%SCRIPT_DIR%\\missing\nLet>MACRO_RESULT=after", {"Abort"},
         "before", {"Warning | Line: 2 Directory " + missing + " Does Not Exist. | OK,Abort"}},
        {"a missing folder under IGNOREERRORS",
         "Let>IGNOREERRORS=1\nChange Directory>%SCRIPT_DIR%\\missing\nLet>MACRO_RESULT=after", {}, "after", {}},
        {"a created folder can be entered",
         "CreateDir>%SCRIPT_DIR%\\made\nChange Directory>%SCRIPT_DIR%\\made\nLet>MACRO_RESULT=in", {}, "in", {}},
        {"a folder whose parent is missing is not made, silently",
         "CreateDir>%SCRIPT_DIR%\\no\\such\nLet>MACRO_RESULT=after", {}, "after", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(folder.Harness(), scriptCase);
    EXPECT_TRUE(fs::is_directory(folder.Path("made")));
    // Looks at the parent, so it also fails if CreateDir made "no" without getting as far as
    // "such".
    EXPECT_FALSE(fs::exists(folder.Path("no")));
}

// ---- CountFiles, FileSize, FileDate, FileTime ----------------------------------------------

// Sets the last write of a file to a local date and time.
void SetLocalWriteTime(const std::string& path, const SYSTEMTIME& local)
{
    // The asserts return from this helper alone; the calling test carries on, with the failure
    // recorded.
    FILETIME localTime{};
    FILETIME utc{};
    ASSERT_TRUE(::SystemTimeToFileTime(&local, &localTime));
    // SetFileTime wants UTC. This conversion applies the daylight saving rule in force now, not
    // the one of the given date; FileTimeToLocalFileTime does the same and so gives the original
    // local time back.
    ASSERT_TRUE(::LocalFileTimeToFileTime(&localTime, &utc));
    // The right to write attributes is enough for SetFileTime. OPEN_EXISTING makes a mistyped path
    // fail instead of creating an empty file.
    const HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The two null pointers leave the creation and last access times alone. EXPECT rather than
    // ASSERT, so that a failure still reaches CloseHandle.
    EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &utc));
    ::CloseHandle(file);
}

// "work" as LayOutWork leaves it, plus the folder "folder.txt", "sub" (d.txt, e.log) and "sub\deeper" (f.txt).
void LayOutTree(const TWorkFolder& folder)
{
    LayOutWork(folder);
    // A folder whose name matches *.txt: a command that fails to tell folders from files would
    // count or list it.
    folder.MakeFolder("work\\folder.txt");
    folder.MakeFolder("work\\sub");
    folder.MakeFolder("work\\sub\\deeper");
    folder.Write("work\\sub\\d.txt", "d");
    folder.Write("work\\sub\\e.log", "e");
    folder.Write("work\\sub\\deeper\\f.txt", "f");
}

TEST(FileCommandScripts, CountFilesFileSizeFileDateAndFileTime)
{
    const TWorkFolder folder;
    LayOutTree(folder);
    // The fields are year, month, day of week, day, hour, minute, second and millisecond, so this
    // is 3 February 2001, 16:05:06, read back as 20010203 and 160506. The 0 for the day of week is
    // ignored by the conversion. It has to come after the layout, since writing the file sets its
    // time.
    SetLocalWriteTime(folder.Path("work\\a.txt"), SYSTEMTIME{2001, 2, 0, 3, 16, 5, 6, 0});
    // Copies the command's result variable R into MACRO_RESULT, which is what the case compares.
    const auto result = [](const std::string& line) { return line + "\nLet>MACRO_RESULT=%R%"; };
    // In "work" itself *.txt matches a.txt and b.txt, giving 2; recursing adds sub\d.txt and
    // sub\deeper\f.txt, giving 4. The folder without a pattern also gives 4: a.txt, b.txt, c.log
    // and "x,y.dat". For *.log, recursion finds c.log and sub\e.log.
    const TScriptCase cases[] = {
        {"files of a mask, folders not counted", result("CountFiles>%SCRIPT_DIR%\\work\\*.txt,R,0"), {}, "2", {}},
        {"recursing", result("CountFiles>%SCRIPT_DIR%\\work\\*.txt,R,1"), {}, "4", {}},
        {"a recurse flag other than 1", result("CountFiles>%SCRIPT_DIR%\\work\\*.txt,R,TRUE"), {}, "2", {}},
        {"a folder without a name pattern", result("CountFiles>%SCRIPT_DIR%\\work\\,R,0"), {}, "4", {}},
        {"a mask without folder counts in the current folder",
         result("Change Directory>%SCRIPT_DIR%\\work\nCountFiles>*.log,R,1"), {}, "2", {}},
        {"no match", result("CountFiles>%SCRIPT_DIR%\\work\\*.none,R,1"), {}, "0", {}},
        {"the size of a file", result("FileSize>%SCRIPT_DIR%\\work\\b.txt,R"), {}, "5", {}},
        {"the size of a mask's first match", result("FileSize>%SCRIPT_DIR%\\work\\b*,R"), {}, "5", {}},
        {"the size of a missing file", result("FileSize>%SCRIPT_DIR%\\work\\none.txt,R"), {}, "File Not Found", {}},
        {"the date of a file", result("FileDate>%SCRIPT_DIR%\\work\\a.txt,R"), {}, "20010203", {}},
        {"the time of a file", result("FileTime>%SCRIPT_DIR%\\work\\a.txt,R"), {}, "160506", {}},
        {"the date of a folder", result("FileDate>%SCRIPT_DIR%\\work\\sub,R"), {}, "File Not Found", {}},
        {"the time of a mask", result("FileTime>%SCRIPT_DIR%\\work\\a*,R"), {}, "File Not Found", {}},
        {"the time of a missing file", result("FileTime>%SCRIPT_DIR%\\work\\none.txt,R"), {}, "File Not Found", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(folder.Harness(), scriptCase);
}

// ---- GetFileList ---------------------------------------------------------------------------

// The names the system's search gives for a mask, in its order; files, or folders other than "." and "..".
std::vector<std::string> SearchOrder(const std::string& mask, bool folders)
{
    // The order of a search depends on the file system, so the expected lists are built from a
    // real search instead of being written down.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = ::FindFirstFileA(mask.c_str(), &found);
    // No match gives an empty list, and there is no handle to close.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The conditional binds last: with `folders` set it takes real subfolders, otherwise
        // everything that is not a folder.
        if (folders ? isFolder && name != "." && name != ".." : !isFolder) names.push_back(name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

// The names joined last-found first, each behind `prefix`.
std::string ReversedList(std::vector<std::string> names, const std::string& prefix, const std::string& separator)
{
    // `names` is a copy, so the caller's vector keeps the search order.
    std::reverse(names.begin(), names.end());
    std::string list;
    // The separator goes before each name but the first, so none ends the list. With ";" the names
    // a.txt and b.txt become prefix + "b.txt;" + prefix + "a.txt"; no names give an empty string.
    for (const std::string& name : names) list += (list.empty() ? "" : separator) + prefix + name;
    return list;
}

TEST(FileCommandScripts, GetFileListGivesTheLastFoundFirst)
{
    const TWorkFolder folder;
    LayOutTree(folder);
    const std::string work = folder.Path("work") + "\\";
    const std::vector<std::string> texts = SearchOrder(work + "*.txt", false);
    // Two names are needed for the reversal to show; with fewer, either order would pass. The
    // asserts also stop the test if the layout or the search is not as expected: folder.txt must
    // not be among the files.
    ASSERT_EQ(texts.size(), 2u);
    const std::vector<std::string> folders = SearchOrder(work + "*", true);
    // These are folder.txt and sub; "deeper" lies a level further down, where this search does not
    // look.
    ASSERT_EQ(folders.size(), 2u);
    // The brackets make an empty result and a separator at the end visible.
    const auto result = [](const std::string& lines) { return lines + "\nLet>MACRO_RESULT=[%R%]"; };
    const TScriptCase cases[] = {
        {"the default separator", result("GetFileList>%SCRIPT_DIR%\\work\\*.txt,R"), {},
         "[" + ReversedList(texts, work, ";") + "]", {}},
        {"a separator of two characters, none at the end", result("GetFileList>%SCRIPT_DIR%\\work\\*.txt,R,<>"), {},
         "[" + ReversedList(texts, work, "<>") + "]", {}},
        {"a separator from a variable", result("Let>S=--\nGetFileList>%SCRIPT_DIR%\\work\\*.txt,R,%S%"), {},
         "[" + ReversedList(texts, work, "--") + "]", {}},
        {"folders under GFL_TYPE 1", result("Let>GFL_TYPE=1\nGetFileList>%SCRIPT_DIR%\\work\\*,R"), {},
         "[" + ReversedList(folders, work, ";") + "]", {}},
        {"no match", result("GetFileList>%SCRIPT_DIR%\\work\\*.none,R"), {}, "[]", {}},
        {"a mask without folder lists names of the current folder",
         result("Change Directory>%SCRIPT_DIR%\\work\nGetFileList>*.log,R"), {}, "[c.log]", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(folder.Harness(), scriptCase);
}

// ---- AppendFile ---------------------------------------------------------------------------

TEST(FileCommandScripts, AppendFileJoinsIntoANewOrAnInputTarget)
{
    const TWorkFolder folder;
    LayOutWork(folder);
    // The order matters: the first case needs a.txt still holding "aaa" to get 3 + 5 = 8 bytes,
    // and the second then makes a.txt the joined file. Run the other way round, the new target
    // would have 13 bytes.
    const TScriptCase cases[] = {
        {"a new target", "AppendFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\b.txt,%SCRIPT_DIR%\\dest\\ab.txt,MACRO_RESULT",
         {}, "8", {}},
        {"the first input as target",
         "AppendFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\b.txt,%SCRIPT_DIR%\\work\\a.txt,MACRO_RESULT", {}, "8",
         {}},
        {"a missing second file",
         "AppendFile>%SCRIPT_DIR%\\work\\a.txt,%SCRIPT_DIR%\\work\\none.txt,%SCRIPT_DIR%\\dest\\none.txt,MACRO_RESULT",
         {}, "-1", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(folder.Harness(), scriptCase);
    // The list is complete, so it also proves that the failed call left no none.txt behind.
    EXPECT_EQ(folder.Entries("dest"), (std::vector<TEntry>{{"ab.txt", "aaabbbbb"}}));
    // The target that was also the first input holds its old bytes followed by those of b.txt, and
    // b.txt is unchanged.
    EXPECT_EQ(folder.Entries("work"),
              (std::vector<TEntry>{{"a.txt", "aaabbbbb"}, {"b.txt", "bbbbb"}, {"c.log", "c"}, {"x,y.dat", "xy"}}));
}

} // namespace
