// Imported commands: the run start and end through the host's libraries, and the call of a line that names an import entry.
#include "interpreter/script_imports.h"

#include <algorithm>

#include "interpreter/command_dispatch.h"
#include "interpreter/dll_arguments.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_libraries.h"

namespace {

constexpr const char* kLibFuncCode = "LIB";

const TImportEntry* FindImport(const std::vector<TImportEntry>& imports, std::string_view section)
{
    const auto entry = std::find_if(imports.begin(), imports.end(),
                                    [&](const TImportEntry& import) { return import.Section == section; });
    return entry == imports.end() ? nullptr : &*entry;
}

// The number of arguments an entry declares; none when it declares none or more than a call can
// pass (a box says so, as for any bad count a script gives).
std::optional<size_t> DeclaredArgumentCount(TRunContext& ctx, const TImportEntry& entry, const std::string& parms)
{
    const std::optional<int64_t> count = TryStrToInt64(parms);
    if (!count || *count == 0) return std::nullopt;
    if (*count < 0 || *count > static_cast<int64_t>(kMaxDllArguments)) {
        ShowScriptError(ctx, "Invalid number of DLL function arguments: Parms=" + parms + " in section " +
                                 entry.Section + " (at most " + IntToStr(kMaxDllArguments) + ")");
        return std::nullopt;
    }
    return static_cast<size_t>(*count);
}

std::string VariableValue(const TRunContext& ctx, const std::string& name)
{
    const TVariableTable* variable = ctx.Vars.Find(name);
    return variable ? variable->VarValue : std::string();
}

// Every argument declared a buffer whose useful length is the result takes that much of the buffer
// the function filled.
void TakeResultBuffers(TRunContext& ctx, ScriptLibraries& libraries, const TImportEntry& entry, const TImportCall& call)
{
    for (size_t k = 1; k <= call.Pieces.size(); ++k) {
        const std::string key = "Parm" + IntToStr(static_cast<int64_t>(k));
        if (libraries.ReadImportKey(entry, key) != "BUFFER") continue;
        if (libraries.ReadImportKey(entry, key + "_EOL") != "RESULT") continue;
        const int32_t length = StrToIntOrZero(VariableValue(ctx, call.ResultName));
        const std::string buffer = VariableValue(ctx, call.ResultName + "_" + IntToStr(static_cast<int64_t>(k)));
        SetVariable(call.Pieces[k - 1], buffer.substr(0, static_cast<size_t>(std::max(length, 0))), ctx.Vars);
    }
}

} // namespace

std::optional<TImportCall> CutImportLine(std::string_view text, size_t count)
{
    TImportCall call;
    for (size_t piece = 0; piece < count; ++piece) {
        const size_t comma = text.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        call.Pieces.emplace_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    if (text.find(',') != std::string_view::npos) return std::nullopt;
    call.ResultName = std::string(text);
    return call;
}

std::string ImportLibFuncArgument(uintptr_t module, const std::string& function, const TImportCall& call)
{
    std::string argument = ModuleHandleText(module) + "," + function + "," + call.ResultName;
    for (const std::string& piece : call.Pieces) argument += "," + piece;
    return argument;
}

void LoadRunImports(TRunContext& ctx)
{
    if (ScriptLibraries* libraries = ctx.Host.Libraries()) libraries->LoadImports(ctx);
}

void CallRunImport(TRunContext& ctx, const std::string& line)
{
    if (ctx.Imports.empty()) return;
    const size_t arrow = line.find('>');
    if (arrow == std::string::npos) return;
    const TImportEntry* found = FindImport(ctx.Imports, std::string_view(line).substr(0, arrow));
    ScriptLibraries* libraries = ctx.Host.Libraries();
    if (!found || !libraries) return;
    // A copy: what the call does (a stop among it) may change the run's entries.
    const TImportEntry entry = *found;
    const std::string function = libraries->ReadImportKey(entry, "FunctionName");
    if (function.empty()) return;
    const std::optional<size_t> count = DeclaredArgumentCount(ctx, entry, libraries->ReadImportKey(entry, "Parms"));
    if (!count) return;
    const std::optional<TImportCall> call = CutImportLine(std::string_view(line).substr(arrow + 1), *count);
    if (!call) return;
    ctx.Host.Dispatcher().ExecuteCommand(kLibFuncCode, ImportLibFuncArgument(entry.Module, function, *call), ctx);
    TakeResultBuffers(ctx, *libraries, entry, *call);
}

void FreeRunImports(TRunContext& ctx)
{
    if (ScriptLibraries* libraries = ctx.Host.Libraries()) libraries->FreeImports(ctx);
    ctx.Imports.clear();
}
