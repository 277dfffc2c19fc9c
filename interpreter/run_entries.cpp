// The two run entries (normal and debug) and the Macro> command that runs another script as a nested run.
#include "interpreter/run_entries.h"

#include <utility>

#include "interpreter/file_access.h"
#include "interpreter/let_command.h"
#include "interpreter/runner.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_events.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// Runs nested inside each other (Macro> chains included) stop growing here.
constexpr size_t kMaxNestedRuns = 32;

// A run that no debugger follows gets the host form's cells and watch list where the caller gave none.
void UseHostCellsWhereMissing(TRunArguments& arguments, TInterpreterState& state)
{
    if (!arguments.WatchList) arguments.WatchList = &state.WatchList;
    if (!arguments.ContinueCell) arguments.ContinueCell = &state.DebugStateCell;
    if (!arguments.LineCell) arguments.LineCell = &state.DebugLineCell;
}

// The script part of a Macro> argument as a file: a name without ".scp" is a script in the program's folder.
std::string MacroScriptPath(TRunContext& ctx, std::string_view scriptPart)
{
    std::string path = ctx.Resolve(scriptPart);
    if (path.find(".scp") == std::string::npos) path = ctx.Host.ProgramFolder() + "\\" + path + ".scp";
    return path;
}

} // namespace

std::string RunMacro(InterpreterHost& host, TRunArguments arguments, int32_t debugMode)
{
    int32_t modeCell = debugMode;
    arguments.DebugMode = &modeCell;
    UseHostCellsWhereMissing(arguments, host.State());
    return ExecuteMacro(host, arguments);
}

std::string DebugMacro(InterpreterHost& host, TRunArguments& arguments)
{
    TRunArguments run = arguments;
    int32_t ownModeCell = kDebugOff;
    if (!run.DebugMode) run.DebugMode = &ownModeCell;
    UseHostCellsWhereMissing(run, host.State());
    return ExecuteMacro(host, run);
}

void MacroCommand(TRunContext& ctx, const std::string& argument, int32_t)
{
    const size_t slash = argument.find('/');
    const bool hasParameters = slash != std::string::npos;
    const std::string path = MacroScriptPath(ctx, hasParameters ? Trim(argument.substr(0, slash)) : argument);
    std::string parameters = hasParameters ? ctx.Resolve(std::string_view(argument).substr(slash + 1)) : "0";

    if (!FileExists(path)) {
        ShowScriptError(ctx, Tr("Macro,") + " " + path + ", " + Tr("specified in Macro> command Does Not Exist"));
        return;
    }
    // A chain that calls itself would exhaust the stack: it ends every run at the cap.
    if (ctx.State.ActiveRuns.size() >= kMaxNestedRuns) {
        ShowScriptError(ctx, "Macro nesting too deep: " + path, TMsgDlgType::mtError, TMsgDlgButtons::Ok);
        ctx.Host.StopMacro();
        return;
    }

    TRunArguments child;
    child.Name = path;
    child.ScriptFile = path;
    child.OverwriteLog = ctx.OverwriteLog;
    child.LogLevel = ctx.LogLevel;
    child.EncryptionMode = " ";
    child.LogFile = ctx.LogFile;
    child.Parameters = std::move(parameters);
    child.PartOfParentRun = true;
    std::string result = RunMacro(ctx.Host, std::move(child), kDebugOff);
    SetVariable("MACRO_RESULT", std::move(result), ctx.Vars);
}

void BindCoreCommands(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("LET", Let);
    dispatcher.Bind("MAC", MacroCommand);
    dispatcher.Bind("ONE", OnEvent);
}
