// EditIniFile and ReadIniFile through the system's profile-string functions, on full paths.
#include "commands/ini_file_commands.h"

#include <stdexcept>
#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/run_context.h"

namespace ini_file_commands {

namespace {

// The longest value ReadIniFile gives back, in characters.
constexpr DWORD kMaxValueLength = 2047;

// A value the system refused to write.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TIniArguments {
    std::string File;
    std::string Section;
    std::string Key;
    std::string Last;  // the value (resolved) or the result variable (as written)
};

// File, section and key resolved; the rest after the third comma resolved only when `resolveLast`.
TIniArguments CutIniArguments(TRunContext& ctx, const std::string& argument, bool resolveLast)
{
    std::vector<std::string> pieces = SplitArguments(argument, 4);
    return {ctx.Resolve(pieces[0]), ctx.Resolve(pieces[1]), ctx.Resolve(pieces[2]),
            resolveLast ? ctx.Resolve(pieces[3]) : std::move(pieces[3])};
}

// The two checks both commands make; true when the command may go on.
bool IniArgumentsUsable(TRunContext& ctx, const TIniArguments& arguments, const std::string& command)
{
    if (arguments.File.empty() || arguments.Section.empty() || arguments.Key.empty()) {
        ReportCommandError(ctx, "Error in " + command + " command.");
        return false;
    }
    if (!FileExists(arguments.File)) {
        ReportCommandError(ctx, "Ini file in " + command + " does not exist.");
        return false;
    }
    return true;
}

// The profile functions look for a name without a folder in the Windows folder; the file whose
// existence was checked is the one relative to the current folder.
std::string IniFilePath(const TIniArguments& arguments) { return FullPathName(arguments.File); }

} // namespace

void EditIniFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TIniArguments arguments = CutIniArguments(ctx, argument, true);
    if (!IniArgumentsUsable(ctx, arguments, "EditIniFile")) return;
    const std::string path = IniFilePath(arguments);
    if (!::WritePrivateProfileStringA(arguments.Section.c_str(), arguments.Key.c_str(), arguments.Last.c_str(),
                                      path.c_str()))
        throw EIniFileException("Unable to write to " + path);
}

void ReadIniFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TIniArguments arguments = CutIniArguments(ctx, argument, false);
    if (!IniArgumentsUsable(ctx, arguments, "ReadIniFile")) return;
    const std::string path = IniFilePath(arguments);
    std::string value(kMaxValueLength + 1, '\0');
    const DWORD length = ::GetPrivateProfileStringA(arguments.Section.c_str(), arguments.Key.c_str(), "",
                                                    value.data(), kMaxValueLength + 1, path.c_str());
    value.resize(length);
    SetResult(ctx, arguments.Last, std::move(value));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("EDI", EditIniFile);
    dispatcher.Bind("REA", ReadIniFile);
}

} // namespace ini_file_commands
