// Tests of the editor's window-free rules: the backup rotation, the paste and load rules, trailing blanks, block comments, the caption and caret texts, the reminder, the start's file, the favourites file and the panes' settings.
#include <gtest/gtest.h>

#include "authoring/editor/editor_rules.h"

namespace {

using TKind = TBackupStep::TKind;

// One path and what must remain of it once the extension is cut. The cases carry no name, so
// googletest numbers them by position, and a case put in the middle renumbers those after it.
struct TBaseCase {
    const char* Path;
    const char* Base;
};

class BackupBaseTest : public ::testing::TestWithParam<TBaseCase> {};

// An extension counts only behind the last path separator. In C:\x.scp\a the one dot belongs to
// the folder, so the path comes back whole, while a.b.scp loses just its last part and becomes
// a.b.
TEST_P(BackupBaseTest, TakesOnlyTheFileNamesExtension)
{
    EXPECT_EQ(BackupBase(GetParam().Path), GetParam().Base);
}

INSTANTIATE_TEST_SUITE_P(Paths, BackupBaseTest,
                         ::testing::Values(TBaseCase{"C:\\s\\a.scp", "C:\\s\\a"},
                                           TBaseCase{"C:\\x.scp\\a", "C:\\x.scp\\a"},
                                           TBaseCase{"C:\\x.scp\\a.txt", "C:\\x.scp\\a"},
                                           TBaseCase{"a.b.scp", "a.b"},
                                           TBaseCase{"dir/x.y/name", "dir/x.y/name"},
                                           TBaseCase{"C:name.scp", "C:name"}));

TEST(BackupRotationPlanTest, ShiftsTheOldestOutBeforeCopying)
{
    // The order is part of the contract, as the vectors are compared element by element. Clearing
    // .003 first and then moving from the oldest down means each target name is free when its step
    // comes; moving .001 before .002 would overwrite the middle backup. The last step copies
    // instead of moving, so the script itself stays in place.
    const std::vector<TBackupStep> expected{
        {TKind::Delete, "C:\\s\\a.003", ""},
        {TKind::Move, "C:\\s\\a.002", "C:\\s\\a.003"},
        {TKind::Move, "C:\\s\\a.001", "C:\\s\\a.002"},
        {TKind::Copy, "C:\\s\\a.scp", "C:\\s\\a.001"},
    };
    EXPECT_EQ(BackupRotationPlan("C:\\s\\a.scp"), expected);
}

TEST(BackupRotationPlanTest, LeavesAFolderNamedLikeAScriptAlone)
{
    // Had the base been cut at the folder's dot, the steps would start from names such as
    // C:\x.003, outside the folder, and the prefix check would fail. The loop looks at the source
    // of a step, not at its target.
    for (const TBackupStep& step : BackupRotationPlan("C:\\x.scp\\a"))
        EXPECT_TRUE(step.From.starts_with("C:\\x.scp\\a")) << step.From;
}

struct TLongLineCase {
    // Becomes the suffix of the test's name through the lambda at the instantiation, so it must be
    // unique within the suite and hold no blanks or punctuation.
    const char* Name;
    std::string Text;
    bool Longer;  // some line beyond the limit: word wrap goes off on paste
};

class LongLineTest : public ::testing::TestWithParam<TLongLineCase> {};

// The limit is 2047 characters and is itself still allowed; 2048 is the first length that counts
// as longer.
TEST_P(LongLineTest, SwitchesWordWrapOffOnlyBeyondTheLimit)
{
    EXPECT_EQ(HasLineLongerThanLimit(GetParam().Text), GetParam().Longer);
}

// Length is measured per line, not over the text: two lines of 1500 make 3000 characters and still
// pass. A lone carriage return ends a line just as a line feed does, otherwise the two runs of
// 2000 would count as one line beyond the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, LongLineTest,
    ::testing::Values(TLongLineCase{"Exactly2047", std::string(2047, 'a'), false},
                      TLongLineCase{"Of2048", std::string(2048, 'a'), true},
                      TLongLineCase{"SecondLineOf2048", "short\r\n" + std::string(2048, 'b'), true},
                      TLongLineCase{"ManyLinesTogetherLonger", std::string(1500, 'c') + "\n" + std::string(1500, 'c'), false},
                      TLongLineCase{"LoneCarriageReturnsBreak", std::string(2000, 'd') + "\r" + std::string(2000, 'd'), false},
                      TLongLineCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Unlike HasLineLongerThanLimit, this check takes lines already split and asks for exactly 2047
// characters. A line of 2048 therefore gives false here and true there, so the two cannot stand in
// for each other.
TEST(LimitLengthLineTest, ShowingTheScriptTestsForEquality)
{
    EXPECT_TRUE(HasLineOfLimitLength({"a", std::string(2047, 'x')}));
    EXPECT_FALSE(HasLineOfLimitLength({std::string(2048, 'x')}));
    EXPECT_FALSE(HasLineOfLimitLength({std::string(2046, 'x'), ""}));
}

struct TTrimCase {
    const char* Name;
    const char* Text;
    // Empty when the rule does not apply and the text is to be left as it is, which differs from a
    // result that is an empty string.
    std::optional<std::string> Trimmed;
};

class WebPageBlanksTest : public ::testing::TestWithParam<TTrimCase> {};

// The rule is all or nothing: a single non-empty line without a blank at its end, like b between
// "a " and "c ", stops the trimming of the others too.
TEST_P(WebPageBlanksTest, TakesOneBlankOffEachLineOnlyWhenAllEndWithOne)
{
    EXPECT_EQ(TrimWebPageBlanks(GetParam().Text), GetParam().Trimmed);
}

// Empty lines neither prevent the trimming nor call for it, so a text of breaks alone gives no
// result. Just one blank goes per line, so "x" with two blanks keeps one, and a last line without
// a break is treated like the rest. Line breaks come back in the form they had.
INSTANTIATE_TEST_SUITE_P(
    Texts, WebPageBlanksTest,
    ::testing::Values(TTrimCase{"EveryLine", "Let>a=1 \r\nMessage>a \r\n", std::string("Let>a=1\r\nMessage>a\r\n")},
                      TTrimCase{"OnlyOneBlankOff", "x  \ny \n", std::string("x \ny\n")},
                      TTrimCase{"EmptyLinesSkipped", "a \r\n\r\nb ", std::string("a\r\n\r\nb")},
                      TTrimCase{"OneLineWithout", "a \r\nb\r\nc ", std::nullopt},
                      TTrimCase{"TabIsNoBlank", "a\t\r\n", std::nullopt},
                      TTrimCase{"NothingButBreaks", "\r\n\r\n", std::nullopt},
                      TTrimCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TTrailingCase {
    const char* Name;
    std::vector<std::string> Lines;
    // Line first, then column, both counted from zero; the column may equal the line's length,
    // which puts the caret behind the last character.
    TCaretPlace Caret;
    std::vector<std::string> Expected;
    TCaretPlace ExpectedCaret;
};

class TrailingSpacesTest : public ::testing::TestWithParam<TTrailingCase> {};

TEST_P(TrailingSpacesTest, StripsCodesUpTo32AndKeepsTheCaret)
{
    // Lines and caret are handled together because cutting a line can leave the caret beyond its
    // end. With "Let>x=1" and three blanks the caret at column 10 is pulled back to 7, the new
    // length; a caret within the remaining text does not move.
    const TTrimmedLines trimmed = RemoveTrailingSpaces(GetParam().Lines, GetParam().Caret);
    EXPECT_EQ(trimmed.Lines, GetParam().Expected);
    EXPECT_EQ(trimmed.Caret, GetParam().ExpectedCaret);
}

// A line of blanks becomes empty but is not removed, so line numbers stay valid. The byte e9
// guards the comparison with 32: where char is signed it is negative, and a plain comparison would
// strip it as if it were a control code.
INSTANTIATE_TEST_SUITE_P(
    Lines, TrailingSpacesTest,
    ::testing::Values(
        TTrailingCase{"BlanksTabsAndControls", {"a \t", "b\x01\x1f ", "c"}, {2, 1}, {"a", "b", "c"}, {2, 1}},
        TTrailingCase{"CaretPastTheNewEnd", {"Let>x=1   "}, {0, 10}, {"Let>x=1"}, {0, 7}},
        TTrailingCase{"CaretInsideTheText", {"ab  ", "cd"}, {0, 1}, {"ab", "cd"}, {0, 1}},
        TTrailingCase{"LeadingBlanksKept", {"  x  ", "   "}, {1, 3}, {"  x", ""}, {1, 0}},
        TTrailingCase{"HighBytesKept", {"caf\xe9 "}, {0, 0}, {"caf\xe9"}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EditorTextsTest, ShowWhatTheWindowShows)
{
    EXPECT_EQ(BlockCommented("Let>a=1\r\nLet>b=2"), "/*\r\nLet>a=1\r\nLet>b=2\r\n*/");
    // Empty text still gets its own line between the two markers.
    EXPECT_EQ(BlockCommented(""), "/*\r\n\r\n*/");
    EXPECT_EQ(EditorCaption("Hello"), "Editor - Hello");
    EXPECT_EQ(EditorCaption(""), "Editor - ");
    EXPECT_EQ(CaretPanelText({0, 0}), "1,0");
    // The panel counts lines from one but columns from zero, so line index 9 and column 4 show as
    // 10,4.
    EXPECT_EQ(CaretPanelText({9, 4}), "10,4");
}

// A command before the > wins wherever the caret stands, as with column 12 behind "hello" giving
// Send. A comment line is exempt, so its > names nothing and the word at the caret is taken. A
// caret directly behind a word still finds it, and a column past the end, such as 99 in "x", is
// tolerated.
TEST(HelpKeywordTest, NamesTheLinesCommandElseTheWordAtTheCaret)
{
    EXPECT_EQ(HelpKeyword("  Send>hello world", 12), "Send");
    EXPECT_EQ(HelpKeyword("Let>a=1", 0), "Let");
    EXPECT_EQ(HelpKeyword("Press Enter", 8), "Enter");
    EXPECT_EQ(HelpKeyword("Press Enter", 0), "Press");
    EXPECT_EQ(HelpKeyword("// a comment>x", 4), "a");
    EXPECT_EQ(HelpKeyword("x", 99), "x");
    EXPECT_EQ(HelpKeyword("", 0), "");
}

TEST(SaveReminderTest, NamesTheBackupOnlyWhenThereIsOne)
{
    // The part both forms share; only the ending depends on whether a backup path is passed.
    const std::string head = "Because you have opened the Advanced Editor from Macro Properties\r\n"
                             "your changes will be saved back to the Macro Properties editor.\r\n"
                             "Remember to click \"OK\" when closing the Macro Properties dialog\r\n";
    EXPECT_EQ(SaveReminderText(std::string("C:\\d\\m.edt")),
              head + "to save all changes. A backup has also been saved to\r\nC:\\d\\m.edt");
    EXPECT_EQ(SaveReminderText(std::nullopt), head + "to save all changes.");
    EXPECT_EQ(SaveFailedText(), "Unable to save macro - it may be in use. \r\nPressing Shift-Esc will stop all running macros.");
}

TEST(FileFilterTest, ListsTheEntriesInTheirOrder)
{
    // Descriptions and patterns alternate between the bars, and a file dialog picks an entry by
    // its position, so reordering them changes what a given filter index means. The two lists
    // differ in order and content.
    EXPECT_EQ(SaveAsFilter(), "Script Files (*.scp)|*.scp|Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf|"
                              "Kolvex Files (*.kvx)|*.kvx|Macro Files (*.MACRO)|*.MACRO");
    EXPECT_EQ(OpenFilter(), "Script Files (*.scp)|*.scp|Kolvex Files (*.kvx)|*.kvx|Macro Files (*.MACRO)|*.MACRO|"
                            "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_TRUE(IsRichTextPath("C:\\a.RtF"));
    // Only the last extension decides, in any letter case.
    EXPECT_FALSE(IsRichTextPath("C:\\a.rtf.scp"));
}

TEST(EditorSettingTextTest, ReadsFlagsAsTheirKindsSay)
{
    EXPECT_TRUE(SettingIsOne("1"));
    // The two readers disagree on "-1": SettingIsOne accepts nothing but "1", while BooleanText
    // reads it as true.
    EXPECT_FALSE(SettingIsOne("-1"));
    EXPECT_FALSE(SettingIsOne(""));
    EXPECT_EQ(BooleanText("-1"), true);
    EXPECT_EQ(BooleanText("TRUE"), true);
    EXPECT_EQ(BooleanText("0"), false);
    EXPECT_EQ(BooleanText("False"), false);
    // Text that is no boolean yields no value instead of false, so a caller can tell an unreadable
    // setting from one switched off.
    EXPECT_EQ(BooleanText(""), std::nullopt);
    EXPECT_EQ(BooleanText("yes"), std::nullopt);
}

struct TStartCase {
    const char* Name;
    std::vector<std::string> Parameters;
    bool EditorOnly;
    // Empty both when the editor is started without a file and when the start is not an editor
    // start; EditorOnly tells the two apart.
    std::optional<std::string> File;
};

class EditorStartTest : public ::testing::TestWithParam<TStartCase> {};

// The switch must be the first parameter and match in letter case. What follows is joined with
// single blanks, because a path with blanks arrives split: C:\my and scripts\a.scp become C:\my
// scripts\a.scp.
TEST_P(EditorStartTest, JoinsTheRestIntoThePath)
{
    EXPECT_EQ(IsEditorOnlyStart(GetParam().Parameters), GetParam().EditorOnly);
    EXPECT_EQ(EditorStartFile(GetParam().Parameters), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, EditorStartTest,
    ::testing::Values(TStartCase{"Alone", {"-EDITOR"}, true, std::nullopt},
                      TStartCase{"WithFile", {"-EDITOR", "C:\\a.scp"}, true, std::string("C:\\a.scp")},
                      TStartCase{"BlanksInThePath", {"-EDITOR", "C:\\my", "scripts\\a.scp"}, true,
                                 std::string("C:\\my scripts\\a.scp")},
                      TStartCase{"LetterCaseCounts", {"-editor", "a.scp"}, false, std::nullopt},
                      TStartCase{"NotFirst", {"-HIDE", "-EDITOR"}, false, std::nullopt},
                      TStartCase{"None", {}, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TFavoritesFileCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Favorites;
};

class FavoritesOfTest : public ::testing::TestWithParam<TFavoritesFileCase> {};

// Blanks and tabs around a command are dropped, those inside it stay, and a line with nothing left
// gives no entry. Repeated commands are kept, and the last line counts even without a break.
TEST_P(FavoritesOfTest, ReadsOneCommandPerLine)
{
    EXPECT_EQ(FavoritesOf(GetParam().Text), GetParam().Favorites);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FavoritesOfTest,
    ::testing::Values(TFavoritesFileCase{"Missing", "", {}},
                      TFavoritesFileCase{"Lines", "Wait\r\nSend Character/Text\r\n", {"Wait", "Send Character/Text"}},
                      TFavoritesFileCase{"TwiceTheSame", "Wait\r\nWait\r\n", {"Wait", "Wait"}},
                      TFavoritesFileCase{"NoLastBreak", "Wait\nLet", {"Wait", "Let"}},
                      TFavoritesFileCase{"BlankLinesNameNone", "\r\n  \r\nWait\r\n\r\n", {"Wait"}},
                      TFavoritesFileCase{"OuterBlanksGo", "  Run Program \t\r\n", {"Run Program"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TFavoriteAddCase {
    const char* Name;
    std::string Before;
    std::string After;
};

class FavoriteAddTest : public ::testing::TestWithParam<TFavoriteAddCase> {};

// The file keeps what it held; the new command is a line of its own.
TEST_P(FavoriteAddTest, AppendsALine)
{
    EXPECT_EQ(WithFavoriteAdded(GetParam().Before, "Wait"), GetParam().After);
}

// A last line without a break gets one first, or "Let" and "Wait" would run together into one
// command. Existing breaks and empty lines are not normalised; only the added ones are CR LF. A
// command already listed is added again.
INSTANTIATE_TEST_SUITE_P(
    Files, FavoriteAddTest,
    ::testing::Values(TFavoriteAddCase{"Missing", "", "Wait\r\n"},
                      TFavoriteAddCase{"SameAgain", "Wait\r\n", "Wait\r\nWait\r\n"},
                      TFavoriteAddCase{"LastLineWithoutBreak", "Let", "Let\r\nWait\r\n"},
                      TFavoriteAddCase{"LineFeedsKept", "Let\n\nSend\n", "Let\n\nSend\nWait\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A deletion writes the favourites left in the palette's order, which is by text.
TEST(FavoritesTextTest, WritesThePalettesOrder)
{
    // Sorting ignores letter case and leaves equal texts in their incoming order: Let came before
    // let, and wait before Wait. Plain byte order would have put Wait ahead of let.
    const std::vector<std::string> sorted = SortedFavorites({"wait", "Let", "Ask", "Wait", "let"});
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ask", "Let", "let", "wait", "Wait"}));
    EXPECT_EQ(FavoritesText(sorted), "Ask\r\nLet\r\nlet\r\nwait\r\nWait\r\n");
    EXPECT_EQ(FavoritesText({}), "");
    // Writing and reading back must give the same list, duplicates by letter case included, or a
    // deletion would alter the favourites that remain.
    EXPECT_EQ(FavoritesOf(FavoritesText(sorted)), sorted);
}

TEST(PaneSettingTest, OnlyZeroHidesAndAPaneDraggedAwayComesBackAtItsFirstWidth)
{
    EXPECT_FALSE(PaneSettingShows("0"));
    // Even an empty setting and the word False show the pane, so this reading must not be swapped
    // for BooleanText, which takes False as false.
    for (const char* shown : {"-1", "1", "", "False"}) EXPECT_TRUE(PaneSettingShows(shown)) << shown;
    // A stored width of zero would bring the pane back invisible, so 249 takes its place; a width
    // such as 180 is used as it is.
    EXPECT_EQ(ShownPaneWidth(0), 249);
    EXPECT_EQ(ShownPaneWidth(180), 180);
}

} // namespace
