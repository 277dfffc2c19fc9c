// The libraries loaded for scripts on the real system, with a library of our own in an imports folder: references per run and per LibLoad, the stop request, and the machine-level call.
#include "desktop/script_libraries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/library_commands.h"
#include "desktop/dll_call.h"
#include "interpreter/dll_arguments.h"
#include "interpreter/script_imports.h"
#include "tests/interpreter/fake_host.h"
#include "ui/module_path.h"

namespace {

using Slots = std::vector<uintptr_t>;

// The macro must expand to a string literal, because it is joined with its neighbours at compile
// time; the folder it names is relative to the program's own folder.
std::string StandinPath() { return ProgramFolderPath() + "\\" KOLVEX_DLL_STANDIN_FOLDER "\\kvxcalls.dll"; }

uintptr_t HandleOf(HMODULE module) { return reinterpret_cast<uintptr_t>(module); }

// Both runs are built on this host, so a script call made through a run and a direct call through
// the fixture's reference act on the same object and the same references.
class LibrariesHost : public FakeHost {
public:
    ScriptLibraries* Libraries() override { return &libraries; }
    TScriptLibraries libraries;
};

class ScriptLibrariesTest : public ::testing::Test {
protected:
    ScriptLibrariesTest()
    {
        std::filesystem::create_directory(folder.File("imports"));
        std::filesystem::copy_file(StandinPath(), dllPath);
        // The ini shares its base name with calls.dll, which ties the sections to that library.
        // Count has no Parms key on purpose: reading it must give an empty string.
        folder.Write("imports\\calls.ini", "[Sum]\r\nFunctionName=AddNumbers\r\nParms=2\r\n[Count]\r\n"
                                           "FunctionName=CountCalls\r\n");
        host.programFolder = folder.Path();
        library_commands::Bind(host.dispatcher);
        SetRunStartSwitches(run1.Vars);
        SetRunStartSwitches(run2.Vars);
    }

    // GetModuleHandleA adds no reference, so looking does not change what is measured. It gives
    // null as soon as the last reference is gone.
    HMODULE Loaded() const { return ::GetModuleHandleA(dllPath.c_str()); }
    std::vector<uintptr_t> ModulesOf(const TRunContext& run) const
    {
        std::vector<uintptr_t> modules;
        for (const TImportEntry& entry : run.Imports) modules.push_back(entry.Module);
        return modules;
    }
    // The marker tells a variable that was never set from one that holds an empty string.
    std::string Value(const TRunContext& run, const std::string& name) const
    {
        const TVariableTable* variable = run.Vars.Find(name);
        return variable ? variable->VarValue : "(unset)";
    }

    // The order of declaration matters: dllPath is built from folder, libraries is bound to a
    // member of host, and the runs take host and their arguments.
    ScratchFolder folder;
    const std::string dllPath = folder.File("imports\\calls.dll");
    LibrariesHost host;
    TScriptLibraries& libraries = host.libraries;
    TRunArguments arguments1, arguments2;
    TRunContext run1{host, arguments1};
    TRunContext run2{host, arguments2};
};

TEST_F(ScriptLibrariesTest, EverySectionBecomesAnEntryAndAnIniWithoutItsLibraryGivesHandleZero)
{
    folder.Write("imports\\orphan.ini", "[Lonely]\r\nFunctionName=Nothing\r\n");
    libraries.LoadImports(run1);
    ASSERT_NE(Loaded(), nullptr);
    const uintptr_t module = HandleOf(Loaded());
    std::vector<std::string> sections;
    for (const TImportEntry& entry : run1.Imports) sections.push_back(entry.Section);
    EXPECT_EQ(sections, (std::vector<std::string>{"Sum", "Count", "Lonely"}));
    // Both sections of calls.ini carry the same handle; orphan.ini has no orphan.dll beside it, so
    // its entry is kept with 0.
    EXPECT_EQ(ModulesOf(run1), (std::vector<uintptr_t>{module, module, 0}));
    EXPECT_EQ(libraries.ReadImportKey(run1.Imports[0], "FunctionName"), "AddNumbers");
    EXPECT_EQ(libraries.ReadImportKey(run1.Imports[1], "Parms"), "");
    libraries.FreeImports(run1);
    EXPECT_EQ(Loaded(), nullptr);
}

TEST_F(ScriptLibrariesTest, EachRunHoldsAReferenceOfItsOwnAndItsEndReleasesOnlyThatOne)
{
    libraries.LoadImports(run1);
    libraries.LoadImports(run2);
    libraries.FreeImports(run1);
    ASSERT_NE(Loaded(), nullptr);
    // Sum names the ini section, which leads to AddNumbers; 2 and 3 are its two parameters and r
    // is the variable that receives 5.
    CallRunImport(run2, "Sum>2,3,r");
    EXPECT_EQ(Value(run2, "r"), "5");
    libraries.FreeImports(run2);
    EXPECT_EQ(Loaded(), nullptr);
}

TEST_F(ScriptLibrariesTest, AStopReleasesEveryReferenceOnceAndLeavesTheLiveRunsWithoutTheLibrary)
{
    // A reference of the test's own, which no release for scripts may take.
    const TModuleHandle own(::LoadLibraryA(dllPath.c_str()));
    libraries.LoadImports(run1);
    libraries.LoadImports(run2);
    ASSERT_EQ(libraries.LoadLibraryForScript(dllPath), HandleOf(own.Get()));
    // The stop works on the runs it is handed: their entries stay in the list, but the handles
    // become 0.
    host.state.ActiveRuns = {&run1, &run2};
    libraries.ReleaseAll(host.state.ActiveRuns);
    EXPECT_TRUE(libraries.Empty());
    EXPECT_EQ(ModulesOf(run1), (std::vector<uintptr_t>{0, 0}));
    EXPECT_EQ(ModulesOf(run2), (std::vector<uintptr_t>{0, 0}));
    // The runs' ends release nothing more.
    libraries.FreeImports(run2);
    libraries.FreeImports(run1);
    // The test's own reference is the only one left here, so a single release too many would
    // unload the library and make this null.
    EXPECT_EQ(Loaded(), own.Get());
    // The entry is put in by hand with handle 0, as a stop leaves it. The library is still in the
    // process through the test's own reference, yet the call must not pick it up and reports the
    // error in the result variable.
    run1.Imports = {{folder.File("imports\\calls.ini"), 0, "Sum"}};
    CallRunImport(run1, "Sum>2,3,r");
    EXPECT_EQ(Value(run1, "r"), "Unable to load DLL");
}

TEST_F(ScriptLibrariesTest, LibFreeReleasesOnlyReferencesThatLibLoadTook)
{
    libraries.LoadImports(run1);
    const uintptr_t module = libraries.LoadLibraryForScript(dllPath);
    ASSERT_EQ(module, HandleOf(Loaded()));
    EXPECT_TRUE(libraries.FreeLibraryForScript(module));
    // What is left is the run's imports' own reference.
    EXPECT_FALSE(libraries.FreeLibraryForScript(module));
    // kernel32 is a real loaded module, but LibLoad took no reference to it, so it is refused just
    // like the made-up number.
    EXPECT_FALSE(libraries.FreeLibraryForScript(HandleOf(::GetModuleHandleA("kernel32.dll"))));
    EXPECT_FALSE(libraries.FreeLibraryForScript(12345));
    EXPECT_TRUE(libraries.Holds(Loaded()));
    CallRunImport(run1, "Sum>2,3,r");
    EXPECT_EQ(Value(run1, "r"), "5");
    libraries.FreeImports(run1);
    EXPECT_EQ(Loaded(), nullptr);
}

TEST_F(ScriptLibrariesTest, ACallFindsItsFunctionOnlyInAModuleOfTheProcess)
{
    const TModuleHandle own(::LoadLibraryA(dllPath.c_str()));
    const uintptr_t module = HandleOf(own.Get());
    // A target is a handle, or a path when the handle is 0. An empty result means no call was
    // made. The address 16 bytes into the module belongs to its image but is not its handle, so it
    // fails like 12345.
    const struct {
        const char* name;
        TLibraryTarget target;
        const char* function;
        std::optional<int32_t> result;
    } cases[] = {
        {"by handle", {module, {}}, "AddNumbers", 5},
        {"by path", {0, dllPath}, "AddNumbers", 5},
        {"not exported", {module, {}}, "NoSuchFunction", std::nullopt},
        {"no such library", {0, folder.File("missing.dll")}, "AddNumbers", std::nullopt},
        {"made-up handle", {12345, {}}, "AddNumbers", std::nullopt},
        {"inside a module", {module + 16, {}}, "AddNumbers", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDllArguments arguments;
        arguments.AddNumber(2);
        arguments.AddNumber(3);
        EXPECT_EQ(libraries.CallFunction(c.target, c.function, arguments), c.result);
    }
    // Neither the calls by handle nor those by path leave a reference held for scripts.
    EXPECT_TRUE(libraries.Empty());
}

TEST_F(ScriptLibrariesTest, ALibraryGivenByNameIsLoadedForTheOneCall)
{
    for (int call = 0; call < 2; ++call) {
        TDllArguments none;
        // The count is 1 both times because the library is unloaded in between and its counter
        // starts anew; had it stayed loaded, the second call would give 2.
        EXPECT_EQ(libraries.CallFunction({0, dllPath}, "CountCalls", none), 1);
        EXPECT_EQ(Loaded(), nullptr);
    }
}

TEST(DllCallTest, EverySlotReachesItsParameterWhateverTheCountOrConvention)
{
    const TModuleHandle module(::LoadLibraryA(StandinPath().c_str()));
    ASSERT_TRUE(module);
    Slots sixteen;
    for (uintptr_t n = 1; n <= kMaxDllArguments; ++n) sixteen.push_back(n);
    // Weighted16 gives 1*1 + 2*2 + ... + 16*16 = 1496; two slots swapped would give less, so the
    // order is checked as well as the count. The -7 is passed as a full-width slot and 2 + -7
    // comes back as -5. With five slots for SumThree the last two are ignored: 1 + 2 + 3 = 6.
    const struct {
        const char* function;
        Slots slots;
        int32_t result;
    } cases[] = {
        {"AddNumbers", {2, static_cast<uintptr_t>(-7)}, -5},
        {"SumCdecl", {1, 2, 3}, 6},
        // The slots after the arguments are 0 (64-bit program).
        {"SumThree", {1}, 1},
        {"SumThree", {}, 0},
        {"SumThree", {1, 2, 3, 4, 5}, 6},
        {"Weighted16", sixteen, 1496},
        {"TopBit", {static_cast<uintptr_t>(-1)}, 1},
        {"TopBit", {0x7FFFFFFF}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        int32_t result = 0;
        EXPECT_TRUE(CallDllFunction(module.Get(), c.function, true, result, c.slots));
        EXPECT_EQ(result, c.result);
    }
    // Starting from -1 shows that the result is written: with the flag false the call still
    // succeeds, but gives 0 instead of the sum 5.
    int32_t result = -1;
    EXPECT_TRUE(CallDllFunction(module.Get(), "AddNumbers", false, result, Slots{2, 3}));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(CallDllFunction(nullptr, "AddNumbers", true, result, Slots{2, 3}));
    EXPECT_FALSE(CallDllFunction(module.Get(), "NoSuchFunction", true, result, Slots{}));
    // Seventeen slots are one more than kMaxDllArguments. That is answered with an exception,
    // whereas a null module or an unknown function just returns false.
    sixteen.push_back(17);
    EXPECT_THROW(CallDllFunction(module.Get(), "Weighted16", true, result, sixteen), std::logic_error);
}

} // namespace
