// Tests of the component name rules: the identifier test and the comparison without letter case.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/component_names.h"

namespace {

// Runs sample names through the validity rule, and pairs of names through the comparison that
// ignores letter case.
struct ValidityCase {
    std::string Name;
    bool Valid;
};

TEST(ComponentNames, ALetterOrUnderscoreFirstThenLettersDigitsAndUnderscores)
{
    // "\xE9t\xE9" is refused, so a letter of the code page beyond ASCII does not count as one
    // here.
    const std::vector<ValidityCase> cases = {
        {"Edit1", true},  {"_", true},     {"_9", true},        {"zivButton32768", true}, {"", false},
        {"9Lives", false}, {"Two words", false}, {"dash-ed", false}, {"dot.ted", false},  {"\xE9t\xE9", false},
        {"tab\t", false},
    };
    for (const ValidityCase& c : cases) EXPECT_EQ(IsValidComponentName(c.Name), c.Valid) << "'" << c.Name << "'";
}

TEST(ComponentNames, SameInAnyLetterCaseOnlyWhenEveryCharacterMatches)
{
    EXPECT_TRUE(SameComponentName("MyEdit", "MYEDIT"));
    EXPECT_TRUE(SameComponentName("a_1", "A_1"));
    // The longer name stands once on each side, so a match over the shorter length is not enough.
    EXPECT_FALSE(SameComponentName("MyEdit", "MyEdit1"));
    EXPECT_FALSE(SameComponentName("Edit", "Edi"));
}

} // namespace
