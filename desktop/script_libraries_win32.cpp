// The libraries loaded for scripts: one reference per load, the ini files of the imports folder, and the call through a reference held for its length.
#include "desktop/script_libraries.h"

#include <algorithm>
#include <iterator>

#include "desktop/dll_call.h"
#include "interpreter/dll_arguments.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace {

constexpr const char* kImportsFolder = "\\imports\\";
constexpr std::string_view kIniExtension = ".ini";
constexpr const char* kDllExtension = ".dll";
// Ini texts larger than this are not read further.
constexpr DWORD kLargestIniText = 1024 * 1024;

// The ini files of a folder, by name in order (any attributes; folders are not files).
std::vector<std::string> IniFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const TFindHandle search(::FindFirstFileA((folder + "*.ini").c_str(), &found));
    if (!search) return names;
    do {
        const std::string name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // The pattern also matches longer extensions through short names.
        if (name.size() <= kIniExtension.size() || !SameText(std::string_view(name).substr(name.size() - 4), kIniExtension))
            continue;
        names.push_back(name);
    } while (::FindNextFileA(search.Get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

// A text the system writes into a buffer, grown while the system says it did not fit.
template <typename Reader>
std::string ReadGrowing(Reader reader, DWORD reserve)
{
    for (DWORD size = 256;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD length = reader(buffer.data(), size);
        if (length + reserve < size || size >= kLargestIniText) {
            buffer.resize(std::min(length, size));
            return buffer;
        }
    }
}

std::vector<std::string> SectionNames(const std::string& iniFile)
{
    // The names end with a NUL each, and the list with one more.
    const std::string list = ReadGrowing(
        [&](char* buffer, DWORD size) { return ::GetPrivateProfileSectionNamesA(buffer, size, iniFile.c_str()); }, 2);
    std::vector<std::string> names;
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find('\0', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// A new reference to a module of the process that `module` names; empty when it names none.
TModuleHandle PinModule(uintptr_t module)
{
    HMODULE pinned = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(module), &pinned))
        return {};
    TModuleHandle reference(pinned);
    if (reinterpret_cast<uintptr_t>(pinned) != module) return {};
    return reference;
}

TModuleHandle LoadNamed(const std::string& library)
{
    if (library.empty()) return {};
    return TModuleHandle(::LoadLibraryA(library.c_str()));
}

} // namespace

void TScriptLibraries::LoadImports(TRunContext& run)
{
    const std::string folder = run.Host.ProgramFolder() + kImportsFolder;
    for (const std::string& name : IniFileNames(folder)) {
        const std::string iniFile = folder + name;
        // A reference of the run's own, even when the library is loaded already: its end releases it.
        TModuleHandle module = LoadNamed(folder + name.substr(0, name.size() - kIniExtension.size()) + kDllExtension);
        const auto handle = reinterpret_cast<uintptr_t>(module.Get());
        if (module) loads_.push_back({std::move(module), &run});
        for (std::string& section : SectionNames(iniFile)) run.Imports.push_back({iniFile, handle, std::move(section)});
    }
}

void TScriptLibraries::FreeImports(TRunContext& run)
{
    std::erase_if(loads_, [&](const TLoad& load) { return load.ImportsOf == &run; });
}

std::string TScriptLibraries::ReadImportKey(const TImportEntry& entry, const std::string& key)
{
    return ReadGrowing(
        [&](char* buffer, DWORD size) {
            return ::GetPrivateProfileStringA(entry.Section.c_str(), key.c_str(), "", buffer, size,
                                              entry.IniFile.c_str());
        },
        1);
}

uintptr_t TScriptLibraries::LoadLibraryForScript(const std::string& library)
{
    TModuleHandle module = LoadNamed(library);
    const auto handle = reinterpret_cast<uintptr_t>(module.Get());
    if (module) loads_.push_back({std::move(module), nullptr});
    return handle;
}

bool TScriptLibraries::FreeLibraryForScript(uintptr_t module)
{
    // The latest reference LibLoad took; the imports' references are their runs' own.
    const auto load = std::find_if(loads_.rbegin(), loads_.rend(), [&](const TLoad& held) {
        return !held.ImportsOf && reinterpret_cast<uintptr_t>(held.Module.Get()) == module;
    });
    if (load == loads_.rend()) return false;
    loads_.erase(std::next(load).base());
    return true;
}

std::optional<int32_t> TScriptLibraries::CallFunction(const TLibraryTarget& target, const std::string& function,
                                                      TDllArguments& arguments)
{
    // Held for the call's length, so that nothing the function sets off can unload it while it runs.
    const TModuleHandle module = target.Module != 0 ? PinModule(target.Module) : LoadNamed(target.Name);
    int32_t result = 0;
    const std::vector<uintptr_t> slots = arguments.Slots();
    if (!CallDllFunction(module.Get(), function, true, result, slots)) return std::nullopt;
    return result;
}

void TScriptLibraries::ReleaseAll(const std::vector<TRunContext*>& liveRuns)
{
    for (TRunContext* run : liveRuns)
        for (TImportEntry& entry : run->Imports) entry.Module = 0;
    loads_.clear();
}

bool TScriptLibraries::Holds(HMODULE module) const
{
    return std::any_of(loads_.begin(), loads_.end(), [&](const TLoad& load) { return load.Module.Get() == module; });
}
