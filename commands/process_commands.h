// The process command family: Run Program and ExecuteFile, and the rules behind their settings and results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CommandDispatcher;
struct TRunContext;

namespace process_commands {

// Run Program>command line (resolved as a whole): starts it in the window mode of RP_WINDOWMODE;
// RP_WAIT "1" waits until it ends, "2" until it is ready for input, anything else not at all.
// RP_RESULT gets the exit code (259 for a program still running), -1 for a failed start, or
// without a wait the start's code (above 31 on success). A failed start shows "Error Executing
// line (result)" (a warning with OK and Abort, unless IGNOREERRORS) and stops the run, unless
// RP_DISPLAYERROR is "0". RP_ADMIN "1" starts it elevated through the shell instead, waiting only
// with RP_WAIT "1", and gives neither RP_RESULT nor an error.
void RunProgram(TRunContext& ctx, const std::string& argument, int32_t extra);
// ExecuteFile>file[,parameters] (the argument comes resolved; cut at its last comma): the shell opens
// the file with its default verb in a normal window, without waiting; nothing is reported.
void ExecuteFile(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds RUN and EXE.
void Bind(CommandDispatcher& dispatcher);

// ---- The rules behind the commands ----

// Run Program's command line is held in a buffer of this many characters; a longer one is refused.
inline constexpr size_t kRunCommandLineLimit = 1024;

// The window a started program first shows.
enum class TWindowMode { Hidden, Normal, Minimized, Maximized };
// RP_WINDOWMODE: 0 hidden, 1 normal, 2 minimized, 3 maximized; any other number, text that is no
// number and "not set" are normal.
TWindowMode WindowModeFromSetting(std::string_view text);

enum class TRunWait { None, UntilEnd, UntilReady };
// RP_WAIT: "1" until the program ends, "2" until it is ready for input, anything else no wait.
TRunWait RunWaitFromSetting(std::string_view text);

// Whether a start failed: with a wait only a start that never happened (-1) is a failure, as a program
// may end early with any exit code; without one the simple start's codes below 32 are.
bool StartFailed(TRunWait wait, int32_t result);

// The message of a failed start (the box puts "Line: n " before it).
std::string StartErrorMessage(std::string_view commandLine, int32_t result);

// A program and its parameters for the shell.
struct TShellCommand {
    std::string Program;
    std::string Parameters;
};

// The elevated start's cut of a command line: one beginning with a double quote is cut after the
// next double quote (the quotes stay with the program); otherwise a line that is no existing file is
// cut at its first blank; otherwise (and without a blank) the whole line is the program.
TShellCommand SplitElevatedCommandLine(std::string_view commandLine,
                                       const std::function<bool(const std::string&)>& fileExists);

// ExecuteFile's argument cut at its last comma into the file and its parameters; without a comma the
// whole text is the file.
TShellCommand SplitExecuteFileArgument(std::string_view argument);

} // namespace process_commands
