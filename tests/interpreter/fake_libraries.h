// Libraries for runs in tests: one library of functions written in the test (they act on the slots as a real function would), ini keys from a table, and a record of loads, releases and calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/dll_arguments.h"
#include "interpreter/run_context.h"
#include "interpreter/script_libraries.h"
#include "tests/interpreter/fake_host.h"

class FakeLibraries : public ScriptLibraries {
public:
    using Function = std::function<int32_t(const std::vector<uintptr_t>& slots)>;
    // The one library there is, by name or handle (wider than 32 bits, as handles are in 64-bit programs).
    static constexpr const char* kLibraryName = "fake.dll";
    static constexpr uintptr_t kModule = static_cast<uintptr_t>(0x1A0000000ull);
    static constexpr const char* kIniFile = "C:\\Program\\imports\\fake.ini";

    std::map<std::string, Function> functions;
    // The sections LoadImports gives the run, and their keys.
    std::vector<std::string> sections;
    std::map<std::pair<std::string, std::string>, std::string> keys;
    // What happened, in order: "load imports", "free imports", "LibLoad name", "LibFree handle", "call function/slots".
    std::vector<std::string> log;

    void LoadImports(TRunContext& run) override
    {
        log.push_back("load imports");
        for (const std::string& section : sections) run.Imports.push_back({kIniFile, kModule, section});
    }
    void FreeImports(TRunContext&) override { log.push_back("free imports"); }
    std::string ReadImportKey(const TImportEntry& entry, const std::string& key) override
    {
        const auto found = keys.find({entry.Section, key});
        return found == keys.end() ? std::string() : found->second;
    }
    uintptr_t LoadLibraryForScript(const std::string& library) override
    {
        log.push_back("LibLoad " + library);
        return library == kLibraryName ? kModule : 0;
    }
    bool FreeLibraryForScript(uintptr_t module) override
    {
        log.push_back("LibFree " + ModuleHandleText(module));
        return module == kModule;
    }
    std::optional<int32_t> CallFunction(const TLibraryTarget& target, const std::string& function,
                                        TDllArguments& arguments) override
    {
        if (target.Module != kModule && (target.Module != 0 || target.Name != kLibraryName)) return std::nullopt;
        const auto found = functions.find(function);
        if (found == functions.end()) return std::nullopt;
        const std::vector<uintptr_t> slots = arguments.Slots();
        log.push_back("call " + function + "/" + std::to_string(slots.size()));
        return found->second(slots);
    }
};

// A fake host that hands out fake libraries.
class LibraryHost : public FakeHost {
public:
    ScriptLibraries* Libraries() override { return &libraries; }
    FakeLibraries libraries;
};

// Slots read as a real function of 32-bit parameters reads them.
inline int32_t SlotNumber(uintptr_t slot) { return static_cast<int32_t>(static_cast<uint32_t>(slot)); }
template <typename T>
T* SlotPointer(uintptr_t slot)
{
    return reinterpret_cast<T*>(slot);
}
