// The editor's search over a text: case, whole words, expressions, backward, the replacement's expansion, Replace All with its empty matches and its errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "authoring/find/text_search.h"

namespace {

using namespace SearchOptions;

// Checks TTextSearch and ReplaceAllIn through tables: a struct describes a row, a parameterized
// fixture carries it, and one test body runs for each row of the table. A search is built from the
// find text and option bits, and refused input shows in Error() before any Find. Find gives a
// range or nothing and can set the error itself, so the tests read Error() beside the result.
// Expand works on the match the last Find left in the search object, so that order matters.
// ReplaceAllIn takes such a search and returns the new text, the count, the changed range and an
// error together.
struct TFindCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique in the table and hold only letters, digits or underscores.
    const char* Name;
    std::string Text;
    std::string FindText;
    // Bits joined with |; 0 means plain text, case ignored, searching forward.
    uint16_t Options;
    // A byte offset. Forward, a match may start at it or later; backward, the match must end at it
    // or earlier. In "one two one two" the second "one" covers 8 to 11, so searching backward from
    // 10 gives the one at 0.
    size_t From;
    // Start and length, not start and end: in "Let x = 1\r\nlet y" the second "let" is {11, 3}, as
    // the CR and LF count as two bytes.
    std::optional<TTextRange> Expected;
};

class FindCases : public testing::TestWithParam<TFindCase> {};

TEST_P(FindCases, FindsTheExpectedRange)
{
    const TFindCase& c = GetParam();
    TTextSearch search(c.FindText, c.Options);
    // Stops here on a refused search, which would otherwise look like a text without a match.
    ASSERT_EQ(search.Error(), "");
    EXPECT_EQ(search.Find(c.Text, c.From), c.Expected);
    // Find can fail while it runs, also returning nothing; without this check the rows expecting
    // kNone would pass for a search that gave up.
    EXPECT_EQ(search.Error(), "");
}

const std::optional<TTextRange> kNone;

// The less obvious rows: "ab|abc" with WholeWords on "abc ab" gives {4, 2}, because the
// alternative matched at 0 is "ab", which is no whole word, and "abc" is not tried in its place.
// Backward "a+" from 3 in "aaa|aa" gives {2, 1}, the match with the last start, not the longest
// run. Backward "b$" from 2 in "ab cd" finds nothing, since the place where the search starts is
// not a line end.
INSTANTIATE_TEST_SUITE_P(TextSearch, FindCases, testing::Values(
    TFindCase{"CaseIgnoredByDefault", "Let x = 1\r\nlet y", "LET", 0, 0, TTextRange{0, 3}},
    TFindCase{"ForwardFromAPlace", "Let x = 1\r\nlet y", "LET", 0, 1, TTextRange{11, 3}},
    TFindCase{"MatchCase", "Let let", "let", MatchCase, 0, TTextRange{4, 3}},
    TFindCase{"CaseOfLettersAboveZOnlyWithMatchCase", "\xC9t\xE9", "\xE9", 0, 0, TTextRange{2, 1}},
    TFindCase{"PlainTextKeepsExpressionCharacters", "axb a.b", "a.b", 0, 0, TTextRange{4, 3}},
    TFindCase{"NotFound", "abc", "z", 0, 0, kNone},
    TFindCase{"FromTheEndFindsNothing", "abc", "c", 0, 3, kNone},
    TFindCase{"WholeWordSkipsPartsOfWords", "sendkeys send", "send", WholeWords, 0, TTextRange{9, 4}},
    TFindCase{"UnderscoreAndDigitsAreWordCharacters", "x_send send1 send", "send", WholeWords, 0, TTextRange{13, 4}},
    TFindCase{"BytesAbove127AreWordCharacters", "\xE9send send", "send", WholeWords, 0, TTextRange{6, 4}},
    TFindCase{"WholeWordAtTheTextsEdges", "send", "send", WholeWords, 0, TTextRange{0, 4}},
    TFindCase{"Expression", "a1 b22 c333", "[0-9]+", RegularExpression, 3, TTextRange{4, 2}},
    TFindCase{"ExpressionIgnoresCase", "ABC", "b", RegularExpression, 0, TTextRange{1, 1}},
    TFindCase{"ExpressionMatchCase", "aBb", "b", RegularExpression | MatchCase, 0, TTextRange{2, 1}},
    TFindCase{"LineStartAfterCrLf", "x let\r\nlet", "^let", RegularExpression, 0, TTextRange{7, 3}},
    TFindCase{"LineEndBeforeCrLf", "ab\r\nxb", "b$", RegularExpression, 0, TTextRange{1, 1}},
    TFindCase{"DotStopsAtALineBreak", "a\r\nb", "a.b", RegularExpression, 0, kNone},
    TFindCase{"WholeWordExpression", "abc ab", "ab|abc", RegularExpression | WholeWords, 0, TTextRange{4, 2}},
    TFindCase{"EmptyMatch", "ab", "x*", RegularExpression, 1, TTextRange{1, 0}},
    TFindCase{"BackwardFindsTheLastBefore", "one two one two", "one", Backwards, 15, TTextRange{8, 3}},
    TFindCase{"BackwardFromAMatchsStart", "one two one two", "one", Backwards, 8, TTextRange{0, 3}},
    TFindCase{"BackwardMatchMustEndBefore", "one two one two", "one", Backwards, 10, TTextRange{0, 3}},
    TFindCase{"BackwardFromTheStartFindsNothing", "one", "one", Backwards, 0, kNone},
    TFindCase{"BackwardWholeWord", "send sendkeys", "send", Backwards | WholeWords, 13, TTextRange{0, 4}},
    TFindCase{"BackwardExpressionSeesNothingAfter", "aaa|aa", "a+", Backwards | RegularExpression, 3, TTextRange{2, 1}},
    TFindCase{"BackwardCutIsNoLineEnd", "ab cd", "b$", Backwards | RegularExpression, 2, kNone},
    TFindCase{"BackwardAtTheTextsEndIsALineEnd", "ab cd", "d$", Backwards | RegularExpression, 5, TTextRange{4, 1}},
    TFindCase{"BackwardFromPastTheEnd", "abc", "c", Backwards, 99, TTextRange{2, 1}}),
    [](const testing::TestParamInfo<TFindCase>& info) { return std::string(info.param.Name); });

struct TErrorCase {
    const char* Name;
    std::string FindText;
    uint16_t Options;
    std::string Said;  // a part of the error
};

class SearchErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(SearchErrors, RefusesTheSearchAndFindsNothing)
{
    const TErrorCase& c = GetParam();
    TTextSearch search(c.FindText, c.Options);
    EXPECT_NE(search.Error().find(c.Said), std::string::npos) << search.Error();
    EXPECT_EQ(search.Find("any text (", 0), kNone);
}

// Positions in the messages count from 1: "*a" fails at character 1, and "a(b" at 4, one past its
// three characters, where the closing parenthesis is missed.
INSTANTIATE_TEST_SUITE_P(TextSearch, SearchErrors, testing::Values(
    TErrorCase{"EmptyFindText", "", 0, "no text to find"},
    TErrorCase{"EmptyExpression", "", RegularExpression, "no text to find"},
    TErrorCase{"UnclosedGroup", "a(b", RegularExpression, "not valid at character 4"},
    TErrorCase{"NothingToRepeat", "*a", RegularExpression, "not valid at character 1"}),
    [](const testing::TestParamInfo<TErrorCase>& info) { return std::string(info.param.Name); });

TEST(TextSearch, PlainTextWithExpressionCharactersIsNoError)
{
    // As an expression this text would have an unclosed group, so an empty error shows that it was
    // taken literally.
    TTextSearch search("a(b*", 0);
    EXPECT_EQ(search.Error(), "");
    EXPECT_EQ(search.Find("xa(b*", 0), (TTextRange{1, 4}));
}

// An expression that backtracks without end gives up with an error instead of holding the editor.
TEST(TextSearch, RunawayExpressionStopsWithAnError)
{
    // A run of a's splits into ones and twos in a number of ways that grows exponentially with its
    // length, and each split is a new try for the expression.
    TTextSearch search("(a|aa)+$", RegularExpression);
    // The closing b makes $ fail after every split; without it the first try would match at once.
    const std::string text = std::string(60, 'a') + "b";
    EXPECT_EQ(search.Find(text, 0), kNone);
    // Find returns nothing both for no match and for giving up, so only the error tells them
    // apart.
    EXPECT_NE(search.Error().find("takes too long"), std::string::npos) << search.Error();
}

struct TExpandCase {
    const char* Name;
    std::string Text;
    std::string FindText;
    uint16_t Options;
    std::string Replacement;
    std::optional<std::string> Expected;  // none: an error
};

class ExpandCases : public testing::TestWithParam<TExpandCase> {};

TEST_P(ExpandCases, ExpandsTheMatchFoundLast)
{
    const TExpandCase& c = GetParam();
    TTextSearch search(c.FindText, c.Options);
    // Must come before Expand, which takes its groups from this match. A backward search starts at
    // the text's end, as from 0 it would find nothing.
    ASSERT_TRUE(search.Find(c.Text, c.Options & Backwards ? c.Text.size() : 0));
    EXPECT_EQ(search.Expand(c.Text, c.Replacement), c.Expected);
    // Checks both directions: a failed expansion must leave an error, and a successful one must
    // leave none.
    EXPECT_EQ(search.Error().empty(), c.Expected.has_value()) << search.Error();
}

// Without RegularExpression the replacement goes in untouched, "$1\\n" included. For "(x)?a" on
// "ab", group 1 took no part and group 7 does not exist, so "<$1$7>" gives "<>". The row of 300
// b's turns a four-character replacement into 600 characters, so the result's size cannot be
// judged from the replacement's length.
INSTANTIATE_TEST_SUITE_P(TextSearch, ExpandCases, testing::Values(
    TExpandCase{"PlainReplacementAsItIs", "key=value", "key", 0, "$1\\n", std::string("$1\\n")},
    TExpandCase{"Groups", "key=value", "(\\w+)=(\\w+)", RegularExpression, "$2=${1}", std::string("value=key")},
    TExpandCase{"NamedGroup", "key=value", "(?<k>\\w+)=", RegularExpression, "[${k}]", std::string("[key]")},
    TExpandCase{"Escapes", "key=value", "=", RegularExpression, "\\t\\r\\n", std::string("\t\r\n")},
    TExpandCase{"CaseForcing", "key=value", "(\\w+)=", RegularExpression, "\\U$1\\E:", std::string("KEY:")},
    TExpandCase{"UnsetAndUnknownGroupsGiveNothing", "ab", "(x)?a", RegularExpression, "<$1$7>", std::string("<>")},
    TExpandCase{"WholeMatchAndDollar", "ab", "b", RegularExpression, "$0$$", std::string("b$")},
    TExpandCase{"MuchLongerThanTheReplacement", std::string(300, 'b'), "b+", RegularExpression, "$0$0",
                std::string(600, 'b')},
    TExpandCase{"BackwardMatch", "k1 k2", "k(\\d)", RegularExpression | Backwards, "$1", std::string("2")},
    TExpandCase{"BadGroupSyntax", "ab", "b", RegularExpression, "${1", std::nullopt},
    TExpandCase{"BadEscape", "ab", "b", RegularExpression, "\\", std::nullopt}),
    [](const testing::TestParamInfo<TExpandCase>& info) { return std::string(info.param.Name); });

struct TReplaceAllCase {
    const char* Name;
    std::string Text;
    std::string FindText;
    uint16_t Options;
    std::string Replacement;
    std::string Expected;
    size_t Count;
};

class ReplaceAllCases : public testing::TestWithParam<TReplaceAllCase> {};

TEST_P(ReplaceAllCases, ReplacesEveryOccurrenceForward)
{
    const TReplaceAllCase& c = GetParam();
    TTextSearch search(c.FindText, c.Options);
    const TReplaceAllResult result = ReplaceAllIn(c.Text, search, c.Replacement);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Text, c.Expected);
    EXPECT_EQ(result.Count, c.Count);
    // The changed range and what took its place make the new text from the old.
    const std::string rebuilt = c.Text.substr(0, result.Changed.Start) +
                                result.Text.substr(result.Changed.Start, result.ChangedLength) +
                                c.Text.substr(result.Changed.End());
    // Changed is a range of the old text, while ChangedLength counts in the new one. For
    // "xxaxxbxx" turned into "xx123xx123xx", old bytes 2 to 6 and a new length of 8 fit: 2 + 8 + 2
    // = 12.
    EXPECT_EQ(rebuilt, c.Expected);
}

// An empty match must still move the search on: "x*" on "ab" matches at 0, 1 and 2, giving
// "-a-b-". On "xxa" it takes "xx", then the empty places before and after the a, giving "--a-".
// Matching reads the old text, never the replacements: "(?<=a)a" on "aaa" replaces both later a's,
// giving "abb", and "aa" put in for "a" is not searched again.
INSTANTIATE_TEST_SUITE_P(TextSearch, ReplaceAllCases, testing::Values(
    TReplaceAllCase{"Plain", "a b A", "a", 0, "xy", "xy b xy", 2},
    TReplaceAllCase{"BackwardsBitStillGoesForward", "a b A", "a", Backwards, "xy", "xy b xy", 2},
    TReplaceAllCase{"NothingFound", "abc", "z", 0, "x", "abc", 0},
    TReplaceAllCase{"ReplacementHoldsTheFindText", "aa", "a", 0, "aa", "aaaa", 2},
    TReplaceAllCase{"WholeWords", "send sendkeys send", "send", WholeWords, "x", "x sendkeys x", 2},
    TReplaceAllCase{"ChangedRangeInTheMiddle", "xxaxxbxx", "a|b", RegularExpression, "123", "xx123xx123xx", 2},
    TReplaceAllCase{"Groups", "a1b22", "(\\d+)", RegularExpression, "<$1>", "a<1>b<22>", 2},
    TReplaceAllCase{"EmptyMatchesStepOn", "ab", "x*", RegularExpression, "-", "-a-b-", 3},
    TReplaceAllCase{"EmptyMatchAfterAMatch", "xxa", "x*", RegularExpression, "-", "--a-", 3},
    TReplaceAllCase{"LineEndsOnceBeforeCrLf", "a\r\nb", "$", RegularExpression, ";", "a;\r\nb;", 2},
    TReplaceAllCase{"LineStarts", "a\r\nb\nc", "^", RegularExpression, "> ", "> a\r\n> b\n> c", 3},
    TReplaceAllCase{"EmptyText", "", "^", RegularExpression, "x", "x", 1},
    TReplaceAllCase{"LookBehindSeesTheOldText", "aaa", "(?<=a)a", RegularExpression, "b", "abb", 2}),
    [](const testing::TestParamInfo<TReplaceAllCase>& info) { return std::string(info.param.Name); });

struct TReplaceAllErrorCase {
    const char* Name;
    std::string FindText;
    uint16_t Options;
    std::string Replacement;
};

class ReplaceAllErrors : public testing::TestWithParam<TReplaceAllErrorCase> {};

TEST_P(ReplaceAllErrors, LeavesTheTextAndSaysWhy)
{
    const TReplaceAllErrorCase& c = GetParam();
    // Two plain "ab" matches come first, then 60 a's that end in "bc", so an expression wanting b
    // at a line end fails there only after trying the splits of the run.
    const std::string text = "ab ab " + std::string(60, 'a') + "bc";
    TTextSearch search(c.FindText, c.Options);
    const TReplaceAllResult result = ReplaceAllIn(text, search, c.Replacement);
    EXPECT_NE(result.Error, "");
    // The text comes back whole even when the failure follows good matches; a half-replaced text
    // must not get out, and the count goes back to 0 with it.
    EXPECT_EQ(result.Text, text);
    EXPECT_EQ(result.Count, 0u);
}

// The rows fail at different moments: the first two when the search is built, "${" when the first
// match is expanded, and the last in the run of a's, after "ab" has matched at 0 and 3.
INSTANTIATE_TEST_SUITE_P(TextSearch, ReplaceAllErrors, testing::Values(
    TReplaceAllErrorCase{"EmptyFindText", "", 0, "x"},
    TReplaceAllErrorCase{"BadExpression", "(", RegularExpression, "x"},
    TReplaceAllErrorCase{"BadReplacement", "b", RegularExpression, "${"},
    TReplaceAllErrorCase{"RunawayAfterSomeMatches", "(a|aa)+b$|ab", RegularExpression, "x"}),
    [](const testing::TestParamInfo<TReplaceAllErrorCase>& info) { return std::string(info.param.Name); });

} // namespace
