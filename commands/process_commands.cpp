// The rules of the process commands: the window mode and wait settings, the failure rule, the error text and the cuts of a command line.
#include "commands/process_commands.h"

#include <optional>

#include "commands/command_pattern.h"
#include "desktop/process_codes.h"
#include "interpreter/number_text.h"

namespace process_commands {

TWindowMode WindowModeFromSetting(std::string_view text)
{
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number) return TWindowMode::Normal;
    // The number 1 needs no case of its own: it falls to the default with every number that has no
    // mode.
    switch (*number) {
    case 0: return TWindowMode::Hidden;
    case 2: return TWindowMode::Minimized;
    case 3: return TWindowMode::Maximized;
    default: return TWindowMode::Normal;
    }
}

TRunWait RunWaitFromSetting(std::string_view text)
{
    // The text is compared as it stands and not read as a number, so "01" means no wait.
    if (text == "1") return TRunWait::UntilEnd;
    if (text == "2") return TRunWait::UntilReady;
    return TRunWait::None;
}

bool StartFailed(TRunWait wait, int32_t result)
{
    // The same result can mean different things: 2 is a failed start here, but after a wait it is
    // just the program's exit code.
    if (wait == TRunWait::None) return result < kFirstStartSuccess;
    return result == kStartFailed;
}

std::string StartErrorMessage(std::string_view commandLine, int32_t result)
{
    return "Error Executing " + std::string(commandLine) + " (" + IntToStr(result) + ")";
}

TShellCommand SplitElevatedCommandLine(std::string_view commandLine,
                                       const std::function<bool(const std::string&)>& fileExists)
{
    const std::string line(commandLine);
    if (line.starts_with('"')) {
        const size_t closing = line.find('"', 1);
        if (closing == std::string::npos) return {line, {}};
        // The blank after the closing quote stays with the parameters: "a b.exe" /x gives " /x",
        // whereas the cut at a blank below drops that blank.
        return {line.substr(0, closing + 1), line.substr(closing + 1)};
    }
    const size_t blank = line.find(' ');
    // The file is looked up only when the line has a blank. An existing C:\My App.exe stays whole;
    // if it does not exist, the line becomes C:\My and App.exe.
    if (blank == std::string::npos || fileExists(line)) return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

TShellCommand SplitExecuteFileArgument(std::string_view argument)
{
    if (argument.find(',') == std::string_view::npos) return {std::string(argument), {}};
    TArgumentCut cut = CutAtLastComma(argument);
    // Commas before the last one stay in the file name: a,b,c gives the file a,b and the
    // parameters c.
    return {std::move(cut.Piece), std::move(cut.Rest)};
}

} // namespace process_commands
