// Message, MessageModal, Input and Ask over a fake host with fake message windows: what each call asks for, what it stores, and the automatic answer of Ask.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/message_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/message_windows.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

// A host whose message windows record each call; its question box notes the automatic answer's state.
class MessageHost : public FakeHost, public ScriptMessageWindows {
public:
    // When false, MessageWindows() returns null, so the commands meet a host that has no message
    // windows.
    bool hasWindows = true;
    std::vector<TMessageWindowCall> messageCalls;
    std::vector<TInputBoxCall> inputCalls;
    // No value stands for Cancel, while an empty string is OK pressed on an empty edit; Input
    // stores the same empty text for both.
    std::optional<std::string> inputAnswer;
    // Called after the call is recorded and before the answer is returned, so a test can change
    // the run's state in the middle of a box. Left empty, it is skipped.
    std::function<void()> whileInputShows;
    std::vector<std::pair<bool, int32_t>> autoConfirmAtBox;  // AutoConfirm and AutoConfirmMs while each box shows

    // The host is its own set of windows, so what the commands ask of them can be read straight
    // from the host object.
    ScriptMessageWindows* MessageWindows() override { return hasWindows ? this : nullptr; }
    void ShowMessageWindow(const TMessageWindowCall& call) override { messageCalls.push_back(call); }
    std::optional<std::string> ShowInputBox(const TInputBoxCall& call) override
    {
        inputCalls.push_back(call);
        if (whileInputShows) whileInputShows();
        return inputAnswer;
    }
    TModalResult MessageDlgOnTop(const std::string& text, TMsgDlgType type, int32_t helpContext,
                                 TMsgDlgButtons buttons) override
    {
        // Noted before the base class handles the box, so the pair shows what the command had set
        // by the time it asked, not what is left afterwards.
        autoConfirmAtBox.emplace_back(state.AutoConfirm, state.AutoConfirmMs);
        return FakeHost::MessageDlgOnTop(text, type, helpContext, buttons);
    }
};

// GoogleTest builds a new fixture for each test, so variables and recorded calls never pass from
// one test to another. They do stay from case to case inside a loop, which is why the loops clear
// or reset what they check.
class MessageCommandsTest : public ::testing::Test {
protected:
    MessageCommandsTest()
    {
        // Binding has to come before the first Run, which finds the command by its code through
        // the dispatcher.
        message_commands::Bind(host.dispatcher);
        SetRunStartSwitches(ctx.Vars);
    }

    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }
    void Set(const std::string& name, const std::string& value) { SetVariable(name, value, ctx.Vars); }
    // A variable that does not exist reads as "(unset)", which keeps it apart from one that holds
    // the empty text.
    std::string Value(const std::string& name) const
    {
        const TVariableTable* variable = ctx.Vars.Find(name);
        return variable ? variable->VarValue : "(unset)";
    }

    // The context is built from the host and the arguments, and members are initialised in
    // declaration order, so both must stay above ctx.
    MessageHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
};

TEST_F(MessageCommandsTest, MessageAndMessageModalHandTheResolvedTextAndTheirModeToTheWindows)
{
    Set("NAME", "world");
    Set("MSG_MULTI", "1");
    Run("MSG", "hello %NAME%");
    Set("MSG_MULTI", "0");
    Run("MDL", "bye %NAME%");
    // An assertion that ends the test here, because the lines below index both calls.
    ASSERT_EQ(host.messageCalls.size(), 2u);
    EXPECT_EQ(host.messageCalls[0].Text, "hello world");
    EXPECT_TRUE(host.messageCalls[0].NewWindow);
    EXPECT_FALSE(host.messageCalls[0].Modal);
    EXPECT_EQ(host.messageCalls[1].Text, "bye world");
    EXPECT_FALSE(host.messageCalls[1].NewWindow);
    EXPECT_TRUE(host.messageCalls[1].Modal);
    // Neither command falls back to the question box that Ask uses.
    EXPECT_TRUE(host.boxes.empty());
}

// The first comma ends the variable and the second ends the prompt; the rest is the default.
// Prompt and default are resolved, so "R,%P%,%D%" gives R, "Your name" and "Ann". Without a comma
// the whole argument is the prompt and the variable is empty.
TEST_F(MessageCommandsTest, InputSplitsItsArgument)
{
    Set("P", "Your name");
    Set("D", "Ann");
    const struct {
        const char* argument;
        const char* variable;
        const char* prompt;
        const char* defaultText;
    } cases[] = {
        {"R,%P%", "R", "Your name", ""},
        {"R,%P%,%D%", "R", "Your name", "Ann"},
        {"R,%P%,a,b", "R", "Your name", "a,b"},  // the default takes every later comma
        {"R,,x", "R", "", "x"},
        {"%P%,q", "%P%", "q", ""},  // the variable is taken literally
        {"no comma", "", "no comma", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const message_commands::TInputArguments split = message_commands::SplitInputArguments(ctx, c.argument);
        EXPECT_EQ(split.ResultVariable, c.variable);
        EXPECT_EQ(split.Prompt, c.prompt);
        EXPECT_EQ(split.Default, c.defaultText);
    }
}

TEST_F(MessageCommandsTest, InputWithoutSettingsShowsTheFileBrowseButtonAndWaits)
{
    Run("INP", "R,p");
    ASSERT_EQ(host.inputCalls.size(), 1u);
    EXPECT_FALSE(host.inputCalls[0].Password);
    EXPECT_EQ(host.inputCalls[0].Browse, TInputBrowse::File);
    EXPECT_EQ(host.inputCalls[0].TimeoutMs, 0u);
}

// Only the exact text "1" masks the edit: "TRUE" and " 1" do not. Browse value 0 hides the button,
// 2 picks folders and anything else picks files. Numbers may be hexadecimal, so "$10" is a
// time-out of 16 ms, while a text or a negative time-out becomes 0.
TEST_F(MessageCommandsTest, InputSettingsAreReadAtEachCall)
{
    const struct {
        const char* name;
        const char* password;
        const char* browse;
        const char* timeout;
        bool masked;
        TInputBrowse expectedBrowse;
        uint32_t timeoutMs;
    } cases[] = {
        {"masked, no button", "1", "0", "0", true, TInputBrowse::Hidden, 0},
        {"folder", "0", "2", "3000", false, TInputBrowse::Folder, 3000},
        {"another number browses files", "TRUE", "1", "abc", false, TInputBrowse::File, 0},
        {"a text browses files", " 1", "yes", "-5", false, TInputBrowse::File, 0},
        {"hexadecimal 2", "", "$2", "$10", false, TInputBrowse::Folder, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set("INPUT_PASSWORD", c.password);
        Set("INPUT_BROWSE", c.browse);
        Set("INPUT_TIMEOUT", c.timeout);
        // Calls of earlier cases are dropped, so the count of one below belongs to this case
        // alone.
        host.inputCalls.clear();
        Run("INP", "R,p");
        ASSERT_EQ(host.inputCalls.size(), 1u);
        EXPECT_EQ(host.inputCalls[0].Password, c.masked);
        EXPECT_EQ(host.inputCalls[0].Browse, c.expectedBrowse);
        EXPECT_EQ(host.inputCalls[0].TimeoutMs, c.timeoutMs);
    }
}

TEST_F(MessageCommandsTest, InputStoresTheTextOfOkAndTheEmptyTextOtherwise)
{
    const struct {
        const char* name;
        bool hasWindows;
        std::optional<std::string> answer;
        const char* stored;
    } cases[] = {
        {"OK", true, "typed", "typed"},
        {"OK with an empty edit", true, "", ""},
        {"Cancel gives the empty text, not the default", true, std::nullopt, ""},
        {"no windows reads as cancelled", false, "never asked", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.hasWindows = c.hasWindows;
        // In the case without windows this answer is set as well, so "never asked" would turn up
        // in R if a box were shown after all.
        host.inputAnswer = c.answer;
        // A known old value shows that the empty text was really stored, rather than the variable
        // left alone.
        Set("R", "before");
        Run("INP", "R,Prompt,the default");
        EXPECT_EQ(Value("R"), c.stored);
    }
}

TEST_F(MessageCommandsTest, InputLeavesItsVariableWhenTheRunStopsWhileTheBoxShows)
{
    host.inputAnswer = "typed";
    // The box still returns "typed" after the stop, so Input has to look at the run's state once
    // the box has closed, before it stores anything.
    host.whileInputShows = [&] { host.StopMacro(); };
    Set("R", "before");
    Run("INP", "R,Prompt");
    EXPECT_EQ(Value("R"), "before");
}

TEST_F(MessageCommandsTest, AskShowsTheQuestionAndStoresYesOrNo)
{
    Set("Q", "Go on?");
    // One answer is used up per box, in this order. Closing the question without a choice
    // (mrCancel) counts as NO.
    host.answers = {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel};
    // Ask takes the text first and the variable last, the reverse of Input.
    Run("ASK", "%Q%,A1");
    Run("ASK", "%Q%,A2");
    Run("ASK", "%Q%,A3");
    EXPECT_EQ(Value("A1"), "YES");
    EXPECT_EQ(Value("A2"), "NO");
    EXPECT_EQ(Value("A3"), "NO");
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].Text, "Go on?");
    EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::YesNo);
}

// Any number but zero arms the answer, even a negative one: "-1" arrives as -1 milliseconds. Zero
// and a text such as "soon" leave it off.
TEST_F(MessageCommandsTest, AskTimeoutArmsTheAutomaticAnswerForItsQuestionOnly)
{
    const struct {
        const char* timeout;
        bool armed;
        int32_t milliseconds;
    } cases[] = {{"2000", true, 2000}, {"0", false, 0}, {"soon", false, 0}, {"-1", true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout);
        Set("ASK_TIMEOUT", c.timeout);
        // An answer left armed from elsewhere is switched off first.
        host.state.AutoConfirm = true;
        // Cleared so that the milliseconds seen at the box can only come from this call, not from
        // the case before.
        host.state.AutoConfirmMs = 0;
        host.autoConfirmAtBox.clear();
        Run("ASK", "q,A");
        ASSERT_EQ(host.autoConfirmAtBox.size(), 1u);
        EXPECT_EQ(host.autoConfirmAtBox[0].first, c.armed);
        // The milliseconds have no bearing while the automatic answer is off, so they are compared
        // only when it is armed.
        if (c.armed) {
            EXPECT_EQ(host.autoConfirmAtBox[0].second, c.milliseconds);
        }
        // Ask switches the answer off again once its box has closed; left on, it would carry over
        // to the next question.
        EXPECT_FALSE(host.state.AutoConfirm);
    }
}

} // namespace
