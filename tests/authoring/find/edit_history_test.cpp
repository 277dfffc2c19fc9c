// The history file: its sections read and written, the lines around them kept, the entry limit, entries that would break the file, two dialogs' saves merged, and failed writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/find/edit_history.h"
#include "tests/manager/library/memory_file_system.h"

namespace {

using TLines = std::vector<std::string>;

// Checks the history file at three levels. Tables run HistorySection and SetHistorySection on
// plain lists of lines, single tests cover file text and merging, and the rest drive TEdPersistent
// over a TMemoryFileSystem. There the map of files is the shared state: a test fills it, makes one
// or two objects on this path, saves through them and compares the whole text. The map must be
// filled first, since the constructor already reads or creates the file.
const std::string kPath = "data/EdData.dat";

struct TSectionCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* Name;
    TLines Lines;
    const char* Header;
    TLines Expected;
};

class SectionReadCases : public testing::TestWithParam<TSectionCase> {};

TEST_P(SectionReadCases, ReadsTheEntries)
{
    const TSectionCase& c = GetParam();
    EXPECT_EQ(HistorySection(c.Lines, c.Header), c.Expected);
}

// Counts from 1: Numbered("f", 3) gives f1, f2, f3, and a count of 0 gives an empty list.
TLines Numbered(const std::string& prefix, int count)
{
    TLines lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

TLines Section(const std::string& header, const TLines& entries)
{
    TLines lines{header};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.emplace_back();
    return lines;
}

// A section runs from its header to the next empty line or the end of the lines. The last row
// holds f1 to f25 and gives back f1 to f20, so a section that is too long loses its tail.
INSTANTIATE_TEST_SUITE_P(EditHistory, SectionReadCases, testing::Values(
    TSectionCase{"UpToTheEmptyLine", {"[FindHistory]", "a", "b", "", "c"}, kFindHistoryHeader, {"a", "b"}},
    TSectionCase{"UpToTheEnd", {"x", "[FindHistory]", "a", "b"}, kFindHistoryHeader, {"a", "b"}},
    TSectionCase{"HeaderCaseIgnored", {"[findHISTORY]", "a"}, kFindHistoryHeader, {"a"}},
    TSectionCase{"MissingHeader", {"[ReplaceHistory]", "a"}, kFindHistoryHeader, {}},
    TSectionCase{"EmptySection", {"[ReplaceHistory]", "", "a"}, kReplaceHistoryHeader, {}},
    TSectionCase{"TheFirstOfTwo", {"[FindHistory]", "a", "", "[FindHistory]", "b"}, kFindHistoryHeader, {"a"}},
    TSectionCase{"AtMostTwenty", Section("[FindHistory]", Numbered("f", 25)), kFindHistoryHeader, Numbered("f", 20)}),
    [](const testing::TestParamInfo<TSectionCase>& info) { return std::string(info.param.Name); });

struct TSectionWriteCase {
    const char* Name;
    TLines Lines;
    const char* Header;
    TLines Entries;
    TLines Expected;
};

class SectionWriteCases : public testing::TestWithParam<TSectionWriteCase> {};

TEST_P(SectionWriteCases, RewritesTheSectionAtTheEnd)
{
    const TSectionWriteCase& c = GetParam();
    TLines lines = c.Lines;
    SetHistorySection(lines, c.Header, c.Entries);
    EXPECT_EQ(lines, c.Expected);
}

// The section is taken out wherever it stood and written anew behind the other lines, with the
// header spelled as in the constant. An entry counts by its first line: "\r\nx" has an empty one
// and is dropped, since an empty line would end the section early. Both section headers are
// dropped whatever their letter case; "[Other]" stays.
INSTANTIATE_TEST_SUITE_P(EditHistory, SectionWriteCases, testing::Values(
    TSectionWriteCase{"IntoNoLines", {}, kFindHistoryHeader, {"a"}, {"[FindHistory]", "a", ""}},
    TSectionWriteCase{"OtherOrderAndOtherLinesKept",
                      {"[FindHistory]", "old", "", "[ReplaceHistory]", "r", "", "; note", "k=v"},
                      kFindHistoryHeader, {"new", "old"},
                      {"[ReplaceHistory]", "r", "", "; note", "k=v", "[FindHistory]", "new", "old", ""}},
    TSectionWriteCase{"SectionAtTheEndWithoutItsEmptyLine", {"top", "[FindHistory]", "old"}, kFindHistoryHeader,
                      {"new"}, {"top", "[FindHistory]", "new", ""}},
    TSectionWriteCase{"HeaderOfAnotherCaseReplaced", {"[FINDhistory]", "old", "", "after"}, kFindHistoryHeader,
                      {"new"}, {"after", "[FindHistory]", "new", ""}},
    TSectionWriteCase{"EveryCopyReplaced", {"[FindHistory]", "a", "", "k", "[findhistory]", "b", "", "m"},
                      kFindHistoryHeader, {"new"}, {"k", "m", "[FindHistory]", "new", ""}},
    TSectionWriteCase{"TwentyOfTwentyFive", {}, kFindHistoryHeader, Numbered("f", 25),
                      Section("[FindHistory]", Numbered("f", 20))},
    TSectionWriteCase{"MultiLineEntriesKeepTheirFirstLine", {}, kFindHistoryHeader, {"a\r\nb", "c\nd", "e\rf"},
                      {"[FindHistory]", "a", "c", "e", ""}},
    TSectionWriteCase{"EntriesThatWouldBreakTheFileLeftOut", {}, kReplaceHistoryHeader,
                      {"", "\r\nx", "[findhistory]", "[ReplaceHistory]", "[Other]"},
                      {"[ReplaceHistory]", "[Other]", ""}},
    TSectionWriteCase{"EmptyHistory", {"[FindHistory]", "a", ""}, kFindHistoryHeader, {}, {"[FindHistory]", ""}}),
    [](const testing::TestParamInfo<TSectionWriteCase>& info) { return std::string(info.param.Name); });

TEST(EditHistory, FileLinesRoundTrip)
{
    // A CR LF pair, a lone LF and a lone CR each end one line, and the break after "d" adds no
    // empty line behind it.
    EXPECT_EQ(HistoryLines("a\r\nb\nc\rd\r\n"), (TLines{"a", "b", "c", "d"}));
    EXPECT_EQ(HistoryLines("[FindHistory]\r\na\r\n\r\n"), (TLines{"[FindHistory]", "a", ""}));
    EXPECT_EQ(HistoryFileText({"[FindHistory]", "a", ""}), "[FindHistory]\r\na\r\n\r\n");
}

TEST(EdPersistent, MissingFileIsCreatedEmpty)
{
    TMemoryFileSystem files;
    TEdPersistent history(kPath, files);
    EXPECT_TRUE(history.Opened().Succeeded());
    EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, ""}}));
    EXPECT_EQ(history.GetFindHistory(), TLines{});
}

// Both dialogs read the file when made; each save reads it again, so neither wipes the other's section.
TEST(EdPersistent, TwoDialogsSavingInTurnKeepEachOthersSections)
{
    TMemoryFileSystem files;
    files.Files[kPath] = "[FindHistory]\r\nold find\r\n\r\n[ReplaceHistory]\r\nold repl\r\n\r\nkept\r\n";
    // Both objects exist before the first save, so what findDialog read here is out of date by the
    // time it saves.
    TEdPersistent findDialog(kPath, files);
    TEdPersistent replaceDialog(kPath, files);
    ASSERT_TRUE(replaceDialog.SetFindHistory({"r find", "old find"}).Succeeded());
    ASSERT_TRUE(replaceDialog.SetReplaceHistory({"r repl", "old repl"}).Succeeded());
    ASSERT_TRUE(findDialog.SetFindHistory({"f find", "r find", "old find"}).Succeeded());
    // Each save moves its section to the end: Find, Replace, kept becomes Replace, kept, Find,
    // then kept, Find, Replace, and last kept, Replace, Find.
    EXPECT_EQ(files.Files[kPath], "kept\r\n"
                                  "[ReplaceHistory]\r\nr repl\r\nold repl\r\n\r\n"
                                  "[FindHistory]\r\nf find\r\nr find\r\nold find\r\n\r\n");
    EXPECT_EQ(findDialog.GetReplaceHistory(), (TLines{"r repl", "old repl"}));
    EXPECT_EQ(TEdPersistent(kPath, files).GetFindHistory(), (TLines{"f find", "r find", "old find"}));
}

// Both dialogs store the find history: the one closed last puts its entries first and keeps those the
// other stored since it read the file.
TEST(EdPersistent, TwoDialogsStoringOneSectionKeepBothNewEntries)
{
    TMemoryFileSystem files;
    files.Files[kPath] = "[FindHistory]\r\nold\r\n\r\n";
    TEdPersistent findDialog(kPath, files);
    TEdPersistent replaceDialog(kPath, files);
    ASSERT_TRUE(replaceDialog.MergeSection(kFindHistoryHeader, {"from replace", "old"}).Succeeded());
    ASSERT_TRUE(findDialog.MergeSection(kFindHistoryHeader, {"from find", "old"}).Succeeded());
    // The first save leaves "from replace", "old". The second puts "from find", "old" in front and
    // drops the stored "old" as a repeat.
    EXPECT_EQ(TEdPersistent(kPath, files).GetFindHistory(), (TLines{"from find", "old", "from replace"}));
}

TEST(EditHistory, MergedHistoryPutsOursFirstWithoutRepeats)
{
    // Ours shrinks to b, a: the first entry is cut to its first line, and the empty one and the
    // second "a" fall out. Of the stored entries, c and d are new.
    EXPECT_EQ(MergedHistory({"b\r\nsecond line", "a", "", "a"}, {"c", "b", "a", "d"}), (TLines{"b", "a", "c", "d"}));
    EXPECT_EQ(MergedHistory({}, {"c"}), TLines{"c"});
    // The merged list may be long; the section keeps its first twenty.
    TLines lines;
    // The merge gives 30 entries; the limit of 20 keeps a1 to a15 and then b1 to b5.
    SetHistorySection(lines, kFindHistoryHeader, MergedHistory(Numbered("a", 15), Numbered("b", 15)));
    TLines expected = Numbered("a", 15);
    for (const std::string& entry : Numbered("b", 5)) expected.push_back(entry);
    EXPECT_EQ(HistorySection(lines, kFindHistoryHeader), expected);
}

// A write broken at either step, or a file that cannot be read back before the change, leaves the file
// as it was and says so.
TEST(EdPersistent, FailedSaveLeavesTheFile)
{
    const std::string old = "[FindHistory]\r\nold\r\n\r\nkept\r\n";
    for (int32_t step = 0; step < 2; ++step) {
        SCOPED_TRACE("write step " + std::to_string(step));
        TMemoryFileSystem files;
        files.Files[kPath] = old;
        TEdPersistent history(kPath, files);
        // Set after the constructor has run, so the failure falls on the save and not on opening
        // the file.
        files.BreakAt(step, TMemoryFileSystem::TBreak::Failure);
        const TFileOutcome outcome = history.SetFindHistory({"new"});
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_NE(outcome.Message.find(kPath), std::string::npos) << outcome.Message;
        // Compares the whole map, so a helper file left behind would fail the test too.
        EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, old}}));
    }
    TMemoryFileSystem files;
    files.Files[kPath] = old;
    TEdPersistent history(kPath, files);
    // The object has read the file already, so it is the save's own fresh read that fails. Writing
    // without that read would lose the "kept" line.
    files.Unreadable.insert(kPath);
    EXPECT_FALSE(history.SetFindHistory({"new"}).Succeeded());
    EXPECT_EQ(files.Files, (std::map<std::string, std::string>{{kPath, old}}));
}

// Unreadable differs from missing: creating an empty file here would wipe the stored history.
// Opening fails with no write step taken, and the object then answers with an empty list.
TEST(EdPersistent, UnreadableFileIsNotOverwrittenWhenOpened)
{
    TMemoryFileSystem files;
    files.Files[kPath] = "[FindHistory]\r\nold\r\n";
    files.Unreadable.insert(kPath);
    TEdPersistent history(kPath, files);
    EXPECT_FALSE(history.Opened().Succeeded());
    EXPECT_EQ(files.Steps(), 0);
    EXPECT_EQ(history.GetFindHistory(), TLines{});
}

} // namespace
