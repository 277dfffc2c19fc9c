// The run's VBScript control over a fake: created at the start and freed at the end, VBSTART blocks added with the line counter as tag, the creation failure, and the error box text.
#include "interpreter/script_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/run_entries.h"
#include "tests/interpreter/fake_script_control.h"

namespace {

TEST(ScriptErrorTextTest, ShowsSourceNumberDescriptionAndTheLineCountedFromTheTag)
{
    const struct {
        TScriptError error;
        int32_t tag;
        std::string text;
    } cases[] = {
        {{1025, "Microsoft VBScript compilation error", "Expected end of statement", 2, 7}, 10,
         "Microsoft VBScript compilation error :1025\r\n\r\nExpected end of statement\r\n\r\nLine 12, Column 7"},
        {{-2147352558, "", "", 13, 1}, 0, " :-2147352558\r\n\r\n\r\n\r\nLine 13, Column 1"},
        {{5, "S", "D", 0, 0}, 3, "S :5\r\n\r\nD\r\n\r\nLine 3, Column 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScriptErrorText(c.error, c.tag), c.text);
    }
}

class ScriptControlRunTest : public ::testing::Test {
protected:
    ScriptControlRunTest()
    {
        BindCoreCommands(host_.dispatcher);
        BindProbe(host_.dispatcher);
        // With this flag off a run creates no control, as the last test shows. It lives in the
        // host's state, so what one run does to it carries over to the next.
        host_.state.VBScriptAvailable = true;
        arguments_.Name = "test";
        arguments_.LogLevel = "0";
    }

    void Run(const std::string& script)
    {
        arguments_.ScriptFile = folder_.Write("script.scp", script);
        RunMacro(host_, arguments_, kDebugOff);
    }

    std::vector<std::string> AddedCode() const
    {
        std::vector<std::string> code;
        for (const FakeScriptLog::Call& call : host_.script.calls)
            if (call.Kind == "AddCode") code.push_back(call.Text);
        return code;
    }

    FakeScriptHost host_;
    ScratchFolder folder_;
    TRunArguments arguments_;
};

TEST_F(ScriptControlRunTest, EachRunHasItsOwnControlFreedAtItsEnd)
{
    Run("Message>a");
    Run("Message>b");
    EXPECT_EQ(host_.script.created, 2);
    EXPECT_EQ(host_.script.freed, 2);
    EXPECT_TRUE(host_.boxes.empty());
}

// The block words match in any letter case. Indentation and lines starting with an apostrophe
// reach the control unchanged, no break follows the last line, and each block is a separate
// AddCode call.
TEST_F(ScriptControlRunTest, BlocksAddTheirLinesAsWrittenJoinedByLineBreaks)
{
    Run("Message>a\nVBSTART\n  Sub A\n' x\n  End Sub\nVBEND\nVBStart\nDim g\nvbend\nMessage>after");
    EXPECT_EQ(AddedCode(), (std::vector<std::string>{"  Sub A\r\n' x\r\n  End Sub", "Dim g"}));
    EXPECT_EQ(host_.probes, (std::vector<std::string>{"a", "after"}));
}

TEST_F(ScriptControlRunTest, AnErrorWhileAddingShowsTheLineOfTheScript)
{
    const struct {
        const char* name;
        std::string script;
        int32_t errorLine;
        std::string line;
    } cases[] = {
        // The VBSTART line is line 2: the code's line 3 is the script's line 5.
        {"straight to the block", "Message>a\nVBSTART\nSub A\nEnd Sub\nx = = 1\nVBEND", 3, "Line 5, Column 4"},
        // Every pass of the loop counts: two more passes over lines 3 and 4 make VBSTART the 9th line run.
        {"after a loop", "Let>N=0\nLabel>Again\nLet>N=N+1\nIf>N<3,Again\nVBSTART\nx = = 1\nVBEND", 1,
         "Line 10, Column 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.boxes.clear();
        host_.script.errors = {TScriptError{1, "Compiler", "Expected expression", c.errorLine, 4}};
        Run(c.script);
        ASSERT_EQ(host_.boxes.size(), 1u);
        // Only the tail from the last "Line " is compared, because the source and description come
        // before it in the box text.
        EXPECT_EQ(host_.boxes[0].Text.substr(host_.boxes[0].Text.rfind("Line ")), c.line);
    }
}

// The error is raised while the block is added, before the last line is reached, so an empty probe
// list shows that Abort ended the whole run and not just the block.
TEST_F(ScriptControlRunTest, AbortInTheErrorBoxStopsTheRun)
{
    host_.script.errors = {TScriptError{1, "S", "D", 1, 1}};
    host_.answers = {TModalResult::mrAbort};
    Run("VBSTART\nbad\nVBEND\nMessage>after");
    EXPECT_EQ(host_.boxes.size(), 1u);
    EXPECT_TRUE(host_.probes.empty());
}

// A failed creation shows one box, skips the block up to VBEND and lets the run go on to its next
// line. The flag it clears outlasts the run: the second run finds creation possible again, yet
// makes no attempt and shows no box.
TEST_F(ScriptControlRunTest, AControlThatCannotBeCreatedTurnsVBScriptOffForTheProcess)
{
    host_.failCreation = true;
    Run("VBSTART\nSub A\nVBEND\nMessage>after");
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].Text, "Error initializing MSSCRIPT control.");
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(host_.boxes[0].Buttons, TMsgDlgButtons::Ok);
    EXPECT_FALSE(host_.state.VBScriptAvailable);
    EXPECT_EQ(host_.probes, (std::vector<std::string>{"after"}));

    host_.failCreation = false;
    host_.boxes.clear();
    Run("VBSTART\nSub A\nVBEND");
    EXPECT_EQ(host_.script.created, 0);
    EXPECT_TRUE(host_.boxes.empty());
}

} // namespace
