// Tests of the text search: the file search against a plain search of the whole file at every block size, its failures, and the pass over the table while the pump changes it.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"
#include "manager/main_window/text_search.h"
#include "tests/kit/scratch_folder.h"

namespace {

// The offset of the first match in the whole text, letters a to z folded; -1 for none.
int64_t ReferenceFind(const std::string& bytes, const std::string& text)
{
    // Both texts are folded whole and then searched, so an offset in the folded text is an offset
    // in the file only as long as folding keeps one byte for one byte. "aab" and "AB" become "AAB"
    // and "AB", found at 1.
    const std::string folded = UpperCase(bytes);
    const std::string wanted = UpperCase(text);
    const auto found = std::search(folded.begin(), folded.end(), wanted.begin(), wanted.end());
    // An empty needle would match at 0 in a text that is not empty, where the file search gives
    // -1, so callers must pass at least one letter.
    return found == folded.end() ? -1 : found - folded.begin();
}

std::string RandomBytes(std::mt19937& random, size_t length)
{
    // Few letters, so that near matches abound; both cases of each, and accented letters that must
    // not fold.
    static constexpr char kAlphabet[] = "abAB\xE9\xC9";
    // The bounds are inclusive and sizeof counts the closing zero byte: 7 bytes less 2 gives
    // indexes 0 to 5, the six letters without the zero.
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes += kAlphabet[pick(random)];
    return bytes;
}

// Some of the text itself in other letter case, and some text of its own.
std::vector<std::string> NeedlesFor(std::mt19937& random, const std::string& bytes)
{
    std::vector<std::string> needles;
    // At least 1, because an empty needle means different things to the reference and to the file
    // search.
    std::uniform_int_distribution<size_t> length(1, 5);
    // An empty text has no part to take, so only the needle of its own is left for it.
    for (int i = 0; i < 3 && !bytes.empty(); ++i) {
        // Cut to the text's length, or the subtraction in the next line would wrap below zero. For
        // a text of 3 and a drawn length of 5, the size is 3 and the only start is 0.
        const size_t size = std::min(length(random), bytes.size());
        const size_t start = std::uniform_int_distribution<size_t>(0, bytes.size() - size)(random);
        std::string part = bytes.substr(start, size);
        // About half the letters change case: 'b' comes back from upper and lower as itself and so
        // becomes 'B', while 'B' does not and becomes 'b'.
        for (char& c : part)
            if (random() % 2 != 0) c = LowCaseChar(UpCaseChar(c)) == c ? UpCaseChar(c) : LowCaseChar(c);
        needles.push_back(part);
    }
    // This one may or may not occur in the text, which brings in searches that end with -1.
    needles.push_back(RandomBytes(random, length(random)));
    return needles;
}

// Rounds up, so a last block that is only partly filled counts too: 5 bytes in blocks of 2 make 3,
// and 0 bytes make none. The block must not be 0.
size_t BlocksOf(size_t size, size_t block) { return (size + block - 1) / block; }

TEST(FindTextInFile, FindsWhatAPlainSearchFindsWhereverTheBlockEdgesFall)
{
    ScratchFolder folder;
    // A fixed seed repeats the same texts on each run with the same standard library, so a failing
    // round can be run again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        // Lengths start at 0 so that empty files come up as well; 24 keeps the run over all block
        // sizes short.
        const std::string bytes = RandomBytes(random, std::uniform_int_distribution<size_t>(0, 24)(random));
        const std::string path = folder.Write("text.scp", bytes);
        for (const std::string& needle : NeedlesFor(random, bytes)) {
            const int64_t expected = ReferenceFind(bytes, needle);
            // From one byte a block, where each letter of a match lies in another block, to one
            // byte more than the file, where a single block holds it all with room to spare.
            for (size_t block = 1; block <= bytes.size() + 1; ++block) {
                SCOPED_TRACE("\"" + needle + "\" in \"" + bytes + "\", blocks of " + std::to_string(block));
                size_t pumps = 0;
                EXPECT_EQ(FindTextInFile(needle, path, [&] { ++pumps; }, block), expected);
                // One pump is expected for each block read, and reading must stop at the block
                // that holds the match's last byte. A match of 2 letters at offset 3 needs 5
                // bytes, which is 3 blocks of 2; without a match the whole file is read.
                const size_t blocksRead = expected < 0 ? BlocksOf(bytes.size(), block)
                                                       : BlocksOf(static_cast<size_t>(expected) + needle.size(), block);
                EXPECT_EQ(pumps, blocksRead);
            }
        }
    }
}

TEST(FindTextInFile, FindsAMatchAcrossEveryBlockEdge)
{
    ScratchFolder folder;
    struct Case {
        const char* bytes;
        const char* text;
        int64_t offset;
    };
    // Several of these fail a search that drops a partial match and goes on after it. In "abababc"
    // the text "ababc" fails at its fifth letter, yet the match starts at 2, inside the letters
    // already compared. The last two end the file in the middle of a partial match.
    const Case cases[] = {
        {"aab", "ab", 1},
        {"aab", "AB", 1},
        {"AaAb", "aab", 1},
        {"abababc", "ababc", 2},
        {"xxHello", "hELLO", 2},
        {"abcab", "cabd", -1},
        {"a", "aa", -1},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("edge.scp", c.bytes);
        for (size_t block = 1; block <= 8; ++block) {
            SCOPED_TRACE(std::string(c.text) + " in " + c.bytes + ", blocks of " + std::to_string(block));
            // An empty pump is passed here, so the search must also work without one.
            EXPECT_EQ(FindTextInFile(c.text, path, {}, block), c.offset);
        }
    }
}

TEST(FindTextInFile, ReadsAFileLongerThanOneBlockOfTheDefaultSize)
{
    ScratchFolder folder;
    std::string bytes(3 * kSearchBlockSize, 'x');
    // Two letters end the first block and two begin the second. The replacement is as long as what
    // it replaces, so the file stays exactly three blocks long.
    bytes.replace(kSearchBlockSize - 2, 4, "NEED");
    const std::string path = folder.Write("long.scp", bytes);
    size_t pumps = 0;
    EXPECT_EQ(FindTextInFile("need", path, [&] { ++pumps; }), static_cast<int64_t>(kSearchBlockSize - 2));
    // The match ends in the second block, so the third must stay unread; the absent text below
    // takes all three.
    EXPECT_EQ(pumps, 2u);
    pumps = 0;
    EXPECT_EQ(FindTextInFile("absent", path, [&] { ++pumps; }), -1);
    EXPECT_EQ(pumps, 3u);
}

TEST(FindTextInFile, GivesMinus1WithoutAFileOrAText)
{
    ScratchFolder folder;
    const std::string path = folder.Write("some.scp", "some text");
    const std::string empty = folder.Write("empty.scp", "");
    // Shared by the four calls and checked once at the end: none of them may pump, as none has a
    // block to read or a text to look for.
    size_t pumps = 0;
    const auto pump = [&] { ++pumps; };
    EXPECT_EQ(FindTextInFile("text", folder.File("missing.scp"), pump), -1);
    // The path of a folder, which exists but is not a file to read.
    EXPECT_EQ(FindTextInFile("text", folder.Path(), pump), -1);
    EXPECT_EQ(FindTextInFile("", path, pump), -1);
    EXPECT_EQ(FindTextInFile("text", empty, pump), -1);
    EXPECT_EQ(pumps, 0u);
}

// A library of macros in two folders: the data folder for macros of no group, and "Work".
class SearchPass : public testing::Test {
protected:
    // FolderOf only forms a group's path and creates nothing, so the folder is made here, before a
    // test writes scripts into it.
    SearchPass() { std::filesystem::create_directory(folder_.File("Work")); }

    std::string FolderOf(const std::string& group) const
    {
        return group.empty() ? folder_.Path() : folder_.File(group);
    }

    // A macro whose script holds `script`, or none when it is empty.
    void AddMacro(const std::string& name, const std::string& script, const std::string& group = "")
    {
        // The record goes in even when no script is written, which gives a macro that only its
        // name can match.
        table_.AppendRecord({.Name = name, .Group = group});
        if (!script.empty())
            ScratchFolder::WriteFileBytes(FileInFolder(FolderOf(group), name + ".scp"), script);
    }

    TSearchResult Search(const std::string& text, const TSearchPump& pump = {})
    {
        // Cleared first, so that after each search the list holds the counts of that search alone.
        progress_.clear();
        return SearchMacros(
            table_, text, [this](const std::string& group) { return FolderOf(group); }, pump,
            [this](size_t found) { progress_.push_back(found); });
    }

    static std::vector<std::string> Names(const TSearchResult& result)
    {
        std::vector<std::string> names;
        for (const TSchedFields& record : result.Found) names.push_back(record.Name);
        return names;
    }

    ScratchFolder folder_;
    TMacroTable table_;
    // The counts the last search reported, in the order they came.
    std::vector<size_t> progress_;
};

using TNames = std::vector<std::string>;

TEST_F(SearchPass, FindsTheMacrosWhoseScriptOrNameHoldsTheTextInTableOrder)
{
    AddMacro("Report", "Send {Alt}f\r\nNotepad");
    AddMacro("Mail notepad", "Type hello");
    AddMacro("Backup", "Copy files", "Work");
    AddMacro("Notes", "");
    AddMacro("Other", "NOTEPAD.EXE", "Work");

    // "Report" and "Other" match by script and "Mail notepad" by name. Each find reports the count
    // so far, hence 1, 2, 3 in the next check.
    EXPECT_EQ(Names(Search("notepad")), (TNames{"Report", "Mail notepad", "Other"}));
    EXPECT_EQ(progress_, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(Names(Search("COPY")), (TNames{"Backup"}));
    // "Notes" has no script file and must still be found by its name; "Backup" holds the text in
    // neither.
    EXPECT_EQ(Names(Search("note")), (TNames{"Report", "Mail notepad", "Notes", "Other"}));
    EXPECT_TRUE(Names(Search("nowhere")).empty());
    EXPECT_TRUE(progress_.empty());
}

TEST_F(SearchPass, AnEmptyTextFindsNothingAndReadsNoFile)
{
    AddMacro("Report", "text");
    size_t pumps = 0;
    const TSearchResult result = Search("", [&] { ++pumps; });
    EXPECT_TRUE(result.Found.empty());
    EXPECT_TRUE(progress_.empty());
    EXPECT_EQ(pumps, 0u);
}

TEST_F(SearchPass, NamesThatRepeatAreEachSearchedOnce)
{
    AddMacro("Dup", "text");
    AddMacro("Other", "text");
    AddMacro("dup", "text");
    size_t pumps = 0;
    const auto pump = [&] {
        // Turns an endless pass into a failure. A pass that found its place again by name could go
        // from "dup" back to "Dup" for ever; three macros with one short block each stay well
        // below the limit of 9 pumps.
        if (++pumps > 3 * static_cast<size_t>(table_.Count())) throw std::runtime_error("the pass does not end");
    };
    EXPECT_EQ(Names(Search("text", pump)), (TNames{"Dup", "Other", "dup"}));
}

TEST_F(SearchPass, GoesOnRightWhileThePumpChangesTheTable)
{
    struct Case {
        const char* what;
        // Made once, at the pump while the macro of this name is searched.
        const char* during;
        // A plain function pointer, so the lambdas capture nothing and look up what they change in
        // the table they are given.
        void (*change)(TMacroTable&);
        TNames found;
    };
    // A macro already being searched still counts when it is removed, and one removed before its
    // turn is not found. Inserting "New" at 0 moves "B" from place 1 to 2, and the pass must
    // neither repeat "B" nor skip "C". "E has text" has no script and is found by its name.
    const Case cases[] = {
        {"an earlier macro removed", "B", [](TMacroTable& t) { t.Remove(t.FindMacro("A")); }, {"A", "B", "C", "D"}},
        {"a macro inserted before", "B", [](TMacroTable& t) { t.InsertRecord(0, {.Name = "New"}); },
         {"A", "B", "C", "D"}},
        {"the searched macro removed", "B", [](TMacroTable& t) { t.Remove(t.FindMacro("B")); }, {"A", "B", "C", "D"}},
        {"the next macro removed", "B", [](TMacroTable& t) { t.Remove(t.FindMacro("C")); }, {"A", "B", "D"}},
        {"every macro after it removed", "B",
         [](TMacroTable& t) {
             while (t.Count() > 2) t.Remove(t.Count() - 1);
         },
         {"A", "B"}},
        {"the table emptied", "B",
         [](TMacroTable& t) {
             while (t.Count() > 0) t.Remove(0);
         },
         {"A", "B"}},
        {"a macro appended, searched in turn", "D", [](TMacroTable& t) { t.AppendRecord({.Name = "E has text"}); },
         {"A", "B", "C", "D", "E has text"}},
        {"the last macro removed while searched", "D", [](TMacroTable& t) { t.Remove(t.FindMacro("D")); },
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each macro in a group of its own name, its script in the data folder: the folder lookup
        // tells the pump which macro is searched.
        TMacroTable table;
        for (const char* name : {"A", "B", "C", "D"}) {
            table.AppendRecord({.Name = name, .Group = name});
            ScratchFolder::WriteFileBytes(FileInFolder(folder_.Path(), std::string(name) + ".scp"), "some text");
        }
        std::string searched;
        bool changed = false;
        const TSearchResult result = SearchMacros(
            table, "TEXT",
            [&](const std::string& group) {
                searched = group;
                return folder_.Path();
            },
            [&] {
                // The pump may be called more than once, so the flag is set before the change and
                // keeps it to a single time.
                if (changed || searched != c.during) return;
                changed = true;
                c.change(table);
            },
            {});
        // Without this a change that never ran would pass unseen in the cases that expect all four
        // names.
        EXPECT_TRUE(changed);
        EXPECT_EQ(Names(result), c.found);
    }
}

} // namespace
