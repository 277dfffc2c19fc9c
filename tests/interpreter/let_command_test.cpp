// Tests of Let: arithmetic and text values, expressions, indirect names, IGNORESPACES and RND_SEED.
#include "interpreter/let_command.h"

#include <gtest/gtest.h>

#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

class LetTest : public ::testing::Test, protected CommandTestRun {
protected:
    LetTest() { ctx.Vars.NameLineNumberEntry(); }
};

TEST_F(LetTest, LetArithmeticAndText)
{
    struct Case {
        const char* Argument;
        const char* Expected;
    };
    // A keeps its value from row to row, so "A=" has to replace the "4" left by the row before it.
    Set("X", "4");
    Set("NEG", "-2");
    const Case cases[] = {
        {"A=5-3", "2"},
        {"A=1+2.5", "3.5"},
        {"A=%X%*2", "8"},
        {"A=X*X", "16"},
        {"A=10/4", "2.5"},
        {"A=5 +1", "6"},  // not a decimal number, but a number with outer blanks
        {"A=1e3+1", "1001"},
        {"A=C:\\dir\\a-b.txt", "C:\\dir\\a-b.txt"},
        {"A=-5", "-5"},
        {"A=a+b", "a+b"},
        {"A=%X%", "4"},
        {"A=", ""},
        {"A=x=y", "x=y"},
        {"A=1/0", "INF"},
        {"A=0/0", "NAN"},
        {"A=-1/0", "-1/0"},  // "-" is the operator found first
        {"A=%NEG%/0", "-INF"},
        {"A={2+3}", "5"},
        {"A={%X%*3}", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Argument);
        Let(ctx, c.Argument);
        EXPECT_EQ(Value("A"), c.Expected);
    }
    // Even the divisions by zero end in text (INF, NAN) and neither show a box nor stop the run.
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.stopCalls, 0);
}

TEST_F(LetTest, LetWithoutEqualsWarns)
{
    ctx.Vars.SetLineNumber(4);
    Let(ctx, "abc");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].Text, "Line: 4 Error with Let>abc, = missing.");
    EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtWarning);
}

TEST_F(LetTest, LetNamesIndirectAndWithIgnoredSpaces)
{
    Set("TARGET", "RESULT");
    Let(ctx, "%TARGET%=7");
    EXPECT_EQ(Value("RESULT"), "7");

    // With the switch on, blanks around the name and the value are dropped, so " B = 1 + 2 "
    // writes B, not " B ".
    Set("IGNORESPACES", "1");
    Let(ctx, " B = 1 + 2 ");
    EXPECT_EQ(Value("B"), "3");
    Let(ctx, " C = {1 + 1} ");
    EXPECT_EQ(Value("C"), "2");
    EXPECT_EQ(Value("IGNORESPACES"), "1");
}

TEST_F(LetTest, LetSeedsTheGeneratorOnlyForTheNameAsWritten)
{
    Set("SEED", "42");
    // The lower-case name reaches the same variable, RND_SEED, yet leaves the generator unseeded.
    Let(ctx, "rnd_seed=7");
    EXPECT_EQ(host.lastSeed, 0);
    EXPECT_EQ(Value("RND_SEED"), "7");
    Let(ctx, "RND_SEED=%SEED%");
    EXPECT_EQ(host.lastSeed, 42);
}

} // namespace
