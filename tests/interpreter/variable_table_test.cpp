// Tests of the variable table: fixed entries, first-match lookup, SetVariable and the line-number entry.
#include "interpreter/variable_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Exercises a table whose entry 0 exists from the start and whose count is the index of the last
// entry, so an append lands at count + 1. SetVariable upper-cases the name, looks for the first
// entry carrying it, and either overwrites that value or appends. SetRunStartSwitches has to run
// first wherever a test expects its own variables from index 3 on, because the two switches take
// entries 1 and 2. NameLineNumberEntry later gives entry 0 a name, which changes what lookups by
// name find.
std::vector<std::string> NamesInOrder(const tVarArray& table)
{
    std::vector<std::string> names;
    for (const TVariableTable& entry : table) names.push_back(entry.VarName);
    return names;
}

TEST(VariableTable, StartsWithUnnamedEntryZeroAndCountZero)
{
    const tVarArray table;
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table[0].VarName, "");
    EXPECT_EQ(table[0].VarLine, 0);
    EXPECT_FALSE(table.IndexOf(""));  // nothing is searched while the count is 0
}

TEST(VariableTable, RunStartSwitchesBecomeEntriesOneAndTwo)
{
    tVarArray table;
    SetRunStartSwitches(table);
    // Three names but a count of 2: entry 0 is iterated yet not counted.
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(NamesInOrder(table), (std::vector<std::string>{"", "VAREXPLICIT", "IGNORESPACES"}));
    EXPECT_EQ(table[kVarExplicitEntry].VarValue, "0");
    EXPECT_EQ(table[kIgnoreSpacesEntry].VarValue, "0");
}

class SetVariableTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the first new variable here lands at index
    // 3.
    SetVariableTest() { SetRunStartSwitches(table); }
    // The marker keeps a missing variable apart from one whose value is empty.
    std::string ValueOf(std::string_view name) const
    {
        const TVariableTable* entry = table.Find(name);
        return entry ? entry->VarValue : "<none>";
    }
    tVarArray table;
};

TEST_F(SetVariableTest, NamesAreUpperCasedLettersOnlyAndKeepFirstPosition)
{
    SetVariable("first", "1", table);
    SetVariable("mixed_Case-9\xE4", "2", table);
    SetVariable("FIRST", "3", table);
    SetVariable("First", "4", table);

    // Four calls but two distinct names: 2 switches + 2 = 4.
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(NamesInOrder(table),
              (std::vector<std::string>{"", "VAREXPLICIT", "IGNORESPACES", "FIRST", "MIXED_CASE-9\xE4"}));
    EXPECT_EQ(table[3].VarValue, "4");
    EXPECT_EQ(ValueOf("mIxEd_cAsE-9\xE4"), "2");
    // 0xE4 and 0xC4 differ by 0x20, just as 'a' and 'A' do, so upper-casing by a Latin-1 locale
    // would wrongly match here.
    EXPECT_EQ(ValueOf("MIXED_CASE-9\xC4"), "<none>");  // only a-z change case
}

TEST(SetVariable, IgnoreSpacesDecidesWhetherBlanksAroundTheNameCount)
{
    struct Case {
        const char* ignoreSpaces;
        const char* laterName;
        bool sameVariable;
    };
    // Control characters such as 0x01 and 0x1F are trimmed like blanks and tabs.
    const Case cases[] = {
        {"1", "  NAME\t", true},
        {"1", "\x01name\x1F", true},
        {"1", "NA ME", false},  // only the ends are trimmed
        {"0", "  NAME\t", false},
        {"yes", " NAME", false},  // only exactly "1" turns it on
        {"1 ", " NAME", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("IGNORESPACES=") + c.ignoreSpaces + " name=[" + c.laterName + "]");
        tVarArray fresh;
        SetRunStartSwitches(fresh);
        // Overwrites entry 2 instead of appending, so NAME still becomes entry 3.
        SetVariable("IGNORESPACES", c.ignoreSpaces, fresh);
        SetVariable("NAME", "first", fresh);
        SetVariable(c.laterName, "  second  ", fresh);
        EXPECT_EQ(fresh.Count(), c.sameVariable ? 3 : 4);
        EXPECT_EQ(fresh[3].VarValue, c.sameVariable ? "  second  " : "first");  // values are never trimmed
    }
}

TEST_F(SetVariableTest, ValuesAndNamesKeepNulBytes)
{
    // The explicit length is needed: built from the literal alone, the string would end at the
    // first NUL, as "a".
    const std::string value("a\0b\0", 4);
    const std::string name("N\0X", 3);
    SetVariable(name, value, table);
    // Differs from the first name only after the NUL; a comparison stopping there would overwrite
    // that entry and leave the count at 3.
    SetVariable(std::string("N\0Y", 3), "other", table);

    ASSERT_NE(table.Find(std::string("n\0x", 3)), nullptr);
    EXPECT_EQ(table.Find(std::string("n\0x", 3))->VarValue, value);
    EXPECT_EQ(table.Find(std::string("N\0X", 3))->VarName, name);
    EXPECT_EQ(table.Find("N"), nullptr);
    EXPECT_EQ(table.Count(), 4);
}

// The name index must answer exactly as a walk of entries 0..count in order would.
TEST_F(SetVariableTest, FirstEntryOfANameWinsAcrossNamingOfEntryZero)
{
    SetVariable("", "empty name", table);  // matches the still unnamed entry 0
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table[0].VarValue, "empty name");

    SetVariable("_line_num", "early", table);  // set before the runner names entry 0
    EXPECT_EQ(table.Count(), 3);

    // Entries 0 and 3 now share one name, and the lower index wins both lookup and assignment.
    table.NameLineNumberEntry();
    table.SetLineNumber(7);
    EXPECT_EQ(table.IndexOf("_LINE_NUM"), 0);
    SetVariable("_LINE_NUM", "8", table);
    EXPECT_EQ(table[0].VarValue, "8");
    EXPECT_EQ(table[3].VarValue, "early");

    // Entry 0 is no longer unnamed, so the empty name matches nothing and is appended at 4.
    SetVariable("", "now a new entry", table);
    EXPECT_EQ(table.IndexOf(""), 4);

    // Append does not look for an existing name: it adds a duplicate and returns its index.
    EXPECT_EQ(table.Append("_LINE_NUM", "shadowed"), 5);
    EXPECT_EQ(table.IndexOf("_line_num"), 0);
}

TEST(VariableTable, EmptyNameSetWhileCountIsZeroIsFoundOnceEntryZeroIsNamed)
{
    tVarArray table;
    SetVariable("", "v", table);  // count 0: no search, appended at 1
    EXPECT_EQ(table.Count(), 1);
    // Entries 0 and 1 both have an empty name at this point, so the first one answers.
    EXPECT_EQ(table.IndexOf(""), 0);
    table.NameLineNumberEntry();
    EXPECT_EQ(table.IndexOf(""), 1);
}

TEST(VariableTable, LineNumberEntryHoldsTheLineAsTextAndNumber)
{
    tVarArray table;
    SetRunStartSwitches(table);
    table.NameLineNumberEntry();
    EXPECT_EQ(table[0].VarName, "_LINE_NUM");
    // Going from the ten-digit maximum to 3 shows that no digits of a longer number stay behind.
    for (const int32_t line : {1, 10, 9999, std::numeric_limits<int32_t>::max(), 3}) {
        table.SetLineNumber(line);
        EXPECT_EQ(table.Find("_line_num")->VarValue, std::to_string(line));
        EXPECT_EQ(table.LineNumber(), line);
        EXPECT_EQ(table[0].VarLine, line);
    }
}

TEST(VariableTable, ManyVariablesKeepTheirOwnValues)
{
    tVarArray table;
    SetRunStartSwitches(table);
    constexpr int32_t kVariables = 20000;
    for (int32_t i = 0; i < kVariables; ++i) SetVariable("v" + std::to_string(i), std::to_string(i * 3), table);
    // Rewrites 0, 997, 1994 and so on under the other letter case; these must hit existing
    // entries, or the count below would exceed 20002.
    for (int32_t i = 0; i < kVariables; i += 997) SetVariable("V" + std::to_string(i), "changed", table);

    EXPECT_EQ(table.Count(), kVariables + 2);
    for (int32_t i = 0; i < kVariables; ++i) {
        const TVariableTable* entry = table.Find("V" + std::to_string(i));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->VarValue, i % 997 == 0 ? "changed" : std::to_string(i * 3)) << i;
        // v0 sits at index 3, after entry 0 and the two switches, and overwriting has moved
        // nothing.
        EXPECT_EQ(table.IndexOf("v" + std::to_string(i)), i + 3);
    }
}

} // namespace
