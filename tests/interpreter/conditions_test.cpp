// Tests of the If> condition: comparisons, expressions, labels and the file-or-mask test of the If family.
#include "interpreter/conditions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

// Protected inheritance lets the test bodies, which gtest derives from this class, use ctx, host
// and Set directly.
class ConditionTest : public ::testing::Test, protected CommandTestRun {
protected:
    ConditionTest() { ctx.Vars.NameLineNumberEntry(); }
};

TEST_F(ConditionTest, ComparisonConditions)
{
    // First and Second are the labels expected after the call, empty where the condition names
    // none.
    struct Case {
        const char* Condition;
        bool Expected;
        const char* First;
        const char* Second;
    };
    Set("V", "5");
    // The first comma after the comparison starts the first label and the next one the second,
    // which keeps any further commas: "1=1,A,B,C" gives A and "B,C". "V=6,Yes" is false yet still
    // delivers Yes, so the labels do not depend on the result. "10>9" holds as numbers; as text it
    // would fail.
    const Case cases[] = {
        {"a<>b", true, "", ""},
        {"a<>a", false, "", ""},
        {"x<=x<", true, "", ""},  // "=" is chosen: the left side is "x<"
        {"a=a<>b", false, "", ""},
        {"a<=b", false, "", ""},
        {"10>9", true, "", ""},
        {"10>9x", false, "", ""},  // a text comparison: "1" comes before "9"
        {"10<9x", true, "", ""},
        {" 5=5.0", true, "", ""},
        {"Abc=abc", false, "", ""},
        {"%V%=5,Yes,No", true, "Yes", "No"},
        {"V=6,Yes", false, "Yes", ""},
        {"1=1,A,B,C", true, "A", "B,C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition);
        // A new object for each row, so a label left by one row cannot satisfy the next.
        TConditionLabels labels;
        EXPECT_EQ(EvaluateCondition(c.Condition, labels, true, ctx), c.Expected);
        EXPECT_EQ(labels.First, c.First);
        EXPECT_EQ(labels.Second, c.Second);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ConditionTest, ExpressionConditionsAndExpressionRightSides)
{
    struct Case {
        const char* Condition;
        bool Expected;
        const char* First;
    };
    Set("N", "4");
    // Braces hold an expression. As a right side, {2+3} is computed to 5 before the comparison
    // with the left 5.
    const Case cases[] = {
        {"{1=1},Yes", true, "Yes"},
        {"{%N%>3}", true, ""},
        {"{%N%<3},Yes,No", false, "Yes"},
        {"5={2+3},Sum", true, "Sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition);
        TConditionLabels labels;
        EXPECT_EQ(EvaluateCondition(c.Condition, labels, true, ctx), c.Expected);
        EXPECT_EQ(labels.First, c.First);
    }
}

TEST_F(ConditionTest, ConditionWithoutOperatorWarnsOnlyWhenEvaluated)
{
    TConditionLabels labels;
    // With false as the third argument the label is still read, but the missing operator raises no
    // box.
    EXPECT_FALSE(EvaluateCondition("abc,L1", labels, false, ctx));
    EXPECT_EQ(labels.First, "L1");
    EXPECT_TRUE(host.boxes.empty());

    ctx.Vars.SetLineNumber(7);
    EXPECT_FALSE(EvaluateCondition("abc", labels, true, ctx));
    // ASSERT ends the test here on a wrong count, so boxes[0] is not read from an empty list.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].Text, "Line: 7 Missing =,<,> or <> in If Statement.");
    EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
}

TEST(FileOrMaskExists, FilesFoldersAndMasksOfTheLastComponent)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "x");
    std::filesystem::create_directory(folder.File("sub"));
    struct Case {
        std::string Path;
        bool Expected;
    };
    // A "?" needs exactly one character: "a?c.txt" fits, while "ab?.txt?" fails because nothing
    // follows "abc.txt". A folder counts as present, an empty path does not.
    const Case cases[] = {
        {folder.File("abc.txt"), true}, {folder.File("*.txt"), true},  {folder.File("a?c.txt"), true},
        {folder.File("a*c*"), true},    {folder.File("*.doc"), false}, {folder.File("ab?.txt?"), false},
        {folder.File("sub"), true},     {folder.File("none"), false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FileOrMaskExists(c.Path), c.Expected);
    }
}

} // namespace
