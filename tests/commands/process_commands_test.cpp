// The rules of Run Program and ExecuteFile: the settings read, the failure rule and the cuts of a command line.
#include "commands/process_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace process_commands;

// Text that isn't a whole number from 0 to 3 falls back to Normal. A space in front is accepted
// but a letter behind is not, and the low 32 bits of 4294967296 are 0, which would have given
// Hidden.
TEST(ProcessRules, WindowModeFromSetting)
{
    const struct {
        const char* text;
        TWindowMode mode;
    } cases[] = {
        {"0", TWindowMode::Hidden},      {"1", TWindowMode::Normal},     {"2", TWindowMode::Minimized},
        {"3", TWindowMode::Maximized},   {"4", TWindowMode::Normal},     {"-1", TWindowMode::Normal},
        {"4294967296", TWindowMode::Normal},  // another number, not its low 32 bits
        {"abc", TWindowMode::Normal},    {"", TWindowMode::Normal},      {"%RP_WINDOWMODE%", TWindowMode::Normal},
        {" 2", TWindowMode::Minimized},  {"2x", TWindowMode::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowModeFromSetting(c.text), c.mode);
    }
}

// The same code is judged by the kind of wait: 31 is an ordinary exit code after "1" but a failed
// start after "0". Only the exact texts "1" and "2" count as waits here, so " 1" with code 2 fails
// like a start without one.
TEST(ProcessRules, OnlyAStartThatNeverHappenedFailsAWait)
{
    const struct {
        const char* wait;
        int32_t result;
        bool failed;
    } cases[] = {
        {"1", -1, true},   {"1", 0, false},   {"1", 31, false}, {"1", 259, false},
        {"2", -1, true},   {"2", 5, false},   {"2", 0, false},  {"2", 259, false},
        // Without a wait the simple start's codes below 32 are its failures.
        {"0", -1, true},   {"0", 2, true},    {"0", 31, true},  {"0", 32, false}, {"0", 33, false},
        {"%RP_WAIT%", 2, true}, {"3", 2, true}, {" 1", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wait) + " " + std::to_string(c.result));
        EXPECT_EQ(StartFailed(RunWaitFromSetting(c.wait), c.result), c.failed);
    }
}

TEST(ProcessRules, ElevatedStartsCutTheLineIntoProgramAndParameters)
{
    // The check for existing files is passed in as a function, so the cases don't depend on what
    // is on the disk.
    const std::set<std::string> existing = {"C:\\Program Files\\Tool.exe"};
    const auto fileExists = [&existing](const std::string& file) { return existing.count(file) > 0; };
    // A quoted program keeps its quotes, and its parameters keep the space before them; an
    // unquoted cut drops that space. A line that as a whole names an existing file is not cut,
    // which is why Tool.exe stays in one piece while Other.exe is split after "C:\Program".
    const struct {
        const char* line;
        const char* program;
        const char* parameters;
    } cases[] = {
        {"\"C:\\Program Files\\Tool.exe\" /a /b", "\"C:\\Program Files\\Tool.exe\"", " /a /b"},
        {"\"C:\\Tool.exe\"", "\"C:\\Tool.exe\"", ""},
        {"\"C:\\no closing quote /a", "\"C:\\no closing quote /a", ""},
        {"notepad.exe C:\\file.txt more", "notepad.exe", "C:\\file.txt more"},
        {"C:\\Program Files\\Tool.exe", "C:\\Program Files\\Tool.exe", ""},
        {"C:\\Program Files\\Other.exe /a", "C:\\Program", "Files\\Other.exe /a"},
        {"notepad.exe", "notepad.exe", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TShellCommand command = SplitElevatedCommandLine(c.line, fileExists);
        EXPECT_EQ(command.Program, c.program);
        EXPECT_EQ(command.Parameters, c.parameters);
    }
}

TEST(ProcessRules, ExecuteFileCutsAtTheLastComma)
{
    // Cutting at the last comma keeps the comma of "one,two" in the file name. A comma at the very
    // end gives empty parameters, and one at the start gives an empty file.
    const struct {
        const char* argument;
        const char* file;
        const char* parameters;
    } cases[] = {
        {"C:\\a.txt", "C:\\a.txt", ""},
        {"C:\\a.exe,/x", "C:\\a.exe", "/x"},
        {"C:\\one,two\\a.exe,/x", "C:\\one,two\\a.exe", "/x"},
        {"C:\\a.exe,", "C:\\a.exe", ""},
        {",/x", "", "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const TShellCommand command = SplitExecuteFileArgument(c.argument);
        EXPECT_EQ(command.Program, c.file);
        EXPECT_EQ(command.Parameters, c.parameters);
    }
}

} // namespace
