// VBRun and VBEval over a fake script control: how the argument is cut and resolved, the time-out of each call, the result variable, and the error box.
#include "commands/vbscript_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_script_control.h"

namespace {

using vbscript_commands::CutProcedureCall;
using Texts = std::vector<std::string>;

// The separator goes between the numbers only: Numbered(1, 3, ",") is "1,2,3". A `first` above
// `last` gives an empty text.
std::string Numbered(int first, int last, const std::string& separator)
{
    std::string text;
    for (int i = first; i <= last; ++i) text += (i == first ? "" : separator) + std::to_string(i);
    return text;
}

// The list that Numbered's text should be cut into: NumberTexts(1, 3) is {"1", "2", "3"}.
Texts NumberTexts(int first, int last)
{
    Texts texts;
    for (int i = first; i <= last; ++i) texts.push_back(std::to_string(i));
    return texts;
}

// The name ends at the first comma. What follows loses its outer blanks as a whole and is cut
// afterwards, so " a , b " becomes "a , b" and then "a " and " b", with the inner blanks kept.
TEST(CutProcedureCallTest, CutsTheNameAndAtMost25Arguments)
{
    // A comma ends an argument, so one at the very end adds nothing: "Proc,a,b," has two
    // arguments, while "Proc,," has one empty argument and "Proc," has none. From the 26th
    // argument on the rest is dropped without an error.
    const struct {
        std::string argument;
        std::string name;
        Texts arguments;
    } cases[] = {
        {"Proc", "Proc", {}},
        {"Proc a b", "Proc a b", {}},
        {"Proc,", "Proc", {}},
        {"Proc,   ", "Proc", {}},
        {"Proc,a", "Proc", {"a"}},
        {"Proc, a , b ", "Proc", {"a ", " b"}},
        {"Proc,a,,b", "Proc", {"a", "", "b"}},
        {"Proc,a,b,", "Proc", {"a", "b"}},
        {"Proc,,", "Proc", {""}},
        {"Proc,,a", "Proc", {"", "a"}},
        {",a", "", {"a"}},
        {"Proc," + Numbered(1, 25, ","), "Proc", NumberTexts(1, 25)},
        {"Proc," + Numbered(1, 30, ","), "Proc", NumberTexts(1, 25)},
        {"Proc," + Numbered(1, 25, ",") + ",", "Proc", NumberTexts(1, 25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const vbscript_commands::TProcedureCall call = CutProcedureCall(c.argument);
        EXPECT_EQ(call.Name, c.name);
        EXPECT_EQ(call.Arguments, c.arguments);
    }
}

// Each test gets a new fixture, and so a new host, context and record of calls. The commands are
// reached through the dispatcher by their codes, VBR and VBE, as Bind registered them.
class VBScriptCommandsTest : public ::testing::Test {
protected:
    VBScriptCommandsTest()
    {
        vbscript_commands::Bind(host.dispatcher);
        SetRunStartSwitches(ctx.Vars);
        ctx.Vars.NameLineNumberEntry();
        ctx.Vars.SetLineNumber(7);
        host.state.VBScriptAvailable = true;
        // The commands work on the control held by the context. One test takes it away again to
        // show what they do without it.
        ctx.VBScript.Control = host.CreateScriptControl();
    }

    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }
    void Set(const std::string& name, const std::string& value) { SetVariable(name, value, ctx.Vars); }
    // "(unset)" tells a variable that does not exist from one that holds an empty text, which is
    // what a failed VBEval leaves.
    std::string Value(const std::string& name) const
    {
        const TVariableTable* variable = ctx.Vars.Find(name);
        return variable ? variable->VarValue : "(unset)";
    }

    // `host` and `args` must stay declared before `ctx`: members are built in the order of their
    // declaration, and `ctx` is built from the other two.
    FakeScriptHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
};

// The argument gives the name "Greet" and the arguments "world", "" and "3": variables and the
// {1+2} expression are replaced, and the empty place between two commas is still passed on.
TEST_F(VBScriptCommandsTest, VBRunResolvesTheNameAndEachArgument)
{
    Set("P", "Greet");
    Set("WHO", "world");
    Run("VBR", "%P%,%WHO%,,{1+2}");
    ASSERT_EQ(host.script.calls.size(), 1u);
    EXPECT_EQ(host.script.calls[0].Kind, "Run");
    EXPECT_EQ(host.script.calls[0].Text, "Greet");
    EXPECT_EQ(host.script.calls[0].Arguments, (Texts{"world", "", "3"}));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(VBScriptCommandsTest, VBEvalStoresTheValueOrAnEmptyTextAfterAnError)
{
    // Mid("a,b",1,1),R shows why the last comma counts: cutting at the first would break the
    // expression. With no comma at all the whole argument is the variable, and an empty expression
    // is still evaluated.
    const struct {
        const char* name;
        std::string argument;
        bool fails;
        std::string expression;
        std::string variable;
        std::string value;
    } cases[] = {
        {"value", "1+%N%,R", false, "1+1", "R", "value"},
        {"last comma splits", "Mid(\"a,b\",1,1),R", false, "Mid(\"a,b\",1,1)", "R", "value"},
        {"without a comma the argument names the variable", "R", false, "", "R", "value"},
        {"error", "1+,R", true, "1+", "R", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the calls and boxes of the previous case are cleared
        // before calls[0] and the number of boxes are checked.
        host.script.calls.clear();
        host.boxes.clear();
        Set("N", "1");
        // Gives the variable a text first, so that the empty value after an error is seen to be
        // written and not just left over.
        Set(c.variable, "before");
        if (c.fails) host.script.errors.push_back(TScriptError{-1, "Source", "Description", 1, 2});
        Run("VBE", c.argument);
        ASSERT_EQ(host.script.calls.size(), 1u);
        EXPECT_EQ(host.script.calls[0].Text, c.expression);
        EXPECT_EQ(Value(c.variable), c.value);
        EXPECT_EQ(host.boxes.size(), c.fails ? 1u : 0u);
    }
}

// The variable is read anew at every call: absent it gives kNoScriptTimeout, "1000" gives 1000,
// and "soon", which is no number, gives 0 and not the value used before.
TEST_F(VBScriptCommandsTest, EveryCallTakesItsTimeOutFromVBS_TIMEOUT)
{
    Run("VBR", "A");
    Set("VBS_TIMEOUT", "1000");
    Run("VBE", "1,R");
    Set("VBS_TIMEOUT", "soon");
    Run("VBR", "B");
    ASSERT_EQ(host.script.calls.size(), 3u);
    EXPECT_EQ(host.script.calls[0].Timeout, kNoScriptTimeout);
    EXPECT_EQ(host.script.calls[1].Timeout, 1000);
    EXPECT_EQ(host.script.calls[2].Timeout, 0);
}

TEST_F(VBScriptCommandsTest, AnErrorShowsTheControlsBoxWhateverIgnoreErrorsHolds)
{
    const struct {
        const char* ignoreErrors;
        TModalResult answer;
        int32_t stops;
    } cases[] = {
        {"0", TModalResult::mrOk, 0},
        {"1", TModalResult::mrOk, 0},
        {"1", TModalResult::mrAbort, 1},
    };
    ctx.VBScript.Tag = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("IGNOREERRORS=") + c.ignoreErrors);
        Set("IGNOREERRORS", c.ignoreErrors);
        host.boxes.clear();
        host.stopCalls = 0;
        // The answer the box gets. OK lets the run go on, and only Abort makes the command ask the
        // host to stop, which `stopCalls` counts.
        host.answers = {c.answer};
        host.script.errors.push_back(
            TScriptError{11, "Microsoft VBScript runtime error", "Division by zero", 3, 5});
        Run("VBR", "Divide");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].Text,
                  "Microsoft VBScript runtime error :11\r\n\r\nDivision by zero\r\n\r\nLine 7, Column 5");
        EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtCustom);
        EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
        EXPECT_EQ(host.stopCalls, c.stops);
    }
}

// With no control VBEval leaves its variable as it was, unlike after an error, where it writes an
// empty text. No box is shown either.
TEST_F(VBScriptCommandsTest, ARunWithoutAControlCallsNothing)
{
    ctx.VBScript.Control.reset();
    Set("R", "before");
    Run("VBR", "Proc");
    Run("VBE", "1+1,R");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Value("R"), "before");
}

} // namespace
