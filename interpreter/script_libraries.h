// What a run needs of the libraries the host loads for scripts: the imports folder at run start and end, the declarations of imported commands, LibLoad's references and the call itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/number_text.h"

class TDllArguments;
struct TRunContext;

// One section of an ini file of the imports folder: a command of the run.
struct TImportEntry {
    std::string IniFile;    // the ini file's full path
    uintptr_t Module = 0;   // the library beside it; 0 when it did not load or a stop released it
    std::string Section;    // the command word, letter case as written
};

// Where a function is looked up: a module handle, or (handle 0) a library name.
struct TLibraryTarget {
    uintptr_t Module = 0;
    std::string Name;
};

// Module handles as scripts write them: decimal, wide enough for every address.
inline std::string ModuleHandleText(uintptr_t module) { return IntToStr(static_cast<int64_t>(module)); }
inline std::optional<uintptr_t> ModuleHandleOfText(std::string_view text)
{
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number) return std::nullopt;
    return static_cast<uintptr_t>(*number);
}

// The libraries loaded for scripts, held by the host for every run of the process. Each load takes
// a reference of its own and is released exactly once: by FreeImports, LibFree or a stop request.
class ScriptLibraries {
public:
    // Run start: loads the library beside every ini file of the imports folder for `run` and adds
    // every section of the ini file to the run's import entries.
    virtual void LoadImports(TRunContext& run) = 0;
    // Run end: releases what LoadImports loaded for `run` (nothing a stop already released).
    virtual void FreeImports(TRunContext& run) = 0;
    // A key of an import entry's section in its ini file; empty when there is none.
    virtual std::string ReadImportKey(const TImportEntry& entry, const std::string& key) = 0;

    // LibLoad: a new reference to `library` that lives until LibFree or a stop; 0 when it cannot be loaded.
    virtual uintptr_t LoadLibraryForScript(const std::string& library) = 0;
    // LibFree: releases one reference that LibLoad took of `module`; false (and nothing released)
    // when LibLoad holds none, so a handle a script made up or got elsewhere frees nothing.
    virtual bool FreeLibraryForScript(uintptr_t module) = 0;

    // Calls `function` of the target with the arguments' slots; none when the library or the function
    // cannot be found (the function's 32-bit result otherwise). A library given by name is loaded for
    // the call alone; a module handle must name a module of the process.
    virtual std::optional<int32_t> CallFunction(const TLibraryTarget& target, const std::string& function,
                                                TDllArguments& arguments) = 0;

protected:
    ~ScriptLibraries() = default;
};
