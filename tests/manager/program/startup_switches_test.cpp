// Tests of the command line's switches: hidden, no tray, editor, run request and the one-instance rule.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/program/startup_switches.h"

namespace {

// Feeds parameter lists and the text of a setting to ReadStartupSwitches and compares the
// resulting fields with a table; JoinParameters is tested separately at the end. In the table a
// switch is matched by its beginning and letter case, and still counts after a macro name. A first
// parameter that is no switch makes a run request. Run requests and the editor turn the
// one-instance test off, as does the setting "0", while an empty setting leaves it on.
struct SwitchCase {
    const char* name;
    std::vector<std::string> parameters;
    const char* setting;
    TStartupSwitches expected;
};

TEST(StartupSwitches, ReadsTheParametersOnly)
{
    // Fields not named in the braces keep the defaults of TStartupSwitches. Compare "-HIDEx",
    // which begins with -HIDE and so hides, with "-hide", which matches no switch and becomes a
    // run request.
    const SwitchCase cases[] = {
        {"no parameters: one instance", {}, "", {.SingleInstanceTest = true}},
        {"hidden", {"-HIDE"}, "", {.HasParameters = true, .Hide = true, .SingleInstanceTest = true}},
        {"hidden with a slash", {"/HIDE"}, "", {.HasParameters = true, .Hide = true, .SingleInstanceTest = true}},
        {"no tray and hidden", {"/NOSYSTRAY", "-HIDE"}, "",
         {.HasParameters = true, .Hide = true, .NoTray = true, .SingleInstanceTest = true}},
        {"no tray with a dash, blanks around", {" -NOSYSTRAY\t"}, "",
         {.HasParameters = true, .NoTray = true, .SingleInstanceTest = true}},
        {"letter case counts: a macro named -hide", {"-hide"}, "", {.HasParameters = true, .RunRequest = true}},
        {"a macro", {"MyMacro"}, "", {.HasParameters = true, .RunRequest = true}},
        {"a switch after the macro name still counts", {"MyMacro", "/HIDE"}, "",
         {.HasParameters = true, .Hide = true, .RunRequest = true}},
        {"begins with a switch: a normal start, hidden", {"-HIDEx"}, "",
         {.HasParameters = true, .Hide = true, .SingleInstanceTest = true}},
        {"the editor with a file", {"-EDITOR", "file.scp"}, "", {.HasParameters = true, .Editor = true}},
        {"several instances allowed", {}, "0", {}},
        {"several instances allowed, hidden", {"-HIDE"}, "0", {.HasParameters = true, .Hide = true}},
        {"one instance", {}, "1", {.SingleInstanceTest = true}},
        {"any text but 0 means one instance", {}, "00", {.SingleInstanceTest = true}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TStartupSwitches read = ReadStartupSwitches(c.parameters, c.setting);
        // Fields are compared one by one so that a failure names the field; a field added to
        // TStartupSwitches needs its own line here.
        EXPECT_EQ(read.HasParameters, c.expected.HasParameters);
        EXPECT_EQ(read.Editor, c.expected.Editor);
        EXPECT_EQ(read.Hide, c.expected.Hide);
        EXPECT_EQ(read.NoTray, c.expected.NoTray);
        EXPECT_EQ(read.RunRequest, c.expected.RunRequest);
        EXPECT_EQ(read.SingleInstanceTest, c.expected.SingleInstanceTest);
    }
}

// The caller hands over the parameters without the program name: a program folder named like a
// switch must not hide it, as it would if the whole command line were searched.
TEST(StartupSwitches, TheProgramsPathNeverCounts)
{
    const std::vector<std::string> commandLine = {"C:\\-HIDE\\kolvex.exe", "MyMacro"};
    // Skips the first element, the program's path, so only "MyMacro" is left to read.
    const std::vector<std::string> parameters(commandLine.begin() + 1, commandLine.end());
    const TStartupSwitches read = ReadStartupSwitches(parameters, "");
    EXPECT_FALSE(read.Hide);
    EXPECT_TRUE(read.RunRequest);
}

TEST(StartupSwitches, JoinsTheParametersWithSingleBlanks)
{
    EXPECT_EQ(JoinParameters({}), "");
    EXPECT_EQ(JoinParameters({"MyMacro"}), "MyMacro");
    // The empty parameter keeps its place: one blank before it and one after it leave two between
    // "/Count=3" and "x". No quotes are added, so the joined text does not show where a parameter
    // with blanks began.
    EXPECT_EQ(JoinParameters({"MyMacro", "/Count=3", "", "x"}), "MyMacro /Count=3  x");
}

} // namespace
