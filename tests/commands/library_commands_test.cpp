// LibLoad, LibFunc, LibFree and the imported commands over fake libraries whose functions act on the slots as real ones would.
#include "commands/library_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/run_entries.h"
#include "interpreter/script_imports.h"
#include "tests/interpreter/fake_libraries.h"

namespace {

using Texts = std::vector<std::string>;
using Assignments = std::vector<std::pair<std::string, std::string>>;

// What the result variable must hold when the library or the function cannot be reached. A call
// refused for its counts or sizes leaves that variable alone instead.
const std::string kUnable = "Unable to load DLL";

// Most functions read their slots through at(), which throws on a missing slot, so a call that
// passes too few arguments shows up as an exception and not as a stray read.
void AddFunctions(FakeLibraries& libraries)
{
    auto& f = libraries.functions;
    // Wraps at 32 bits, as the machine's addition does.
    f["AddNumbers"] = [](const auto& s) {
        return static_cast<int32_t>(static_cast<uint32_t>(s.at(0)) + static_cast<uint32_t>(s.at(1)));
    };
    // The shift is done unsigned so that a set top bit gives 1; a signed shift of a negative
    // number would give -1.
    f["TopBit"] = [](const auto& s) { return static_cast<int32_t>(static_cast<uint32_t>(s.at(0)) >> 31); };
    // Changes the number behind the pointer and returns the new value, so REF:41 must give 42 both
    // as the result and in the companion r_1.
    f["Increment"] = [](const auto& s) { return ++*SlotPointer<int32_t>(s.at(0)); };
    f["TextLength"] = [](const auto& s) { return static_cast<int32_t>(std::strlen(SlotPointer<const char>(s.at(0)))); };
    f["Greet"] = [](const auto& s) {
        const int32_t size = SlotNumber(s.at(2));
        const int length = std::snprintf(SlotPointer<char>(s.at(1)), static_cast<size_t>(size), "Hello, %s",
                                         SlotPointer<const char>(s.at(0)));
        // snprintf returns the length the whole text would need, even when it cut the text. With
        // size 5 it writes "Hell" and this returns 4, the number of characters really there.
        return length < size ? length : size - 1;
    };
    // Writes no terminating zero, so the caller cannot find the end of the text by looking for
    // one.
    f["FillBuffer"] = [](const auto& s) {
        std::memset(SlotPointer<char>(s.at(0)), 'x', static_cast<size_t>(SlotNumber(s.at(1))));
        return SlotNumber(s.at(1));
    };
    f["CountSlots"] = [](const auto& s) { return static_cast<int32_t>(s.size()); };
}

// Drives the commands through the dispatcher with one context per test. Variables, boxes and log
// entries therefore pile up over the cases of a table unless a test clears them.
class LibraryCommandsTest : public ::testing::Test {
protected:
    LibraryCommandsTest()
    {
        library_commands::Bind(host.dispatcher);
        AddFunctions(host.libraries);
        SetRunStartSwitches(ctx.Vars);
        ctx.Vars.NameLineNumberEntry();
        // The boxes expected below begin with "Line: 4" because of this number.
        ctx.Vars.SetLineNumber(4);
    }

    // The code is the dispatcher's key: LIB for LibFunc, LLD for LibLoad and LFR for LibFree. The
    // argument is what follows the command's name on a script line.
    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }
    void Set(const Assignments& assignments)
    {
        for (const auto& [name, value] : assignments) SetVariable(name, value, ctx.Vars);
    }
    // A variable holding the text "(unset)" looks the same as a missing one; the table of imported
    // commands uses this to reset its result.
    std::string Value(const std::string& name) const
    {
        const TVariableTable* variable = ctx.Vars.Find(name);
        return variable ? variable->VarValue : "(unset)";
    }
    Texts BoxTexts() const
    {
        Texts texts;
        for (const RecordedBox& box : host.boxes) texts.push_back(box.Text);
        return texts;
    }
    // An entry such as "call AddNumbers/2" gives the function's name and the number of slots it
    // got.
    Texts Calls() const
    {
        Texts calls;
        for (const std::string& entry : host.libraries.log)
            if (entry.starts_with("call ")) calls.push_back(entry);
        return calls;
    }

    // host and args stand before ctx because members are initialised in the order of their
    // declaration and ctx is built from both.
    LibraryHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
};

TEST_F(LibraryCommandsTest, LibFuncPassesEachKindOfArgumentAndFillsTheCompanions)
{
    // The edge of 32 bits decides between number and text: 4294967295 still fits unsigned and
    // comes back as -1, while 4294967296 is passed as a text of 10 characters. 2147483647 + 1
    // wraps to -2147483648.
    const struct {
        const char* name;
        Assignments variables;
        std::string argument;
        std::string result;
        Texts companions;
    } cases[] = {
        {"numbers", {}, "fake.dll,AddNumbers,r,2,3", "5", {"2", "3"}},
        {"negative numbers", {}, "fake.dll,AddNumbers,r,-7,3", "-4", {"-7", "3"}},
        {"numbers from variables", {{"A", "40"}, {"B", "2"}}, "fake.dll,AddNumbers,r,A,%B%", "42", {"40", "2"}},
        {"result wraps to 32 bits", {}, "fake.dll,AddNumbers,r,2147483647,1", "-2147483648", {"2147483647", "1"}},
        {"unsigned form", {}, "fake.dll,TopBit,r,4294967295", "1", {"-1"}},
        {"signed form", {}, "fake.dll,TopBit,r,-1", "1", {"-1"}},
        {"reference changed", {}, "fake.dll,Increment,r,REF:41", "42", {"42"}},
        {"reference prefix in any case", {{"N", "9"}}, "fake.dll,Increment,r,ref:N", "10", {"10"}},
        {"a fraction is text", {}, "fake.dll,TextLength,r,12.7", "4", {}},
        {"a hexadecimal form is text", {}, "fake.dll,TextLength,r,$1F", "3", {}},
        {"words are text", {}, "fake.dll,TextLength,r,hello world", "11", {}},
        {"STR: makes a number text", {}, "fake.dll,TextLength,r,STR:123", "3", {}},
        {"REF: of a text is text", {}, "fake.dll,TextLength,r,REF:abc", "3", {}},
        {"beyond 32 bits is text", {}, "fake.dll,TextLength,r,4294967296", "10", {}},
        {"no argument list", {}, "fake.dll,CountSlots,r", "0", {}},
        {"an empty list is one empty text", {}, "fake.dll,CountSlots,r,", "1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.variables);
        Run("LIB", c.argument);
        EXPECT_EQ(Value("r"), c.result);
        // Companions count from 1, so companions[0] is checked against r_1. A case that lists none
        // leaves them unchecked.
        for (size_t n = 0; n < c.companions.size(); ++n)
            EXPECT_EQ(Value("r_" + std::to_string(n + 1)), c.companions[n]) << n + 1;
    }
    // The boxes are not cleared between cases, so this covers the whole table.
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LibraryCommandsTest, ATextBufferHasTheSizeOfItsSizeVariableAndRoomForTheText)
{
    // The case without a size must come first, since buf_SIZE stays set once a later case has
    // assigned it. Without a size, or with 0, the buffer has 3 + 252 = 255 bytes. Size 2 is too
    // small for "abcdef", so the buffer grows to 7, the text and its zero.
    const struct {
        const char* name;
        Assignments variables;
        std::string expected;
    } cases[] = {
        {"no size variable", {{"buf", "abc"}}, "abc" + std::string(252, '\0')},
        {"size 0", {{"buf", "abc"}, {"buf_SIZE", "0"}}, "abc" + std::string(252, '\0')},
        {"size 6", {{"buf", "abc"}, {"buf_SIZE", "6"}}, std::string("abc\0\0\0", 6)},
        {"size below the text", {{"buf", "abcdef"}, {"buf_SIZE", "2"}}, std::string("abcdef\0", 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.variables);
        Run("LIB", "fake.dll,TextLength,r,buf");
        EXPECT_EQ(Value("r_1"), c.expected);
    }
}

TEST_F(LibraryCommandsTest, ABufferFilledWholeComesBackWholeAndAWritePastItStaysInItsSlack)
{
    // buf itself is not set; its size variable is enough to give the argument a buffer of 10
    // bytes.
    Set({{"buf_SIZE", "10"}});
    // All ten bytes are filled with no zero after them, so the length of r_1 has to come from the
    // buffer's size.
    Run("LIB", "fake.dll,FillBuffer,r,buf,10");
    EXPECT_EQ(Value("r_1"), "xxxxxxxxxx");
    // Writes past the declared size but ends exactly where the slack ends. The companion must
    // still have ten characters.
    Run("LIB", "fake.dll,FillBuffer,r,buf," + std::to_string(10 + kDllBufferSlack));
    EXPECT_EQ(Value("r_1"), "xxxxxxxxxx");
}

TEST_F(LibraryCommandsTest, CountsAndSizesOutOfBoundsGiveABoxAndNoCall)
{
    const std::string seventeen = "fake.dll,CountSlots,r,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
    // The case with IGNOREERRORS has to stay last, because the switch remains set and would
    // silence the boxes of cases after it.
    const struct {
        const char* name;
        Assignments variables;
        std::string argument;
        Texts boxes;
    } cases[] = {
        {"17 arguments", {}, seventeen, {"Line: 4 Too many DLL function arguments: 17 (at most 16)"}},
        {"negative size", {{"buf_SIZE", "-1"}}, "fake.dll,TextLength,r,buf",
         {"Line: 4 Invalid DLL buffer size: buf_SIZE=-1 (0 to 16777216)"}},
        {"huge size", {{"buf_SIZE", "99999999999"}}, "fake.dll,TextLength,r,buf",
         {"Line: 4 Invalid DLL buffer size: buf_SIZE=99999999999 (0 to 16777216)"}},
        {"ignored errors", {{"IGNOREERRORS", "1"}, {"buf_SIZE", "-1"}}, "fake.dll,TextLength,r,buf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        Set(c.variables);
        Run("LIB", c.argument);
        EXPECT_EQ(BoxTexts(), c.boxes);
        // A refused call does not touch the result variable, not even with the text for a library
        // that is missing.
        EXPECT_EQ(Value("r"), "(unset)");
    }
    EXPECT_EQ(Calls(), Texts{});
    // Sixteen are what a call passes, in their order.
    host.libraries.functions["Weighted16"] = [](const auto& s) {
        // Weighting each slot by its position makes the order count: 1*1 + 2*2 + ... + 16*16 =
        // 1496, while swapping the first two arguments would give 1495.
        int32_t sum = 0;
        for (size_t n = 0; n < s.size(); ++n) sum += static_cast<int32_t>(n + 1) * SlotNumber(s[n]);
        return sum;
    };
    Run("LIB", "fake.dll,Weighted16,r,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    EXPECT_EQ(Value("r"), "1496");
}

TEST_F(LibraryCommandsTest, NoLibraryOrNoFunctionLeavesUnableToLoadDLL)
{
    // A well-formed handle that differs from the fake module's, so it must be refused by value and
    // not by its form.
    const std::string otherHandle = ModuleHandleText(FakeLibraries::kModule + 4096);
    const std::string arguments[] = {
        "fake.dll,NoSuchFunction,r,1", "missing.dll,AddNumbers,r,1,2", "0,AddNumbers,r,1,2",
        ",AddNumbers,r,1,2",           otherHandle + ",AddNumbers,r,1,2",
    };
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        // Starting from another text shows that the command really overwrites the result.
        SetVariable("r", "before", ctx.Vars);
        Run("LIB", argument);
        EXPECT_EQ(Value("r"), kUnable);
        EXPECT_EQ(Value("r_1"), "(unset)");
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LibraryCommandsTest, TheFunctionAndTheArgumentListMayComeFromVariables)
{
    // The rest after the library resolves as a whole, and the function's name once more.
    Set({{"LIBRARY", "fake.dll"}, {"CALL", "FN,sum,20,22"}, {"FN", "AddNumbers"}});
    // %CALL% becomes "FN,sum,20,22", FN then gives AddNumbers, and 20 + 22 goes to sum.
    Run("LIB", "LIBRARY,%CALL%");
    EXPECT_EQ(Value("sum"), "42");
}

TEST_F(LibraryCommandsTest, LibLoadHandlesPassWholeToLibFuncAndLibFree)
{
    const std::string handle = ModuleHandleText(FakeLibraries::kModule);
    Run("LLD", "fake.dll,h");
    EXPECT_EQ(Value("h"), handle);
    Run("LIB", "%h%,AddNumbers,r,1,2");
    EXPECT_EQ(Value("r"), "3");
    Run("LLD", "missing.dll,h2");
    // A failed LibLoad leaves 0 as the handle, which LibFunc in turn answers with the unable text.
    EXPECT_EQ(Value("h2"), "0");
    Run("LFR", "%h%");
    Run("LFR", "not a handle");
    // The text "not a handle" must leave no LibFree entry, and the call through a handle adds no
    // load or free of its own.
    EXPECT_EQ(host.libraries.log, (Texts{"LibLoad fake.dll", "call AddNumbers/2", "LibLoad missing.dll", "LibFree " + handle}));
}

class ImportedCommandsTest : public LibraryCommandsTest {
protected:
    ImportedCommandsTest()
    {
        // Keys are looked up by section and key name. NoName lacks its FunctionName and NoParms
        // its Parms, so neither may become a callable command.
        auto& keys = host.libraries.keys;
        keys[{"Sum", "FunctionName"}] = "AddNumbers";
        keys[{"Sum", "Parms"}] = "2";
        keys[{"NoName", "Parms"}] = "1";
        keys[{"NoParms", "FunctionName"}] = "AddNumbers";
        keys[{"Greet", "FunctionName"}] = "Greet";
        keys[{"Greet", "Parms"}] = "3";
        // Declares the second argument as a buffer whose useful length is the function's result.
        keys[{"Greet", "Parm2"}] = "BUFFER";
        keys[{"Greet", "Parm2_EOL"}] = "RESULT";
        keys[{"TooMany", "FunctionName"}] = "CountSlots";
        keys[{"TooMany", "Parms"}] = "17";
        keys[{"Negative", "FunctionName"}] = "CountSlots";
        keys[{"Negative", "Parms"}] = "-2";
        host.libraries.sections = {"Sum", "NoName", "NoParms", "Greet", "TooMany", "Negative"};
        // Comes last because it reads the sections and keys set above.
        LoadRunImports(ctx);
    }
};

TEST_F(ImportedCommandsTest, ALineNamingASectionCallsItsFunctionWithTheDeclaredCount)
{
    // The last item of a line names the result variable, so Parms=2 needs exactly three items. A
    // wrong count, another case of the name or a space before > means no call and no box; a Parms
    // value out of range does give a box.
    const struct {
        const char* line;
        Texts calls;
        std::string result;
        Texts boxes;
    } cases[] = {
        {"Sum>1,2,r", {"call AddNumbers/2"}, "3", {}},
        {"Sum>%A%,2,r", {"call AddNumbers/2"}, "42", {}},
        {"Sum>1,2,3,r", {}, "(unset)", {}},
        {"Sum>1,r", {}, "(unset)", {}},
        {"SUM>1,2,r", {}, "(unset)", {}},
        {"Sum >1,2,r", {}, "(unset)", {}},
        {"Sum", {}, "(unset)", {}},
        {"NoName>1,r", {}, "(unset)", {}},
        {"NoParms>r", {}, "(unset)", {}},
        {"TooMany>r", {}, "(unset)", {"Line: 4 Invalid number of DLL function arguments: Parms=17 in section TooMany (at most 16)"}},
        {"Negative>r", {}, "(unset)", {"Line: 4 Invalid number of DLL function arguments: Parms=-2 in section Negative (at most 16)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        host.libraries.log.clear();
        host.boxes.clear();
        // Puts r back, or the 3 of the first case would still be there in the cases that expect no
        // call.
        Set({{"A", "40"}, {"r", "(unset)"}});
        CallRunImport(ctx, c.line);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Value("r"), c.result);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(ImportedCommandsTest, ADeclaredResultBufferTakesTheUsefulPartOfWhatTheFunctionWrote)
{
    CallRunImport(ctx, "Greet>World,out,64,r");
    EXPECT_EQ(Value("r"), "12");
    // The companion keeps the whole buffer, while out below is cut to the 12 characters the
    // function reported.
    EXPECT_EQ(Value("r_2").size(), kDefaultDllBufferSize);
    EXPECT_EQ(Value("out"), "Hello, World");
}

TEST_F(ImportedCommandsTest, AnEntryWhoseLibraryIsGoneLeavesUnableToLoadDLL)
{
    // Clears the modules after loading, so the entry is still found by name but has no library to
    // call.
    for (TImportEntry& entry : ctx.Imports) entry.Module = 0;
    CallRunImport(ctx, "Sum>1,2,r");
    EXPECT_EQ(Value("r"), kUnable);
    EXPECT_EQ(Calls(), Texts{});
}

TEST(ImportedCommandsRunTest, ARunLoadsItsImportsCallsThemOnItsLinesAndFreesThemAtItsEnd)
{
    LibraryHost host;
    BindCoreCommands(host.dispatcher);
    library_commands::Bind(host.dispatcher);
    AddFunctions(host.libraries);
    host.libraries.sections = {"Sum"};
    host.libraries.keys[{"Sum", "FunctionName"}] = "AddNumbers";
    host.libraries.keys[{"Sum", "Parms"}] = "2";
    ScratchFolder folder;
    TRunArguments arguments;
    arguments.Name = "imports";
    arguments.LogLevel = "0";
    arguments.ScriptFile = folder.Write("imports.scp", "Sum>2,5,r\r\nLet>MACRO_RESULT=%r%\r\n");
    EXPECT_EQ(RunMacro(host, arguments, kDebugOff), "7");
    // The order matters: the imports are loaded before the first line runs and freed after the
    // last call.
    EXPECT_EQ(host.libraries.log, (Texts{"load imports", "call AddNumbers/2", "free imports"}));
}

} // namespace
