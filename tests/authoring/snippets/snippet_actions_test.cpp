// The code snippets' library without windows: names and file names refused, new file names, the tree of snippets.ini, the popup menu's state, and every action on the ini and the snippet files in memory.
#include "authoring/snippets/snippet_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/authoring/snippets/memory_snippet_files.h"
#include "tests/authoring/snippets/sample_snippets.h"

namespace {

using Lines = std::vector<std::string>;

// The ini and the snippets folder as TSnippetActions derives them from "C:\data", which the
// fixture passes to it. All three have to stay in step, or the tests fill files the actions don't
// look for.
constexpr char kIni[] = "C:\\data\\snippets.ini";
constexpr char kFolder[] = "C:\\data\\snippets";

std::string SnippetFile(const std::string& name) { return std::string(kFolder) + "\\" + name; }

constexpr const char* kSample = kSampleSnippetsIni;

TEST(SnippetNames, RefusesWhatTheIniWouldReadAsSomethingElse)
{
    struct Case {
        const char* Name;
        bool Usable;
    };
    // A semicolon spoils a name only at its start, blanks aside, where it would make the line a
    // comment; "a;b" is fine. An equals sign would end the name early, a bracket at either end
    // could pass for a section line, and a carriage return or line feed would split the entry.
    const Case cases[] = {
        {"For each", true},      {"a;b", true},      {"Tab\there", true}, {"", false},       {"   ", false},
        {"a=b", false},          {"[x", false},      {"x]", false},       {";note", false},  {"  ;note", false},
        {"two\r\nlines", false}, {"cr\rline", false}, {"lf\nline", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(!SnippetNameProblem(c.Name).has_value(), c.Usable);
    }
}

TEST(SnippetNames, OnlyBareFileNamesAreSnippetFiles)
{
    struct Case {
        const char* FileName;
        bool Bare;
    };
    // "..txt" is an ordinary file, but a name of nothing but dots is not, and Windows drops a
    // blank at the end, as in "a.txt ". "C:x.txt" has no separator yet leaves the folder through
    // its drive. CON, NUL and COM1 name devices in any letter case and even with an extension.
    const Case cases[] = {
        {"202612175000.txt", true}, {"my snippet.txt", true}, {"..txt", true},
        {"", false},                {".", false},             {"..", false},           {"...", false},
        {"a.txt ", false},          {"..\\secret.txt", false}, {"sub/x.txt", false},   {"C:x.txt", false},
        {"C:\\x.txt", false},       {"\\\\host\\share\\x", false}, {"CON", false},    {"nul.txt", false},
        {"COM1.log", false},        {"x*.txt", false},        {"a\tb.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        EXPECT_EQ(IsBareSnippetFileName(c.FileName), c.Bare);
    }
}

TEST(SnippetNames, ANewFileNameIsMadeAgainWhileItIsTaken)
{
    TStoppedClock clock;
    std::set<std::string> files;
    const auto taken = [&](const std::string& name) { return files.count(name) != 0; };
    const std::string first = NewSnippetFileName(clock, taken);
    EXPECT_EQ(first, "202612175000.txt");
    EXPECT_EQ(clock.MessageRuns, 0);
    files.insert(first);
    files.insert("202612175001.txt");
    // The name is the date, the tick count and ".txt". Ticks 5000 and 5001 are taken, so messages
    // run twice before 5002 is free. TStoppedClock moves only in LetMessagesRun, so a loop that
    // waited without running messages would not end here.
    EXPECT_EQ(NewSnippetFileName(clock, taken), "202612175002.txt") << "in the same millisecond";
    EXPECT_EQ(clock.MessageRuns, 2);
}

TEST(SnippetTree, CategoriesAndSnippetsInFileOrder)
{
    EXPECT_EQ(SnippetTreeOf(kSample), (TSnippetTree{{"Loops", {"For each", "While"}}, {"Windows", {"Activate"}}, {"Empty", {}}}));
    EXPECT_EQ(SnippetTreeOf(""), TSnippetTree{});
    // "[b]" is the section "[B]" again in another letter case, so its "c" is left out. B stays
    // ahead of A, which shows that the order is the file's and not the alphabet's.
    EXPECT_EQ(SnippetTreeOf("stray=line\r\n[B]\r\n;Off=1.txt\r\nb=2.txt\r\n[b]\r\nc=3.txt\r\n[A]\r\n"),
              (TSnippetTree{{"B", {"b"}}, {"A", {}}}))
        << "lines before the first section, comments and a second section of one name show nothing";
}

// Runs TSnippetActions on the memory disk, the stopped clock and the scripted boxes. A test fills
// the disk, loads, queues answers, selects an item and calls an action, then compares files, tree
// and prompts.Seen. The members are public because the case functions of the failed-write test
// reach them through a SnippetActionsTest reference.
class SnippetActionsTest : public ::testing::Test {
public:
    // Fills the disk's map directly, which counts as no write step, and loads last so that the
    // tree matches the ini. 2.txt has no line break at its end, which the insert test relies on.
    // Other files already on the disk stay.
    void UseSample()
    {
        files.Disk.Files[kIni] = kSample;
        files.Disk.Files[SnippetFile("1.txt")] = "Let>k=0\r\nRepeat>k\r\n";
        files.Disk.Files[SnippetFile("2.txt")] = "While>a=1\r\nEndWhile";
        files.Disk.Files[SnippetFile("3.txt")] = "SetFocus>Notepad*\r\n";
        actions.Load();
    }

    // Indexing the map adds an empty entry when there is none, so a missing ini reads as empty
    // text and exists from then on.
    std::string Ini() { return files.Disk.Files[kIni]; }
    // The disk's files other than the ini.
    std::map<std::string, std::string> SnippetFiles()
    {
        std::map<std::string, std::string> snippets = files.Disk.Files;
        snippets.erase(kIni);
        return snippets;
    }
    void Select(size_t category, std::optional<size_t> snippet = std::nullopt) { actions.SetCurrent(TSnippetItem{category, snippet}); }

    // actions works on these very objects, so a test can change their contents between calls. They
    // are declared before it because members are built in this order and destroyed in reverse, so
    // they outlive it.
    TMemorySnippetFiles files;
    TStoppedClock clock;
    TScriptedPrompts prompts;
    std::vector<std::string> inserted;
    int changes = 0;
    TSnippetActions actions{"C:\\data", {files, clock, prompts, [this](const std::string& text) { inserted.push_back(text); }}};

    void SetUp() override
    {
        actions.OnTreeChanged = [this] { ++changes; };
    }
};

TEST_F(SnippetActionsTest, WithoutTheIniTheTreeStaysEmptyUntilACategoryMakesTheFile)
{
    actions.Load();
    EXPECT_TRUE(actions.Tree().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(actions.MenuState(), TSnippetMenuState{}) << "only New Category and Rename";

    prompts.Texts = {" Loops "};
    actions.NewCategory();
    EXPECT_EQ(Ini(), "[Loops]\r\n");
    EXPECT_EQ(actions.Tree(), (TSnippetTree{{"Loops", {}}}));
    EXPECT_EQ(prompts.Seen, Lines{"ask New Category|Category Name|"});
    EXPECT_EQ(changes, 1);
}

TEST_F(SnippetActionsTest, TheMenuFollowsTheCurrentItem)
{
    UseSample();
    struct Case {
        const char* Description;
        std::optional<TSnippetItem> Current;
        TSnippetMenuState State;
    };
    // TSnippetItem{0, 1} is While in Loops, so the targets are the other two categories without
    // its own. An item with no snippet index is the category itself, which can be deleted when it
    // is empty but not moved.
    const Case cases[] = {
        {"nothing selected", std::nullopt, {}},
        {"a snippet", TSnippetItem{0, 1},
         {.Insert = true, .Edit = true, .Delete = true, .MoveShown = true, .MoveTargets = {"Windows", "Empty"}}},
        {"a category with snippets", TSnippetItem{1, {}}, {.NewSnippet = true, .MoveTargets = {}}},
        {"an empty category", TSnippetItem{2, {}}, {.NewSnippet = true, .Delete = true, .MoveTargets = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        actions.SetCurrent(c.Current);
        EXPECT_EQ(actions.MenuState(), c.State);
    }
}

TEST_F(SnippetActionsTest, InsertGivesTheFilesLinesEachEndedByCrLf)
{
    UseSample();
    Select(0, 1);
    actions.Insert();
    Select(1);
    actions.Insert();
    EXPECT_EQ(inserted, Lines{"While>a=1\r\nEndWhile\r\n"}) << "a category inserts nothing";
    EXPECT_TRUE(prompts.Seen.empty());
}

TEST_F(SnippetActionsTest, ASnippetFileIsOnlyReadInsideTheSnippetsFolder)
{
    struct Case {
        const char* FileName;
        bool OnDisk;
    };
    const Case cases[] = {
        {"gone.txt", false},
        {"..\\secret.txt", true},
        {"C:\\data\\secret.txt", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        // Assigning an empty object clears the disk and the lists of reads and removals in place,
        // so actions goes on using the same object.
        files = {};
        prompts.Seen.clear();
        files.Disk.Files[kIni] = std::string("[A]\r\nx=") + c.FileName + "\r\n";
        files.Disk.Files["C:\\data\\secret.txt"] = "secret";
        // The memory disk finds files by the exact path text, so the file is also put under the
        // joined path with its "..". A read would succeed if it were tried, so the refusal has to
        // come from checking the name.
        files.Disk.Files[SnippetFile("..\\secret.txt")] = "secret";
        actions.Load();
        Select(0, 0);
        actions.Insert();
        EXPECT_EQ(prompts.Seen, Lines{"error Cannot find snippet file!"});
        actions.Edit();
        EXPECT_EQ(prompts.Seen.size(), std::string(c.FileName).empty() ? 1u : 2u) << "an empty file name edits nothing";
        // gone.txt is a bare name, so it may be looked for and missed; the other names have to be
        // refused before the disk is asked.
        for (const std::string& read : files.Reads) EXPECT_TRUE(read == kIni || read == SnippetFile("gone.txt")) << read;
        EXPECT_TRUE(inserted.empty());

        // Delete takes the entry out of the ini even when its file name is refused or its file is
        // gone. Apart from gone.txt and temporary files, nothing may be removed from the disk.
        prompts.Answers = {true};
        actions.Delete();
        EXPECT_EQ(Ini(), "[A]\r\n");
        for (const std::string& removed : files.Removals)
            EXPECT_TRUE(removed == SnippetFile("gone.txt") || removed.ends_with(".tmp")) << removed;
        EXPECT_EQ(files.Disk.Files["C:\\data\\secret.txt"], "secret");
    }
}

TEST_F(SnippetActionsTest, NewSnippetsAreRefusedOnlyForATakenNameInTheirCategory)
{
    UseSample();
    struct Case {
        const char* Description;
        TSnippetItem Current;
        std::optional<std::string> Answer;
        Lines Seen;
        bool Made;
    };
    const std::string ask = "ask New Snippet|Snippet Name|";
    // The cases share one ini: the refused ones leave it alone and the last one adds to it. A
    // current snippet stands for its category, so {1, 0} puts the new one under Windows, where
    // While is free although Loops has it. The menu has New Snippet off on a snippet, but the
    // action itself works there.
    const Case cases[] = {
        {"cancelled", {0, {}}, std::nullopt, {ask}, false},
        {"blank", {0, {}}, "  ", {ask}, false},
        {"taken, other letter case", {0, {}}, "while", {ask, "info Snippet while already exists."}, false},
        {"taken, from a snippet of the category", {0, 0}, "For each", {ask, "info Snippet For each already exists."}, false},
        {"not a name", {0, {}}, "a=b", {ask, "info " + *SnippetNameProblem("a=b")}, false},
        {"taken in another category", {1, 0}, "While", {ask, "new While"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        prompts.Seen.clear();
        prompts.Texts = {c.Answer};
        prompts.SnippetTexts = {"Wait>1"};
        const std::string before = Ini();
        actions.SetCurrent(c.Current);
        actions.NewSnippet();
        EXPECT_EQ(prompts.Seen, c.Seen);
        EXPECT_EQ(Ini() != before, c.Made);
    }
    EXPECT_EQ(actions.Tree()[1].Snippets, (Lines{"Activate", "While"}));
    EXPECT_EQ(Ini(), "[Loops]\r\nFor each=1.txt\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\nWhile=202612175000.txt\r\n[Empty]\r\n");
    EXPECT_EQ(files.Disk.Files[SnippetFile("202612175000.txt")], "Wait>1\r\n");
    EXPECT_TRUE(files.Folders.count(kFolder));
}

TEST_F(SnippetActionsTest, CancelInTheTextWindowWritesNothingAndTwoSnippetsInOneMillisecondGetTwoFiles)
{
    UseSample();
    Select(2);
    // The first "One" is cancelled in the text window, so the name is still free the second time.
    // Both saved snippets start at tick 5000; the later one finds that file taken and moves on to
    // 5001.
    prompts.Texts = {"One", "One", "Two"};
    prompts.SnippetTexts = {std::nullopt, "first\r\n\r\nline", "second"};
    actions.NewSnippet();
    EXPECT_EQ(Ini(), kSample);
    actions.NewSnippet();
    actions.NewSnippet();
    EXPECT_EQ(prompts.Seen, (Lines{"ask New Snippet|Snippet Name|", "new One", "ask New Snippet|Snippet Name|", "new One",
                                   "ask New Snippet|Snippet Name|", "new Two"}));
    EXPECT_EQ(actions.Tree()[2].Snippets, (Lines{"One", "Two"}));
    EXPECT_EQ(Ini(), std::string(kSample) + "One=202612175000.txt\r\nTwo=202612175001.txt\r\n");
    EXPECT_EQ(files.Disk.Files[SnippetFile("202612175000.txt")], "first\r\n\r\nline\r\n");
    EXPECT_EQ(files.Disk.Files[SnippetFile("202612175001.txt")], "second\r\n");
    EXPECT_EQ(actions.Current(), (TSnippetItem{2, {}})) << "adding keeps the current item";
}

TEST_F(SnippetActionsTest, NewCategoriesAreRefusedForANameTheTreeOrTheFileHolds)
{
    UseSample();
    // Added after the load, so the tree doesn't know this section. "HIDDEN" is refused because the
    // action looks into the file again, ignoring letter case.
    files.Disk.Files[kIni] += "[Hidden]\r\n";
    struct Case {
        std::optional<std::string> Answer;
        std::string Message;
    };
    // "Activate" is a snippet in Windows and not a category, yet it is refused as well. A
    // cancelled or empty answer ends without a message.
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"windows", "info Section windows already exists."},
        {"Activate", "info Section Activate already exists."},
        {"HIDDEN", "info Section HIDDEN already exists."},
        {"[x]", "info " + *SnippetNameProblem("[x]")},
        {";x", "info " + *SnippetNameProblem(";x")},
    };
    const std::string before = Ini();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer.value_or("(cancelled)"));
        prompts.Seen.clear();
        prompts.Texts = {c.Answer};
        actions.NewCategory();
        Lines seen{"ask New Category|Category Name|"};
        if (!c.Message.empty()) seen.push_back(c.Message);
        EXPECT_EQ(prompts.Seen, seen);
        EXPECT_EQ(Ini(), before);
    }
}

TEST_F(SnippetActionsTest, EditShowsTheFilesLinesAndSaveWritesTheMemosLines)
{
    UseSample();
    Select(0, 0);
    // The first Edit is saved and the second, with nullopt, is cancelled. The window gets the text
    // without its last line break and saving adds one, so saving again and again doesn't pile up
    // empty lines.
    prompts.SnippetTexts = {"Let>k=1\r\nRepeat>k", std::nullopt};
    actions.Edit();
    EXPECT_EQ(files.Disk.Files[SnippetFile("1.txt")], "Let>k=1\r\nRepeat>k\r\n");
    actions.Edit();
    EXPECT_EQ(files.Disk.Files[SnippetFile("1.txt")], "Let>k=1\r\nRepeat>k\r\n") << "cancelled";
    EXPECT_EQ(prompts.Seen, (Lines{"edit For each|Let>k=0\r\nRepeat>k", "edit For each|Let>k=1\r\nRepeat>k"}));
    EXPECT_EQ(Ini(), kSample);
}

TEST_F(SnippetActionsTest, RenamesRefuseTakenNamesAndRebuildTheTree)
{
    struct Case {
        const char* Description;
        TSnippetItem Item;
        std::optional<std::string> Answer;
        std::string Message;  // empty for none
        std::string Ini;      // empty: unchanged
    };
    // A renamed snippet goes to the end of its category and keeps its file: Count=1.txt follows
    // While=2.txt. A renamed category goes to the end of the ini with its entries, as WINDOWS does
    // after [Empty]. An item's own name in another letter case doesn't count as taken.
    const Case cases[] = {
        {"snippet, cancelled", {0, 0}, std::nullopt, "", ""},
        {"snippet, same name", {0, 0}, "For each", "", ""},
        {"snippet, blank", {0, 0}, " ", "", ""},
        {"snippet, taken", {0, 0}, " while ", "info Snippet while already exists.", ""},
        {"snippet, not a name", {0, 0}, "x=y", "info " + *SnippetNameProblem("x=y"), ""},
        {"snippet, renamed last", {0, 0}, "Count", "",
         "[Loops]\r\nWhile=2.txt\r\nCount=1.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n"},
        {"snippet, letter case only", {0, 1}, "WHILE", "",
         "[Loops]\r\nFor each=1.txt\r\nWHILE=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n"},
        {"category, taken", {0, {}}, "empty", "info Category empty already exists.", ""},
        {"category, goes last", {0, {}}, "Repeats", "",
         "[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n[Repeats]\r\nFor each=1.txt\r\nWhile=2.txt\r\n"},
        {"empty category, kept", {2, {}}, "Later", "", "[Loops]\r\nFor each=1.txt\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Later]\r\n"},
        {"category, letter case only", {1, {}}, "WINDOWS", "",
         "[Loops]\r\nFor each=1.txt\r\nWhile=2.txt\r\n[Empty]\r\n[WINDOWS]\r\nActivate=3.txt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        prompts.Seen.clear();
        UseSample();
        actions.SetCurrent(c.Item);
        // Read before Rename, since the item is a pair of indexes that can point to another name
        // once the tree is rebuilt.
        const std::string old = actions.NameOf(c.Item);
        prompts.Texts = {c.Answer};
        actions.Rename();
        // Snippet is an optional tested for holding a value, so index 0 counts as a snippet too.
        // The old name is the box's default text.
        Lines seen{std::string(c.Item.Snippet ? "ask Rename Snippet|New Name:|" : "ask Rename Category|New Name:|") + old};
        if (!c.Message.empty()) seen.push_back(c.Message);
        EXPECT_EQ(prompts.Seen, seen);
        const std::string ini = c.Ini.empty() ? std::string(kSample) : c.Ini;
        EXPECT_EQ(Ini(), ini);
        EXPECT_EQ(actions.Tree(), SnippetTreeOf(ini));
        EXPECT_EQ(actions.Current().has_value(), c.Ini.empty()) << "a rebuilt tree has no current item";
    }
}

TEST_F(SnippetActionsTest, AMoveIntoACategoryWithTheNameChangesNothing)
{
    UseSample();
    files.Disk.Files[kIni] = std::string(kSample) + "[Other]\r\nwhile=9.txt\r\n";
    actions.Load();
    Select(0, 1);
    EXPECT_EQ(actions.MenuState().MoveTargets, (Lines{"Windows", "Empty", "Other"}));
    // "while" in Other matches While because letter case is ignored. The refusal keeps the current
    // item, which is why the next MoveTo needs no new Select.
    actions.MoveTo("Other");
    EXPECT_EQ(prompts.Seen, Lines{"info An item called While already exists in Other"});
    EXPECT_EQ(Ini(), std::string(kSample) + "[Other]\r\nwhile=9.txt\r\n");

    actions.MoveTo("Empty");
    EXPECT_EQ(Ini(), "[Loops]\r\nFor each=1.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\nWhile=2.txt\r\n[Other]\r\nwhile=9.txt\r\n");
    EXPECT_EQ(actions.Tree()[2].Snippets, Lines{"While"});
    EXPECT_FALSE(actions.Current());
    EXPECT_EQ(files.Disk.Files[SnippetFile("2.txt")], "While>a=1\r\nEndWhile") << "the file stays";
}

TEST_F(SnippetActionsTest, DeleteAsksForASnippetAndRefusesACategoryWithSnippets)
{
    UseSample();
    Select(0, 0);
    // The No keeps both the entry and the current item, so the second Delete can ask again without
    // a Select. After the Yes nothing is current, and the later steps have to select first.
    prompts.Answers = {false, true};
    actions.Delete();
    EXPECT_EQ(Ini(), kSample);
    actions.Delete();
    EXPECT_EQ(prompts.Seen, (Lines{"question Delete snippet For each?", "question Delete snippet For each?"}));
    EXPECT_EQ(Ini(), "[Loops]\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n");
    EXPECT_FALSE(files.Disk.Files.count(SnippetFile("1.txt")));
    EXPECT_EQ(actions.Tree()[0].Snippets, Lines{"While"});
    EXPECT_FALSE(actions.Current());

    prompts.Seen.clear();
    Select(1);
    actions.Delete();
    EXPECT_EQ(prompts.Seen, Lines{"info Category contains snippets, cannot delete."});
    Select(2);
    actions.Delete();
    EXPECT_EQ(prompts.Seen.size(), 1u) << "an empty category goes without a question";
    EXPECT_EQ(Ini(), "[Loops]\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n");
    EXPECT_EQ(actions.Tree(), SnippetTreeOf(Ini()));
}

// A write that fails leaves the ini and the snippet files as they were, and says why.
TEST_F(SnippetActionsTest, AFailedWriteChangesNoFile)
{
    struct Case {
        const char* Description;
        std::function<void(SnippetActionsTest&)> Act;
    };
    // Each function selects the item and queues the answers its action needs to get as far as
    // writing; with an answer missing, the box would count as cancelled or No.
    const Case cases[] = {
        {"new category", [](SnippetActionsTest& t) { t.prompts.Texts = {"More"}; t.actions.NewCategory(); }},
        {"new snippet", [](SnippetActionsTest& t) {
             t.Select(2);
             t.prompts.Texts = {"More"};
             t.prompts.SnippetTexts = {"text"};
             t.actions.NewSnippet();
         }},
        {"rename", [](SnippetActionsTest& t) { t.Select(0); t.prompts.Texts = {"More"}; t.actions.Rename(); }},
        {"move", [](SnippetActionsTest& t) { t.Select(0, 0); t.actions.MoveTo("Empty"); }},
        {"delete", [](SnippetActionsTest& t) { t.Select(0, 0); t.prompts.Answers = {true}; t.actions.Delete(); }},
        {"edit", [](SnippetActionsTest& t) { t.Select(0, 0); t.prompts.SnippetTexts = {"text"}; t.actions.Edit(); }},
    };
    for (const Case& c : cases) {
        // Fails the first, second or third write step in turn, so an action that writes more than
        // once is also stopped halfway.
        for (const int step : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.Description) + ", write step " + std::to_string(step));
            files = {};
            prompts.Seen.clear();
            UseSample();
            const auto before = files.Disk.Files;
            files.Disk.BreakAt(files.Disk.Steps() + step, TMemoryFileSystem::TBreak::Failure);
            const TSnippetTree tree = actions.Tree();
            c.Act(*this);
            const int steps = files.Disk.Steps();
            // The disk is new and UseSample takes no steps, so the count is the action's own. An
            // action of two steps doesn't reach the break at step 2: nothing failed, and there is
            // nothing to check.
            if (steps <= step) continue;  // the action wrote less
            // Compares the whole disk, so a temporary file or a new snippet's file left behind
            // would count as a change too.
            EXPECT_EQ(files.Disk.Files, before);
            EXPECT_EQ(actions.Tree(), tree);
            ASSERT_FALSE(prompts.Seen.empty());
            EXPECT_TRUE(prompts.Seen.back().starts_with("error Could not save")) << prompts.Seen.back();
        }
    }
}

TEST_F(SnippetActionsTest, AnUnreadableIniIsNeverWritten)
{
    UseSample();
    // Set after the load, so the tree is filled and items can be selected; the actions then fail
    // when they read the ini again.
    files.Disk.Unreadable.insert(kIni);
    Select(0);
    prompts.Texts = {"More", "More"};
    actions.NewCategory();
    actions.Rename();
    Select(2);
    actions.Delete();
    actions.Load();
    EXPECT_EQ(files.Disk.Steps(), 0);
    // New Category and Rename show a box and an error each, Delete of the empty category and Load
    // one error each: 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(prompts.Seen.size(), 6u);
    for (const std::string& seen : prompts.Seen)
        if (!seen.starts_with("ask")) {
            EXPECT_TRUE(seen.starts_with("error Could not read")) << seen;
        }
}

} // namespace
