// Tests of the kit's texts: a box as one line, the answer a run's answers choose, a reply's result.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/kit_lines.h"

namespace {

TEST(KitLines, ABoxIsOneLineWhateverItsLineBreaks)
{
    // All three kinds of break appear, and the closing CR LF must give one mark, not two.
    EXPECT_EQ(BoxLine("Confirm", "one\r\ntwo\nthree\rfour\r\n", {"Yes", "No"}),
              "Confirm | one\\ntwo\\nthree\\nfour\\n | Yes,No");
    // Empty text and no buttons still leave both bars, so the line keeps its three fields.
    EXPECT_EQ(BoxLine("Kolvex", "", {}), "Kolvex |  | ");
}

TEST(KitLines, AnswersAreTakenInTurnAndFallBackToOkThenTheFirstButton)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Buttons;
        std::deque<std::string> Answers;
        std::string Button;
        std::string NotOffered;
        size_t AnswersLeft;
    };
    // AnswersLeft separates an answer used up from one left waiting: "Maybe" is not offered, yet 0
    // remain, while the first row takes "No" and leaves "Yes".
    const TCase cases[] = {
        {"the next answer when offered", {"Yes", "No"}, {"No", "Yes"}, "No", "", 1},
        {"an answer not offered is used up", {"OK", "Abort"}, {"Maybe"}, "OK", "Maybe", 0},
        {"OK without answers", {"Abort", "OK"}, {}, "OK", "", 0},
        {"the first button without OK", {"Abort", "Ignore"}, {}, "Abort", "", 0},
        {"nothing for a box without buttons", {}, {"Yes"}, "", "Yes", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // ChooseAnswer removes from the deque it is given, and the cases are const, so each works
        // on a copy whose size is checked afterwards.
        std::deque<std::string> answers = c.Answers;
        const TBoxAnswer answer = ChooseAnswer(c.Buttons, answers);
        EXPECT_EQ(answer.Button, c.Button);
        EXPECT_EQ(answer.NotOffered, c.NotOffered);
        EXPECT_EQ(answers.size(), c.AnswersLeft);
    }
}

TEST(KitLines, AReplysResultLosesOnlyItsTwoClosingBlanks)
{
    EXPECT_EQ(ReplyResult("done  "), "done");
    // The shortest text that still has the ending: nothing remains of it.
    EXPECT_EQ(ReplyResult("  "), "");
    // Of three closing blanks only two go, so a blank belonging to the result survives.
    EXPECT_EQ(ReplyResult("padded   "), "padded ");
    EXPECT_EQ(ReplyResult("no end"), "no end");
}

} // namespace
