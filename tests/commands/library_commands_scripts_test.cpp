// Whole runs that call a library of our own: through the imports folder beside a copy of runscript.exe, and through LibLoad, LibFunc and LibFree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/kit_lines.h"
#include "tests/kit/script_harness.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

// A section name is the command a script uses and FunctionName the export behind it, so OwnHandle
// calls OwnHandleText. Parms leaves out the result variable: Sum>2,3,r passes two arguments and
// stores the sum in r. For Greet, the second argument names the variable that receives the text,
// and the returned length marks where that text ends: "Hello, World" with 12.
constexpr const char* kImportsIni =
    "[Sum]\r\nFunctionName=AddNumbers\r\nParms=2\r\n"
    "[Greet]\r\nFunctionName=Greet\r\nParms=3\r\nParm2=BUFFER\r\nParm2_EOL=RESULT\r\n"
    "[OwnHandle]\r\nFunctionName=OwnHandleText\r\nParms=2\r\nParm1=BUFFER\r\nParm1_EOL=RESULT\r\n"
    "[Nap]\r\nFunctionName=SleepFor\r\nParms=1\r\n";

// Every case that calls by handle starts with this line.
constexpr const char* kLoadPlain = "LibLoad>%SCRIPT_DIR%\\kit\\plain.dll,h\n";

// The folder macro has to be a string literal, since it is joined to its neighbours at compile
// time. The path is relative to the test program's own folder.
std::string StandinPath() { return ProgramFolderPath() + "\\" KOLVEX_DLL_STANDIN_FOLDER "\\kvxcalls.dll"; }

// The run's program folder is "kit" in the harness's folder: a copy of runscript.exe with an imports
// folder (calls.ini and the library as calls.dll) and the library once more as plain.dll.
class LibraryScriptsTest : public ::testing::Test {
protected:
    // A failed copy throws here, so the test fails before its body runs. copy_file also throws
    // when the target exists, which means each test needs a fresh harness folder.
    LibraryScriptsTest()
    {
        std::filesystem::create_directories(kit_ + "\\imports");
        std::filesystem::copy_file(ProgramFolderPath() + "\\runscript.exe", kit_ + "\\runscript.exe");
        std::filesystem::copy_file(StandinPath(), kit_ + "\\imports\\calls.dll");
        // Under its own path the library loads as a module separate from calls.dll, so its call
        // counter and its reference count don't mix with those of the imports.
        std::filesystem::copy_file(StandinPath(), kit_ + "\\plain.dll");
        harness_.WriteFile("kit\\imports\\calls.ini", kImportsIni);
    }

    // Starts the copied runscript.exe, because the imports folder is found beside the program.
    // Options go before the script path and the parameters after it. Each call overwrites
    // script.scp, so runs within a test must follow one another.
    TScriptRun Run(const std::string& script, const TScriptOptions& options = {}) const
    {
        const std::string path = harness_.WriteFile("script.scp", WithCrLf(script));
        std::string commandLine = QuotedArgument(kit_ + "\\runscript.exe");
        for (const std::string& answer : options.Answers) commandLine += " --answer " + QuotedArgument(answer);
        if (options.StopAfterMs) commandLine += " --stop-after " + std::to_string(*options.StopAfterMs);
        commandLine += " " + QuotedArgument(path);
        // All parameters travel as one quoted argument.
        if (!options.Parameters.empty()) commandLine += " " + QuotedArgument(options.Parameters);
        return TScriptHarness::RunCommandLine(commandLine, options.Timeout);
    }

    // Runs one case and compares result and boxes exactly; a case without expected boxes therefore
    // also proves that none appeared. The checks don't stop at the first mismatch, and each prints
    // the run's error output.
    void Expect(const TScriptCase& scriptCase) const
    {
        SCOPED_TRACE(scriptCase.Name);
        TScriptOptions options;
        options.Answers = scriptCase.Answers;
        const TScriptRun run = Run(scriptCase.Script, options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Result(), scriptCase.ExpectedResult) << run.Errors;
        EXPECT_EQ(run.Boxes, scriptCase.ExpectedBoxes) << run.Errors;
    }

    // Must stay declared before kit_, whose initializer asks it for the folder.
    TScriptHarness harness_;
    const std::string kit_ = harness_.Folder() + "\\kit";
};

TEST_F(LibraryScriptsTest, ImportedCommandsAndLibFuncPassEveryKindOfArgument)
{
    // Some expected values need a word. 12.7 goes over as text, hence length 4, while 4294967295
    // must arrive with its top bit set. A REF or buffer argument comes back in a variable named
    // after the result and the argument's position, such as i_1. Calls by library name both count
    // 1 because the library is unloaded in between; through one handle the count goes on to 2.
    const TScriptCase cases[] = {
        {"imported commands with a result buffer",
         "Sum>2,3,r\nGreet>World,out,64,g\nLet>MACRO_RESULT=%r% %out% %g%", {}, "5 Hello, World 12", {}},
        {"too many arguments for an import call nothing",
         "Let>r=none\nSum>2,3,4,r\nLet>MACRO_RESULT=%r%", {}, "none", {}},
        {"numbers, a reference, texts",
         std::string(kLoadPlain) + "LibFunc>%h%,AddNumbers,a,-7,3\nLibFunc>%h%,Increment,i,REF:41\n"
                                   "LibFunc>%h%,TextLength,t,12.7\nLibFunc>%h%,TopBit,b,4294967295\n"
                                   "Let>MACRO_RESULT=%a% %i% %i_1% %t% %b%",
         {}, "-4 42 42 4 1", {}},
        {"a buffer without a size variable holds 255 characters",
         std::string(kLoadPlain) + "LibFunc>%h%,TextLength,t,abc\nLength>t_1,n\nLet>MACRO_RESULT=%t% %n%", {},
         "3 255", {}},
        {"a library by name lives for its call, a LibLoad handle until freed",
         "Let>DLL=%SCRIPT_DIR%\\kit\\plain.dll\nLibFunc>DLL,CountCalls,c1\nLibFunc>DLL,CountCalls,c2\n"
         "LibLoad>DLL,h\nLibFunc>%h%,CountCalls,c3\nLibFunc>%h%,CountCalls,c4\n"
         "Let>MACRO_RESULT=%c1% %c2% %c3% %c4%",
         {}, "1 1 1 2", {}},
        {"a missing library or function",
         std::string(kLoadPlain) + "LibFunc>%SCRIPT_DIR%\\kit\\missing.dll,AddNumbers,m,1,2\n"
                                   "LibFunc>%h%,NoSuchFunction,n,1\nLet>MACRO_RESULT=%m%/%n%",
         {}, "Unable to load DLL/Unable to load DLL", {}},
    };
    for (const TScriptCase& scriptCase : cases) Expect(scriptCase);
}

TEST_F(LibraryScriptsTest, AWrongCountOrConventionOrAWritePastTheBufferLeavesTheRunSound)
{
    // Missing arguments count as zero (1+0+0) and surplus ones are ignored (1+2+3). 1496 is
    // 1*1+2*2+...+16*16, so a lost or misplaced argument would show. Writing 1000 characters into
    // a buffer of 10 still yields 10. Out-of-bounds sizes and a 17th argument are refused before
    // the call, so t keeps "none", and each OK lets the script go on to the next box.
    const TScriptCase cases[] = {
        {"fewer and more arguments than the function takes, and a cdecl function",
         std::string(kLoadPlain) + "LibFunc>%h%,SumThree,s1,1\nLibFunc>%h%,SumThree,s5,1,2,3,4,5\n"
                                   "LibFunc>%h%,SumCdecl,c,1,2,3\n"
                                   "LibFunc>%h%,Weighted16,w,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n"
                                   "Let>MACRO_RESULT=%s1% %s5% %c% %w%",
         {}, "1 6 6 1496", {}},
        {"a buffer filled whole, then far past its end",
         std::string(kLoadPlain) + "Let>buf_SIZE=10\nLibFunc>%h%,FillBuffer,f,buf,10\n"
                                   "LibFunc>%h%,FillBuffer,g,buf,1000\nLet>MACRO_RESULT=%f_1% %g_1%",
         {}, "xxxxxxxxxx xxxxxxxxxx", {}},
        {"sizes and counts out of bounds",
         std::string(kLoadPlain) + "Let>t=none\nLet>buf_SIZE=-5\nLibFunc>%h%,TextLength,t,buf\n"
                                   "Let>buf_SIZE=99999999999\nLibFunc>%h%,TextLength,t,buf\n"
                                   "LibFunc>%h%,Weighted16,w,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n"
                                   "Let>MACRO_RESULT=%t%",
         {"OK", "OK", "OK"}, "none",
         {"Information | Line: 4 Invalid DLL buffer size: buf_SIZE=-5 (0 to 16777216) | OK,Abort",
          "Information | Line: 6 Invalid DLL buffer size: buf_SIZE=99999999999 (0 to 16777216) | OK,Abort",
          "Information | Line: 7 Too many DLL function arguments: 17 (at most 16) | OK,Abort"}},
    };
    for (const TScriptCase& scriptCase : cases) Expect(scriptCase);
}

TEST_F(LibraryScriptsTest, LibFreeReleasesOnlyWhatLibLoadTookSoTheImportsKeepTheirLibrary)
{
    // The imports hold calls.dll already. LibLoad takes a reference all the same, and only that one
    // goes; a handle the script got from the library itself, or made up, frees nothing.
    const TScriptRun run = Run("LibLoad>%SCRIPT_DIR%\\kit\\imports\\calls.dll,h\nLibFree>%h%\nLibFree>%h%\n"
                               "OwnHandle>own,64,n\nLibFree>%own%\nLibFree>12345\nSum>2,3,r\n"
                               "Let>MACRO_RESULT=%r% %own% %h%");
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    const std::string result = run.Result();
    // An assertion, because the substr below relies on the "5 " prefix. The 5 also shows that Sum
    // still works after all the LibFree calls.
    ASSERT_TRUE(result.starts_with("5 ")) << result << run.Errors;
    // The library's own handle is the one LibLoad gave.
    const std::string handles = result.substr(2);
    const size_t blank = handles.find(' ');
    ASSERT_NE(blank, std::string::npos) << result;
    EXPECT_EQ(handles.substr(0, blank), handles.substr(blank + 1));
    // Equality alone would also hold if both handles were zero.
    EXPECT_NE(handles.substr(0, blank), "0");
}

TEST_F(LibraryScriptsTest, AStopEndsTheRunsCleanlyAfterTheCallGoingOn)
{
    // A stop request that arrives while a long call goes on ends the run after it; a stop from a
    // box of a nested run releases the libraries of both runs. Nothing is released twice.
    harness_.WriteFile("inner.scp", WithCrLf("Let>MACRO_RESULT=inner\nSum>1,1,q\nLet>buf_SIZE=-5\n"
                                             "LibFunc>%SCRIPT_DIR%\\kit\\plain.dll,TextLength,t,buf\n"
                                             "Let>MACRO_RESULT=inner after the box"));
    TScriptOptions stopDuringTheCall;
    // The stop comes due at 1000 ms, well inside the 2500 ms call.
    stopDuringTheCall.StopAfterMs = 1000;
    // Presets the result, so "before" survives only if the line after Nap never runs.
    stopDuringTheCall.Parameters = "MACRO_RESULT=before";
    const TScriptRun timed = Run("Nap>2500,r\nLet>MACRO_RESULT=after", stopDuringTheCall);
    EXPECT_EQ(timed.ExitCode, 0) << timed.Errors;
    EXPECT_EQ(timed.Result(), "before");

    TScriptOptions abortInside;
    abortInside.Answers = {"Abort"};
    const TScriptRun nested =
        Run("Let>MACRO_RESULT=before\nSum>2,3,r\nMacro>%SCRIPT_DIR%\\inner.scp\nLet>MACRO_RESULT=after", abortInside);
    EXPECT_EQ(nested.ExitCode, 0) << nested.Errors;
    EXPECT_EQ(nested.Result(), "inner");
    EXPECT_EQ(nested.Boxes, std::vector<std::string>{
                                "Information | Line: 4 Invalid DLL buffer size: buf_SIZE=-5 (0 to 16777216) | OK,Abort"});
}

} // namespace
