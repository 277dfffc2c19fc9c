// LibLoad, LibFunc and LibFree: cutting and resolving their arguments, the kinds of the call's arguments and the variables the call fills.
#include "commands/library_commands.h"

#include <string_view>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/dll_arguments.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_libraries.h"

namespace library_commands {

namespace {

constexpr const char* kUnableToLoad = "Unable to load DLL";

// The text before the first comma, and the text after it (none without a comma).
struct TCommaCut {
    // Text up to the comma; the whole text when there is no comma.
    std::string Before;
    std::optional<std::string> After;
};

// An empty After and a missing After are different results: "a," gives Before "a" and After "",
// while "a" gives After nullopt. CutLibFuncArgument needs the difference to tell an empty argument
// list from none.
TCommaCut CutAtFirstComma(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {std::string(text), std::nullopt};
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

// The list with a comma appended, split at every comma.
std::vector<std::string> ListPieces(const std::string& list)
{
    // An empty list gives one empty piece and "a,,b" gives three, so empty pieces keep their place
    // and the numbering of the arguments holds.
    std::vector<std::string> pieces;
    std::string_view rest(list);
    for (;;) {
        const size_t comma = rest.find(',');
        // Without a further comma the count is npos and substr takes all that remains, so the last
        // piece is stored before the return below.
        pieces.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) return pieces;
        rest.remove_prefix(comma + 1);
    }
}

// An unset variable and one that holds an empty text look the same to the caller.
std::string VariableValue(const TRunContext& ctx, const std::string& name)
{
    const TVariableTable* variable = ctx.Vars.Find(name);
    return variable ? variable->VarValue : std::string();
}

// Adds one piece's argument; false when its buffer size is out of bounds (after the box).
bool AddArgument(TRunContext& ctx, const std::string& piece, TDllArguments& arguments)
{
    const TWrittenDllArgument written = ReadDllArgumentPrefixes(piece);
    // The size variable is named after the piece's name before it is resolved: a piece named X
    // looks for X_SIZE, whatever X resolves to.
    const std::string sizeName = written.Name + "_SIZE";
    const std::string sizeValue = VariableValue(ctx, sizeName);
    const std::string value = ctx.Resolve(written.Name);
    const std::optional<int64_t> number = DllNumber(value);
    // A number leaves here before the size is checked, so a bad _SIZE value matters only for a
    // value passed as text. AsText sends even a value such as 12 on to the buffer.
    if (number && !written.AsText) {
        if (written.ByReference) arguments.AddCell(*number);
        else arguments.AddNumber(*number);
        return true;
    }
    const std::optional<size_t> size = DllBufferSize(sizeValue, value.size());
    if (!size) {
        ReportCommandError(ctx, "Invalid DLL buffer size: " + sizeName + "=" + sizeValue + " (0 to " +
                                    IntToStr(kMaxDllBufferSize) + ")");
        return false;
    }
    arguments.AddBuffer(value, *size);
    return true;
}

// Text that reads as a module handle gives a target with that handle and no name; other text gives
// handle 0 and the name. The handle is tried first.
TLibraryTarget LibraryTarget(const std::string& library)
{
    if (const std::optional<uintptr_t> module = ModuleHandleOfText(library)) return {*module, {}};
    return {0, library};
}

} // namespace

TLibFuncParts CutLibFuncArgument(TRunContext& ctx, const std::string& argument)
{
    const TCommaCut libraryCut = CutAtFirstComma(argument);
    TLibFuncParts parts;
    parts.Library = ctx.Resolve(libraryCut.Before);
    // The library is cut off before resolving, so commas in its value do not split it. The
    // remainder is resolved before the cut, so commas from a variable do: if it resolves to
    // "f,r,1", the function is f, the result variable r and the one piece "1". The function name
    // is then resolved once more.
    const TCommaCut functionCut = CutAtFirstComma(libraryCut.After ? ctx.Resolve(*libraryCut.After) : std::string());
    parts.Function = ctx.Resolve(functionCut.Before);
    const TCommaCut resultCut = CutAtFirstComma(functionCut.After.value_or(std::string()));
    parts.ResultName = resultCut.Before;
    // With a comma after the result name there is at least one piece, even an empty one; without
    // it Pieces stays empty and the call has no arguments.
    if (resultCut.After) parts.Pieces = ListPieces(*resultCut.After);
    return parts;
}

std::optional<TDllArguments> BuildDllArguments(TRunContext& ctx, const std::vector<std::string>& pieces)
{
    // The count is checked before a piece is resolved or a buffer made.
    if (pieces.size() > kMaxDllArguments) {
        ReportCommandError(ctx, "Too many DLL function arguments: " + IntToStr(static_cast<int64_t>(pieces.size())) +
                                    " (at most " + IntToStr(static_cast<int64_t>(kMaxDllArguments)) + ")");
        return std::nullopt;
    }
    TDllArguments arguments;
    for (const std::string& piece : pieces)
        if (!AddArgument(ctx, piece, arguments)) return std::nullopt;
    return arguments;
}

void LibLoad(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string library = ctx.Resolve(cut.Piece);
    ScriptLibraries* libraries = ctx.Host.Libraries();
    // An empty name or a host without libraries skips the load and gives 0, so the variable is set
    // in every case.
    const uintptr_t module = libraries && !library.empty() ? libraries->LoadLibraryForScript(library) : 0;
    SetResult(ctx, cut.Rest, ModuleHandleText(module));
}

void LibFunc(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TLibFuncParts parts = CutLibFuncArgument(ctx, argument);
    std::optional<TDllArguments> arguments = BuildDllArguments(ctx, parts.Pieces);
    // The box has already been shown; no call is made and the result variable keeps its old value.
    if (!arguments) return;
    ScriptLibraries* libraries = ctx.Host.Libraries();
    const std::optional<int32_t> result =
        libraries ? libraries->CallFunction(LibraryTarget(parts.Library), parts.Function, *arguments) : std::nullopt;
    // No result means that the call did not take place, so only the result variable is set and the
    // numbered ones stay as they were.
    if (!result) {
        SetResult(ctx, parts.ResultName, kUnableToLoad);
        return;
    }
    SetResult(ctx, parts.ResultName, IntToStr(*result));
    // Read after the call, so that what the function wrote into cells and buffers shows. The names
    // count from 1: result variable R with two arguments fills R_1 and R_2.
    for (size_t index = 0; index < arguments->Count(); ++index)
        SetResult(ctx, parts.ResultName + "_" + IntToStr(static_cast<int64_t>(index + 1)), arguments->Companion(index));
}

void LibFree(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::optional<uintptr_t> module = ModuleHandleOfText(ctx.Resolve(argument));
    ScriptLibraries* libraries = ctx.Host.Libraries();
    // Text that is no handle, handle 0 and a host without libraries all end the command without a
    // message.
    if (module && *module != 0 && libraries) libraries->FreeLibraryForScript(*module);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("LLD", LibLoad);
    dispatcher.Bind("LIB", LibFunc);
    dispatcher.Bind("LFR", LibFree);
}

} // namespace library_commands
