// Tests of the command vocabulary against the naming rules, and of the dispatcher's work on a line.
#include "interpreter/command_dispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "interpreter/command_names.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "tests/interpreter/fake_host.h"

namespace {

// The rename stage compares names with the start of the line, so the left blanks must go first;
// CommandCode skips them by itself. "MoveWindow>w" first gives MOV and then becomes MVW.
std::string CodeOfLine(const std::string& line) { return RenameCommandCode(CommandCode(line), TrimLeft(line)); }

// The runner handles its own codes and does not pass them on, so an entry for one would conflict
// with it. EXI needs a separate check because IsRunnerCode does not report it.
TEST(CommandVocabulary, EveryCodeOnceAndNoneOfTheRunners)
{
    std::set<std::string_view> seen;
    for (const TCommandSpec& spec : CommandVocabulary()) {
        SCOPED_TRACE(std::string(spec.Code));
        EXPECT_TRUE(seen.insert(spec.Code).second) << "listed twice";
        EXPECT_EQ(spec.Code.size(), 3u);
        EXPECT_FALSE(IsRunnerCode(spec.Code));
        EXPECT_NE(spec.Code, "EXI");
    }
}

TEST(CommandVocabulary, EveryCommandWordYieldsItsCode)
{
    for (const TCommandSpec& spec : CommandVocabulary()) {
        // Entries without a word of their own are covered by the next test, which writes the code
        // itself.
        if (spec.Word.empty()) continue;
        // The close is needed because some names match only when they equal the whole word before
        // it.
        const std::string line = std::string(spec.Word) + ">x";
        SCOPED_TRACE(line);
        EXPECT_EQ(CodeOfLine(line), spec.Code);
    }
}

// A script may write a code as its own command word.
TEST(CommandVocabulary, EveryCodeWrittenAsAWordYieldsItself)
{
    for (const TCommandSpec& spec : CommandVocabulary()) {
        // A code such as MMR must pass through the rename stage unchanged, so no rename group may
        // turn one written code into another.
        const std::string line = std::string(spec.Code) + ">x";
        SCOPED_TRACE(line);
        EXPECT_EQ(CodeOfLine(line), spec.Code);
    }
}

TEST(CommandVocabulary, ResolvedArgumentsAndExtraValues)
{
    // Compared in both directions: a command that becomes resolved, or stops being so, must be
    // changed here as well.
    const std::set<std::string_view> resolved{"WWO", "WWC", "WWX", "EXE", "MAC", "PLA"};
    // Entries not named here must have an extra value of 0.
    const std::map<std::string_view, int32_t> extras{{"MMR", 1}, {"FRD", 1}, {"FMD", 2}, {"FRF", 3}, {"GTI", 1}};
    for (const TCommandSpec& spec : CommandVocabulary()) {
        SCOPED_TRACE(std::string(spec.Code));
        EXPECT_EQ(spec.Mode == TArgumentMode::Resolved, resolved.contains(spec.Code));
        const auto extra = extras.find(spec.Code);
        EXPECT_EQ(spec.Extra, extra == extras.end() ? 0 : extra->second);
    }
}

// A routine that records what it was given, and the CWD it saw, as variables.
void RecordCall(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    // Results go into the run's own variable table, so the tests can read them back with Value
    // after the call.
    SetVariable("GOT_ARGUMENT", argument, ctx.Vars);
    SetVariable("GOT_EXTRA", IntToStr(extra), ctx.Vars);
    // Copied during the call, which shows whether CWD was set before the routine ran and not just
    // by the end.
    const TVariableTable* cwd = ctx.Vars.Find("CWD");
    SetVariable("GOT_CWD", cwd ? cwd->VarValue : "(unset)", ctx.Vars);
}

class DispatcherTest : public ::testing::Test, protected CommandTestRun {
protected:
    // New for each test, so a binding made in one does not reach another.
    CommandDispatcher dispatcher;
};

// WWO is a resolved command, so %TITLE% arrives as "Notepad"; MMR is raw and receives the text as
// written. The same routine serves both, which shows that mode and extra value come from the
// vocabulary entry and not from the binding.
TEST_F(DispatcherTest, RawAndResolvedArgumentsWithTheEntrysExtraValue)
{
    SetVariable("TITLE", "Notepad", ctx.Vars);
    dispatcher.Bind("WWO", RecordCall);
    dispatcher.Bind("MMR", RecordCall);

    dispatcher.ExecuteCommand("WWO", "%TITLE%", ctx);
    EXPECT_EQ(Value("GOT_ARGUMENT"), "Notepad");
    EXPECT_EQ(Value("GOT_EXTRA"), "0");

    dispatcher.ExecuteCommand("MMR", "%TITLE%", ctx);
    EXPECT_EQ(Value("GOT_ARGUMENT"), "%TITLE%");
    EXPECT_EQ(Value("GOT_EXTRA"), "1");
}

TEST_F(DispatcherTest, SetsCwdBeforeTheRoutineRuns)
{
    dispatcher.Bind("PRE", RecordCall);
    host.currentDirectory = "D:\\scripts";
    dispatcher.ExecuteCommand("PRE", "Enter", ctx);
    EXPECT_EQ(Value("GOT_CWD"), "D:\\scripts");
}

// A code without a bound routine is passed over quietly, with no exception and no message box.
// "pre" shows that codes are compared with case, although PRE is bound.
TEST_F(DispatcherTest, UnknownAndUnboundCodesOnlySetCwd)
{
    dispatcher.Bind("PRE", RecordCall);
    for (const char* code : {"LAB", "REP", "", "pre", "REL"}) {
        SCOPED_TRACE(code);
        // Differs in each round, so a CWD left over from the round before cannot pass the check.
        host.currentDirectory = std::string("C:\\") + code;
        dispatcher.ExecuteCommand(code, "x", ctx);
        EXPECT_EQ(Value("CWD"), host.currentDirectory);
        EXPECT_EQ(Value("GOT_ARGUMENT"), "(unset)");
    }
    EXPECT_TRUE(host.boxes.empty());
}

// Asking about an unknown code just gives false, while binding one throws. GOT is refused because
// it belongs to the runner and so has no entry in the vocabulary.
TEST_F(DispatcherTest, BindingIsPerCodeAndOnlyForTheVocabulary)
{
    EXPECT_FALSE(dispatcher.IsBound("FDF"));
    dispatcher.Bind("FDF", RecordCall);
    EXPECT_TRUE(dispatcher.IsBound("FDF"));
    EXPECT_FALSE(dispatcher.IsBound("FRD"));
    EXPECT_FALSE(dispatcher.IsBound("XYZ"));
    EXPECT_THROW(dispatcher.Bind("GOT", RecordCall), std::invalid_argument);
}

} // namespace
