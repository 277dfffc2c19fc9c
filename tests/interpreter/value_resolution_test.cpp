// Tests of value resolution: the order of tries, the switches, quoting for the evaluator and the bounds.
#include "interpreter/value_resolution.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/errors.h"

namespace {

// Resolves texts against a table of variables, a list of process parameters and a host that
// records the messages of failed expressions. ResolveValueTest builds all of these afresh for each
// test, and the resolver sees variables set after its construction. The entries VAREXPLICIT and
// IGNORESPACES steer resolution and are changed while it runs, so tests set them first and check
// afterwards that they hold their old values. Rows of ResolveCase share one test body; the tests
// after them cover quoting, braces, failures and the bounds on depth, length and bytes.
class RecordingHost : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Several entries work together: "5" is a name as well as NUM's value, A leads to B, SELF names
// itself, and %DIRECT% has the percent signs in its name.
const std::pair<const char*, const char*> kVariables[] = {
    {"5", "7"},
    {"NAME", "value"},
    {"TWO WORDS", "spaced"},
    {"A", "%B%"},
    {"B", "b-value"},
    {"SELF", "a%SELF%b"},
    {"EMPTY", ""},
    {"X", "var"},
    {"%DIRECT%", "direct"},
    {"T", " %NAME% "},
    {"NUM", "5"},
    {"TEXT", "abc"},
    {"QUOTED", "\"q\""},
    {"HALFQUOTED", "\"q"},
    {"FLOAT", "-1.5e3"},
    {"SPACEDNUM", " 5"},
    {"EXPR", "2*3"},
};

// The value begins after the first "=", so "/multi=a=b" gives "a=b". X is also a variable, and
// "/%NUM%" carries the signs in its name, which lets rows tell the tries apart.
const char* const kParameters[] = {
    "/X=param-x", "/P=param", "/Q", "plain=1", "/lower=yes", "/multi=a=b", "/%NUM%=from-param",
};

class ResolveValueTest : public ::testing::Test {
protected:
    ResolveValueTest()
    {
        // The switches go in before the variables; ExpectSwitches later reads them by entry index,
        // not by name.
        SetRunStartSwitches(table);
        for (const auto& [name, value] : kVariables) Set(name, value);
    }
    void Set(std::string_view name, std::string value) { SetVariable(name, std::move(value), table); }
    void SetSwitches(const char* varExplicit, const char* ignoreSpaces)
    {
        Set("VAREXPLICIT", varExplicit);
        Set("IGNORESPACES", ignoreSpaces);
    }
    void ExpectSwitches(const char* varExplicit, const char* ignoreSpaces) const
    {
        // Reads the entries directly, because asking the resolver would show the value in force
        // during a lookup: "%VAREXPLICIT%" resolves to "0" even when the switch is "1".
        EXPECT_EQ(table[kVarExplicitEntry].VarValue, varExplicit);
        EXPECT_EQ(table[kIgnoreSpacesEntry].VarValue, ignoreSpaces);
    }
    std::string Resolve(std::string_view text, bool recursive = true) const
    {
        return resolver.ResolveValue(text, recursive);
    }
    std::string Quoted(std::string_view text) const { return resolver.ExpandVarsQuoted(text); }

    tVarArray table;
    std::vector<std::string> parameters{std::begin(kParameters), std::end(kParameters)};
    RecordingHost host;
    // Stays the last member: members are built in the order of declaration, and this one is built
    // from the three above.
    ValueResolver resolver{table, parameters, host};
};

struct ResolveCase {
    const char* text;
    const char* expected;
    const char* varExplicit = "0";
    const char* ignoreSpaces = "0";
    // When false, the result of an expansion is not resolved again: "%A%" ends at "%B%" instead of
    // "b-value".
    bool recursive = true;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row, so it
// has to stay in the namespace of ResolveCase.
void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << "[" << c.text << "] VAREXPLICIT=" << c.varExplicit << " IGNORESPACES=" << c.ignoreSpaces
        << (c.recursive ? "" : " not recursive");
}

class ResolveCaseTest : public ResolveValueTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveCaseTest, ResolvesAndRestoresTheSwitches)
{
    const ResolveCase& c = GetParam();
    SetSwitches(c.varExplicit, c.ignoreSpaces);
    EXPECT_EQ(Resolve(c.text, c.recursive), c.expected);
    // The exact old text is expected back, so a setting such as "yes" or "" must not come back as
    // "0" or "1".
    ExpectSwitches(c.varExplicit, c.ignoreSpaces);
    EXPECT_TRUE(host.messages.empty());
}

// Together the rows fix the order: a variable, then a process parameter, then the expansion of
// %names%. "%T%" shows two rounds: it becomes " %NAME% " and then " value ", blanks kept.
INSTANTIATE_TEST_SUITE_P(OrderOfTries, ResolveCaseTest, ::testing::ValuesIn(std::vector<ResolveCase>{
    {.text = "5", .expected = "7"},  // a literal that equals a variable's name
    {.text = "name", .expected = "value"},
    {.text = "NAME ", .expected = "NAME "},  // a text with a blank is no name
    {.text = "TWO WORDS", .expected = "TWO WORDS"},
    {.text = "%TWO WORDS%", .expected = "spaced"},
    {.text = "%two words%", .expected = "spaced"},
    {.text = "A", .expected = "%B%"},  // a bare variable's value is not resolved further
    {.text = "%A%", .expected = "b-value"},  // an expansion is
    {.text = "%SELF%", .expected = "a%SELF%b"},  // the text recurs in its expansion
    {.text = "%NOPE%", .expected = "%NOPE%"},
    {.text = "[%NOPE%]", .expected = "[%NOPE%]"},
    {.text = "%NAME%%NAME%", .expected = "valuevalue"},
    {.text = "[%NAME%]", .expected = "[value]"},
    {.text = "%EMPTY%", .expected = ""},
    {.text = "<%EMPTY%>", .expected = "<>"},
    {.text = "50%", .expected = "50%"},
    {.text = "%", .expected = "%"},
    {.text = "%NAME", .expected = "%NAME"},
    {.text = "a%b", .expected = "a%b"},
    {.text = "100% of %NAME%", .expected = "100% of %NAME%"},  // signs pair from the left: " of "
    {.text = "%%", .expected = "%%"},
    {.text = "X", .expected = "var"},  // a variable before a process parameter
    {.text = "P", .expected = "param"},
    {.text = "p", .expected = "param"},
    {.text = "%P%", .expected = "param"},
    {.text = "LOWER", .expected = "yes"},
    {.text = "multi", .expected = "a=b"},
    {.text = "Q", .expected = "Q"},  // no "=": skipped
    {.text = "plain", .expected = "plain"},  // no "/": skipped
    {.text = "%NUM%", .expected = "from-param"},  // a process parameter before expansion
    {.text = "[%NUM%]", .expected = "[5]"},
    {.text = "%DIRECT%", .expected = "direct"},  // a variable before expansion
    {.text = "  NAME  ", .expected = "  NAME  "},
    {.text = "% NAME %", .expected = "% NAME %"},
    {.text = "%T%", .expected = " value "},
}));

// Only "0" lets a bare text name a variable; "yes", "0 " and "" act like "1". "%DIRECT%" stays as
// it is because the whole text is no longer tried as a name and there is no variable called
// DIRECT.
INSTANTIATE_TEST_SUITE_P(VarExplicit, ResolveCaseTest, ::testing::ValuesIn(std::vector<ResolveCase>{
    {.text = "NAME", .expected = "NAME", .varExplicit = "1"},
    {.text = "5", .expected = "5", .varExplicit = "1"},
    {.text = "%5%", .expected = "7", .varExplicit = "1"},
    {.text = "%NAME%", .expected = "value", .varExplicit = "1"},
    {.text = "%A%", .expected = "b-value", .varExplicit = "1"},
    {.text = "%DIRECT%", .expected = "%DIRECT%", .varExplicit = "1"},
    {.text = "P", .expected = "param", .varExplicit = "1"},  // process parameters still count
    {.text = "%VAREXPLICIT%", .expected = "0", .varExplicit = "1"},  // "0" while a %name% is looked up
    {.text = "NAME", .expected = "NAME", .varExplicit = "yes"},
    {.text = "NAME", .expected = "NAME", .varExplicit = "0 "},
    {.text = "NAME", .expected = "NAME", .varExplicit = ""},
}));

// Here only "1" switches the trimming on, unlike VAREXPLICIT, where anything but "0" counts.
// Trimming takes control characters as well as blanks, so "\t5\x01" becomes "5" and then "7", and
// it also applies to the name between percent signs.
INSTANTIATE_TEST_SUITE_P(IgnoreSpaces, ResolveCaseTest, ::testing::ValuesIn(std::vector<ResolveCase>{
    {.text = "  NAME\t", .expected = "value", .ignoreSpaces = "1"},
    {.text = "\t5\x01", .expected = "7", .ignoreSpaces = "1"},
    {.text = "  plain text  ", .expected = "plain text", .ignoreSpaces = "1"},
    {.text = " %NAME% ", .expected = "value", .ignoreSpaces = "1"},
    {.text = "% NAME %", .expected = "value", .ignoreSpaces = "1"},
    {.text = " P ", .expected = "param", .ignoreSpaces = "1"},
    {.text = "%T%", .expected = " value ", .ignoreSpaces = "1"},  // off while the expansion is resolved again
    {.text = "  NAME  ", .expected = "  NAME  ", .ignoreSpaces = "yes"},
    {.text = "  NAME  ", .expected = "  NAME  ", .ignoreSpaces = " 1"},
}));

INSTANTIATE_TEST_SUITE_P(NotRecursive, ResolveCaseTest, ::testing::ValuesIn(std::vector<ResolveCase>{
    {.text = "%A%", .expected = "%B%", .recursive = false},
    {.text = "[%A%]", .expected = "[%B%]", .recursive = false},
    {.text = "%NAME%", .expected = "value", .recursive = false},
    {.text = "%SELF%", .expected = "a%SELF%b", .recursive = false},
    {.text = "NAME", .expected = "value", .recursive = false},
}));

// A text and its expected result; the brace tests below use it with Resolve instead of Quoted.
struct QuotedCase {
    const char* text;
    const char* expected;
};

TEST_F(ResolveValueTest, ExpandVarsQuotedQuotesAllButNumbers)
{
    // A value that reads as a number goes in bare, even with a leading blank. A value already
    // quoted at both ends is left alone, while one with only an opening quote is wrapped like any
    // other, which gives two quotes in front. An empty value becomes a pair of quotes, so the
    // evaluator still gets an operand.
    const QuotedCase cases[] = {
        {"%NUM%+1", "5+1"},
        {"%FLOAT%*2", "-1.5e3*2"},
        {"%SPACEDNUM%", " 5"},
        {"%TEXT%", "\"abc\""},
        {"%TEXT% + %NUM%", "\"abc\" + 5"},
        {"%EMPTY%", "\"\""},
        {"%QUOTED%", "\"q\""},
        {"%HALFQUOTED%", "\"\"q\""},
        {"%A%", "\"%B%\""},  // a bare name's value is not resolved further
        {"%TWO WORDS%", "\"spaced\""},
        {"%NOPE%+1", "%NOPE%+1"},
        {"NUM+1", "NUM+1"},  // only %names% are replaced
        {"50%", "50%"},
        {"", ""},
    };
    // Names between percent signs are found under either setting, so the same results hold for
    // both.
    for (const char* varExplicit : {"0", "1"}) {
        SetSwitches(varExplicit, "0");
        for (const QuotedCase& c : cases) {
            SCOPED_TRACE(std::string("[") + c.text + "] VAREXPLICIT=" + varExplicit);
            EXPECT_EQ(Quoted(c.text), c.expected);
            ExpectSwitches(varExplicit, "0");
        }
    }
}

TEST(ReadsAsDecimalNumber, AcceptsSignedDecimalsWithExponent)
{
    // Leading blanks, one sign, digits with at most one point, and an exponent are accepted. At
    // least one digit is needed beside the point and another after the "e"; a leading tab or a
    // trailing blank is refused.
    for (const char* number : {"5", "007", " 5", "   -5", "+5", "1.5", ".5", "5.", "-.5", "-1.5e3", "1E+5", "2e-05"}) {
        EXPECT_TRUE(ReadsAsDecimalNumber(number)) << number;
    }
    for (const char* other : {"", " ", ".", "E5", "e5", "-", "+", "-.", "+e5", "1e", "1e+", "5 ", "\t5", "1.2.3",
                              "1e5.0", "1ee5", "--1", "0x10", "$FF", "5a", "1,5", "inf", "nan"}) {
        EXPECT_FALSE(ReadsAsDecimalNumber(other)) << other;
    }
}

TEST_F(ResolveValueTest, NulBytesSurviveResolution)
{
    // Lengths are given outright, since a string built from a plain literal would end at the NUL.
    const std::string value("a\0b", 3);
    Set("N", value);
    EXPECT_EQ(Resolve("N"), value);
    EXPECT_EQ(Resolve("%N%"), value);
    EXPECT_EQ(Resolve(std::string("x\0%N%", 5)), std::string("x\0a\0b", 5));
    EXPECT_EQ(Quoted("%N%"), "\"" + value + "\"");
    const std::string literal("q\0r", 3);
    EXPECT_EQ(Resolve(literal), literal);
}

// Resolution sets VAREXPLICIT for each %name% lookup: a text that views its value must still read as it was.
TEST_F(ResolveValueTest, ViewOfASwitchValueResolvesAsTheTextWas)
{
    SetSwitches("%NAME%", "0");
    // The view points into the entry's own string, which the lookup of %NAME% overwrites with "0"
    // while the text is still being resolved.
    const std::string_view view = table[kVarExplicitEntry].VarValue;
    EXPECT_EQ(Resolve(view), "value");
    EXPECT_EQ(Quoted(view), "\"value\"");
    ExpectSwitches("%NAME%", "0");
}

TEST_F(ResolveValueTest, LineNumberEntryResolvesOnceNamed)
{
    // Setting the number does not make the entry findable; until it is named, the lookup leaves
    // "_LINE_NUM" as plain text.
    table.SetLineNumber(42);
    EXPECT_EQ(Resolve("_LINE_NUM"), "_LINE_NUM");
    table.NameLineNumberEntry();
    EXPECT_EQ(Resolve("_line_num"), "42");
    EXPECT_EQ(Resolve("Line %_LINE_NUM%"), "Line 42");
}

TEST(ResolveValueEmptyTable, TextsStayAsTheyAreAndNothingIsAdded)
{
    tVarArray table;
    const std::vector<std::string> parameters{"/P=param"};
    RecordingHost host;
    const ValueResolver resolver(table, parameters, host);
    EXPECT_EQ(resolver.ResolveValue("NAME", true), "NAME");
    EXPECT_EQ(resolver.ResolveValue("%NAME%", true), "%NAME%");
    EXPECT_EQ(resolver.ResolveValue("%P%", true), "param");
    EXPECT_EQ(resolver.ExpandVarsQuoted("%P%"), "\"param\"");
    // This table has no switch entries, and setting and restoring the switches around the lookups
    // must not create them.
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(ResolveValueTest, ReferenceCyclesEnd)
{
    Set("CYCLE1", "%CYCLE2%");
    Set("CYCLE2", "%CYCLE1%");
    for (const bool recursive : {true, false}) {
        const std::string result = Resolve("%CYCLE1%", recursive);
        // Either link is accepted: the test fixes that resolution ends, not where. Without
        // recursion the single expansion gives "%CYCLE2%".
        EXPECT_TRUE(result == "%CYCLE1%" || result == "%CYCLE2%") << result;
    }
    const std::string quoted = Quoted("%CYCLE1%");
    EXPECT_TRUE(quoted == "\"%CYCLE1%\"" || quoted == "\"%CYCLE2%\"") << quoted;
    ExpectSwitches("0", "0");
}

TEST_F(ResolveValueTest, ChainsResolveUpToTheDepthBound)
{
    // Each link holds the next one's name in percent signs and the last holds "end", so resolving
    // the first takes one level per link.
    auto makeChain = [this](const std::string& prefix, int32_t links) {
        for (int32_t i = 1; i < links; ++i) Set(prefix + std::to_string(i), "%" + prefix + std::to_string(i + 1) + "%");
        Set(prefix + std::to_string(links), "end");
    };
    makeChain("SHORT", 50);
    EXPECT_EQ(Resolve("%SHORT1%"), "end");
    makeChain("LONG", 500);
    // rfind from position 0 tests for a prefix. Past the bound the result is the reference reached
    // so far, not an error; which link that is stays open.
    EXPECT_EQ(Resolve("%LONG1%").rfind("%LONG", 0), 0u);
}

TEST_F(ResolveValueTest, TextsThatDoubleAtEachLevelEndQuickly)
{
    // References double at every level: two after the first and 1024 after the tenth, so a bound
    // on depth alone would not keep the work small.
    Set("D1", "%D2%%D2%");
    Set("D2", "%D1%%D1%");
    const auto start = std::chrono::steady_clock::now();
    const std::string result = Resolve("%D1%");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LE(result.size(), kMaxResolvedLength);
    // A wide limit, meant to catch exponential work rather than to measure speed.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    ExpectSwitches("0", "0");
}

// A value that names itself with a little more after it grows by that much at every level: the
// bytes all levels build together end it long before the depth or the length would.
TEST_F(ResolveValueTest, TextsThatGrowALittleAtEachLevelEndAtTheBytesBound)
{
    Set("GROWS", "%GROWS%" + std::string(size_t{1} << 20, '-'));
    // The full stop keeps the cycle check from ending this at once. "%GROWS%" would recur in its
    // own expansion, as "%SELF%" does, but in "%GROWS%---." the dashes separate the name from the
    // stop. Each level adds 1 MiB, so ten levels yield a text of about 10 MiB but build about 55
    // MiB in total.
    const std::string result = Resolve("%GROWS%.");
    // A result this far below the length bound shows that another bound ended it.
    EXPECT_LT(result.size(), kMaxResolvedLength / 2);
    EXPECT_EQ(result.rfind("%GROWS%", 0), 0u);
    // The start and the end are both intact, so stopping gives back a whole text and not a
    // truncated one.
    EXPECT_EQ(result.back(), '.');
    // The same result again shows that the count of bytes does not carry over from one call to the
    // next.
    EXPECT_EQ(Resolve("%GROWS%."), result);
    ExpectSwitches("0", "0");
}

TEST_F(ResolveValueTest, LargeValuesExpandUpToTheLengthBound)
{
    std::string big(size_t{50} << 20, 'x');
    // The blank keeps the value from being a name, and the single percent sign has no partner, so
    // nothing in it expands further.
    big[1000] = ' ';
    big[2000] = '%';
    Set("BIG", big);
    auto wraps = [&big](const std::string& result, char before, char after) {
        return result.size() == big.size() + 2 && result.front() == before && result.back() == after &&
               result.compare(1, big.size(), big) == 0;
    };
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 50 MiB strings on failure.
    EXPECT_TRUE(Resolve("%BIG%") == big);
    EXPECT_TRUE(wraps(Resolve("<%BIG%>"), '<', '>'));
    EXPECT_TRUE(wraps(Quoted("%BIG%"), '"', '"'));

    // Two of them would pass the bound: the text stays unexpanded.
    EXPECT_EQ(Resolve("%BIG%%BIG%"), "%BIG%%BIG%");
    EXPECT_EQ(Quoted("%BIG%+%BIG%"), "%BIG%+%BIG%");
}

// Braces go through the evaluator.
TEST_F(ResolveValueTest, BracesAreEvaluated)
{
    Set("{2}", "variable");
    // Names inside the braces are quoted before evaluation: "{%TEXT%+1}" becomes "abc"+1 with the
    // quotes, and the plus joins the two to abc1. A bare inner text is resolved as a value, so
    // "{5}" finds the variable 5 and gives 7.
    const QuotedCase cases[] = {
        {"{5+1}", "6"},
        {"{%NUM%+1}", "6"},  // 5+1
        {"{%TEXT%}", "abc"},  // "abc"
        {"{%TEXT%+1}", "abc1"},
        {"{%EMPTY%}", ""},
        {"{%QUOTED%}", "q"},
        {"{EXPR}", "6"},  // the inner text is resolved first: 2*3
        {"{5}", "7"},
        {"{{2*3}}", "6"},
        {"{2}", "2"},  // braces before a variable of that name
        {" {5+1} ", " {5+1} "},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Resolve(c.text), c.expected);
    }
    EXPECT_TRUE(host.messages.empty());
    SetSwitches("0", "1");
    // With the blanks trimmed first, the text starts and ends with braces and is evaluated; above,
    // the same text stayed as it was.
    EXPECT_EQ(Resolve(" {5+1} "), "6");
}

TEST_F(ResolveValueTest, ExpressionsThatFailToParseLeaveTheTextAfterTheirMessage)
{
    Set("{1+}", "fallback");
    table.NameLineNumberEntry();
    table.SetLineNumber(42);
    // A parse failure does not throw: the host gets a message and resolution goes on to the next
    // tries, which leave the text unchanged if none of them fits.
    const QuotedCase cases[] = {
        {"{1 2}", "{1 2}"},
        {"{NOPE}", "{NOPE}"},
        {"{1+}", "fallback"},  // no value: the variable of that name is next
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The host is shared by the cases, so old messages would hide a case that reports nothing.
        host.messages.clear();
        EXPECT_EQ(Resolve(c.text), c.expected);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.front().rfind("Line: 42 ", 0), 0u) << host.messages.front();
    }
}

TEST_F(ResolveValueTest, FailuresWhileReadingTheValueReachTheCallerWithTheSwitchesRestored)
{
    Set("DIV", "{1 DIV 0}");
    struct RaisingCase {
        const char* text;
        const char* varExplicit;
        const char* ignoreSpaces;
    };
    // Unlike parse failures, a division by zero is thrown to the caller. The last two rows set to
    // "1" the switch that is "0" at the moment of the throw, so a value not restored on that path
    // would show.
    const RaisingCase cases[] = {
        {"{1 DIV 0}", "0", "0"},
        {"%{1 DIV 0}%", "1", "0"},  // raised during a %name% lookup
        {"%DIV%", "0", "1"},  // raised during the second resolution
    };
    for (const RaisingCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetSwitches(c.varExplicit, c.ignoreSpaces);
        EXPECT_THROW(Resolve(c.text), EDivByZero);
        ExpectSwitches(c.varExplicit, c.ignoreSpaces);
    }
}

} // namespace
