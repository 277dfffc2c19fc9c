// TScriptLibraries: the host's references to the libraries loaded for scripts (the imports folder of each run, LibLoad), the imports folder's ini files, and LibFunc's call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "interpreter/script_libraries.h"
#include "ui/handles.h"

struct TRunContext;

class TScriptLibraries : public ScriptLibraries {
public:
    TScriptLibraries() = default;
    TScriptLibraries(const TScriptLibraries&) = delete;
    TScriptLibraries& operator=(const TScriptLibraries&) = delete;

    // ScriptLibraries. The imports folder is "imports" in the run's program folder.
    void LoadImports(TRunContext& run) override;
    void FreeImports(TRunContext& run) override;
    std::string ReadImportKey(const TImportEntry& entry, const std::string& key) override;
    uintptr_t LoadLibraryForScript(const std::string& library) override;
    bool FreeLibraryForScript(uintptr_t module) override;
    std::optional<int32_t> CallFunction(const TLibraryTarget& target, const std::string& function,
                                        TDllArguments& arguments) override;

    // The stop request: releases every reference held and clears the module of every import entry of
    // the runs going on, so that their later calls find no library and nothing is released twice.
    void ReleaseAll(const std::vector<TRunContext*>& liveRuns);

    // Whether any reference to `module` is held.
    bool Holds(HMODULE module) const;
    bool Empty() const { return loads_.empty(); }

private:
    // One reference taken by one load: for the imports of a run, or for LibLoad (no run).
    struct TLoad {
        TModuleHandle Module;
        const TRunContext* ImportsOf = nullptr;
    };

    std::vector<TLoad> loads_;
};
