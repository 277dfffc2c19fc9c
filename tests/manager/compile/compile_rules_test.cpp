// The compile step: the option boxes' edits of the options text, include lines expanded, the runtime's command line, the temporary copy.
#include "manager/compile/compile_rules.h"
#include "manager/compile/compile_script.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/kit/scratch_folder.h"

namespace {

using namespace CompileSwitches;

// ---- The option boxes -----------------------------------------------------------------------------

struct ToggleCase {
    const char* Before;
    const char* Switch;
    bool Checked;
    const char* After;
};

// Each row of the table below runs as a test of its own, so a failing edit is reported without
// hiding the others.
class ToggleSwitchTest : public testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleSwitchTest, EditsTheOptionsText)
{
    const ToggleCase& c = GetParam();
    EXPECT_EQ(ToggleSwitch(c.Before, c.Switch, c.Checked), c.After);
}

// Removal takes the blank before the switch along with it: " /HIDE /x=1 /HIDE" loses both copies
// and ends as " /x=1", with no stray blanks. The last row unchecks a switch that was not in the
// text, which must leave the text alone.
INSTANTIATE_TEST_SUITE_P(Boxes, ToggleSwitchTest,
    testing::Values(
        ToggleCase{"", kHide, true, " /HIDE"},
        ToggleCase{" /x=1", kNoLogging, true, " /x=1 /LOGFILE=\\dev\\nul"},
        // Unchecking removes the switch wherever it stands, also where it was typed by hand.
        ToggleCase{" /HIDE /x=1 /HIDE", kHide, false, " /x=1"},
        ToggleCase{" /NOSYSTRAY /NOSTOPKEY", kNoSysTray, false, " /NOSTOPKEY"},
        // Only the exact form goes: another letter case or a missing blank stays.
        ToggleCase{" /hide/HIDE", kHide, false, " /hide/HIDE"},
        ToggleCase{" /x=1", kNoStopKey, false, " /x=1"}));

TEST(ToggleSwitch, CheckingAndUncheckingTwiceLeavesTheTextAsItWas)
{
    std::string options = " /a=1";
    // A blank left behind or a switch removed only in part would show up in the text and build up
    // with each round: " /a=1" becomes " /a=1 /HIDE" and must come back as " /a=1".
    for (int round = 0; round < 2; ++round) {
        options = ToggleSwitch(options, kHide, true);
        options = ToggleSwitch(options, kHide, false);
    }
    EXPECT_EQ(options, " /a=1");
}

// ---- Include lines --------------------------------------------------------------------------------

struct IncludeCase {
    const char* Line;
    // No value means the line is not an include line; an empty string means it is one but names no
    // file, as with "Include>".
    std::optional<std::string> File;
};

class IncludedFileTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludedFileTest, NamesTheFileOfAnIncludeLineOnly)
{
    // The folder is passed without a closing separator, so the one written after the mark joins
    // the parts: "%SCRIPT_DIR%\lib.scp" gives "C:\scripts\lib.scp".
    EXPECT_EQ(IncludedFile(GetParam().Line, "C:\\scripts"), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(Lines, IncludedFileTest,
    testing::Values(
        IncludeCase{"Include>lib.scp", "lib.scp"},
        IncludeCase{"   include>  %SCRIPT_DIR%\\lib.scp", "C:\\scripts\\lib.scp"},
        IncludeCase{"\tINC>%SCRIPT_DIR%\\a %SCRIPT_DIR%\\b", "C:\\scripts\\a C:\\scripts\\b"},
        // The mark is replaced in its exact letter case only.
        IncludeCase{"Include>%script_dir%\\lib.scp", "%script_dir%\\lib.scp"},
        IncludeCase{"Include>", ""},
        // The runner includes a file named with a blank before ">", and one named without ">" at all.
        IncludeCase{"Include >%SCRIPT_DIR%\\lib.scp", "C:\\scripts\\lib.scp"},
        IncludeCase{"Include lib.scp", "lib.scp"},
        IncludeCase{"Let>Include=1", std::nullopt},
        IncludeCase{"In>x", std::nullopt}));

// A reader over a table of files.
TIncludeReader ReaderOf(const std::map<std::string, std::string>& files)
{
    // The map is captured by copy, so the reader stays usable after the caller's table is gone.
    // Paths must match a key exactly.
    return [files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

TEST(ExpandIncludes, PutsEachFileInPlaceOfItsLineAndDropsMissingOnes)
{
    // The lines end in LF, CRLF and a lone CR, and the last one has no ending; all must come out
    // with CRLF. The line of the missing file goes completely, while the empty line stays. "Inc =
    // Inc + 1" begins like an include line and must pass through because it stands inside the
    // VBScript block.
    const std::string script = "Let>a=1\n"
                               "\n"
                               "  include>%SCRIPT_DIR%\\lib.scp\r\n"
                               "Include>missing.scp\r"
                               "VBSTART\n"
                               "Inc = Inc + 1\n"
                               "  vbend\n"
                               "End";
    // other.scp is in the table so that a second level of expansion would be noticed: its text
    // would replace the include line that lib.scp brings in.
    const std::map<std::string, std::string> files{{"C:\\s\\lib.scp", "Let>b=2\r\nInclude>other.scp"},
                                                   {"other.scp", "never read"}};
    // The included text is not searched for include lines of its own; a VBScript block's lines are
    // VBScript's.
    EXPECT_EQ(ExpandIncludes(script, "C:\\s", ReaderOf(files)),
              "Let>a=1\r\n\r\nLet>b=2\r\nInclude>other.scp\r\nVBSTART\r\nInc = Inc + 1\r\n  vbend\r\nEnd\r\n");
}

TEST(ScriptFolderOf, KeepsTheSeparatorOfARootOnly)
{
    EXPECT_EQ(ScriptFolderOf("C:\\data\\macro.scp"), "C:\\data");
    // On Windows "C:" without the separator means the current folder of that drive, not its root.
    EXPECT_EQ(ScriptFolderOf("C:\\macro.scp"), "C:\\");
    EXPECT_EQ(ScriptFolderOf("macro.scp"), "");
}

TEST(RuntimeCommandLine, NamesEveryPartInItsOrder)
{
    const TCompileCommand command{.Script = "C:\\my scripts\\a.scp",
                                  .Output = "C:\\out\\a.exe",
                                  .Options = " /HIDE /x=1",
                                  .Icon = ""};
    // The options appear twice: /HIDE becomes a switch of the runtime's own, and the whole text
    // follows -OPTS: with its leading blank. -ICON: is written even when no icon is chosen.
    EXPECT_EQ(RuntimeCommandLine("C:\\Program\\zivr.exe", command),
              "C:\\Program\\zivr.exe -COMPILE \"C:\\my scripts\\a.scp\" \"C:\\out\\a.exe\" -HIDE -NOSYSTRAY "
              "-OPTS: /HIDE /x=1 -ICON:");
}

// ---- The compile step ------------------------------------------------------------------------------

class CompileScriptTest : public testing::Test {
protected:
    // Runs the compile step, noting the command line and the file the runtime was given as it ran.
    TCompileOutcome Compile(const std::string& script, bool staticIncludes, bool starts = true)
    {
        // Run stands in for starting the runtime, so no process is launched; its result plays
        // whether the start succeeded.
        const TCompileSeam seam{.RuntimePath = "zivr.exe", .TempFolder = temp_.Path(), .Run = [&, starts](const std::string& line) {
            commandLine_ = line;
            // The script is the first quoted part of the command line. The search starts behind
            // its opening quote and takes everything up to the next one.
            const size_t open = line.find('"') + 1;
            givenScript_ = line.substr(open, line.find('"', open) - open);
            // The text has to be read here, during the run, because the temporary copy is gone
            // once CompileScript returns.
            givenText_ = ScratchFolder::ReadFileBytes(givenScript_);
            return starts;
        }};
        return CompileScript(script, {.Output = "out.exe", .Icon = "", .Options = "", .StaticIncludes = staticIncludes}, seam);
    }

    ScratchFolder scripts_;
    // Kept apart from the scripts' folder, so a name found here after a run can only be a leftover
    // copy.
    ScratchFolder temp_;
    // Stays empty as long as Run has not been called.
    std::string commandLine_;
    std::string givenScript_;
    std::string givenText_;
};

TEST_F(CompileScriptTest, GivesTheRuntimeAnExpandedCopyAndRemovesIt)
{
    scripts_.Write("lib.scp", "Let>b=2");
    const std::string script = scripts_.Write("a.scp", "Include>%SCRIPT_DIR%/lib.scp\nLet>a=1");
    EXPECT_EQ(Compile(script, true), TCompileOutcome::Ran);
    EXPECT_NE(givenScript_, script);
    EXPECT_EQ(givenText_, "Let>b=2\r\nLet>a=1\r\n");
    EXPECT_TRUE(temp_.Names().empty());
}

TEST_F(CompileScriptTest, RemovesTheCopyWhenTheRuntimeDoesNotStart)
{
    const std::string script = scripts_.Write("a.scp", "Let>a=1");
    EXPECT_EQ(Compile(script, true, false), TCompileOutcome::StartFailed);
    // Shows that the copy did exist when the start was tried; without this, the empty folder below
    // would prove nothing.
    EXPECT_EQ(givenText_, "Let>a=1\r\n");
    EXPECT_TRUE(temp_.Names().empty());
}

TEST_F(CompileScriptTest, WithoutIncludesHandsOverTheScriptItself)
{
    // No lib.scp is written: with static includes off, the missing file must not matter.
    const std::string script = scripts_.Write("a.scp", "Include>lib.scp");
    EXPECT_EQ(Compile(script, false), TCompileOutcome::Ran);
    EXPECT_EQ(givenScript_, script);
    EXPECT_EQ(scripts_.Names(), std::vector<std::string>{"a.scp"});
}

TEST_F(CompileScriptTest, AMissingScriptStartsNothing)
{
    EXPECT_EQ(Compile(scripts_.File("missing.scp"), true), TCompileOutcome::ScriptUnreadable);
    // Run notes its command line before anything else, so an empty one means the runtime was never
    // tried.
    EXPECT_TRUE(commandLine_.empty());
}

} // namespace
