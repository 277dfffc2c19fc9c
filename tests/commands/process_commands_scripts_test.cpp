// Whole runs of Run Program, ExecuteFile, GetEnvVar and SetEnvVar through runscript.exe, starting the child test program childproc.exe.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/child_program.h"
#include "tests/kit/environment_override.h"
#include "tests/kit/script_harness.h"

namespace {

using std::chrono::milliseconds;

// Adds the process id, so that two test programs running at once don't find each other's window by
// its title.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// Runs whose lines each start a child with a report file of its own in the harness folder.
class ProcessScripts : public ::testing::Test {
protected:
    // Children started within one test need different names: with a shared name, the report of an
    // earlier child could be taken for that of a later one.
    std::string ReportPath(const std::string& name) const { return harness.Folder() + "\\" + name + ".txt"; }
    // The child's command line writing the report `name`, then `options`.
    std::string ChildReporting(const std::string& name, const std::string& options = "") const
    {
        // The report path is quoted here, but `options` is appended as it stands, so callers must
        // quote values with spaces themselves, as the window titles are.
        const std::string line = ChildCommandLine("--report " + QuotedArgument(ReportPath(name)));
        return options.empty() ? line : line + " " + options;
    }
    // A report the run has waited for: it must be there once the run is over.
    TChildReport ReportAfterRun(const std::string& name) const
    {
        // Looks for the report without waiting, so this suits only runs with a wait. A missing
        // report fails softly and yields an empty one, since a fatal assertion can't be used in a
        // function that returns a value.
        const std::optional<TChildReport> report = ChildReportNow(ReportPath(name));
        EXPECT_TRUE(report) << "no report " << name;
        return report.value_or(TChildReport{});
    }
    // Returns the run by value so that it can wrap the RunScript call directly; a reference would
    // outlive the temporary passed in. The checks are not fatal, so a test goes on to its own
    // checks after a failure here.
    static TScriptRun ExpectQuietRun(const TScriptRun& run)
    {
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Boxes, std::vector<std::string>{});
        return run;
    }

    // GoogleTest builds a new fixture object for each test, so tests don't share this harness,
    // while all runs inside one test do.
    const TScriptHarness harness;
};

// One run covers every case: each start adds "|" and its code to R, so R is "|0|7" after the first
// two and the order of the cases matters.
TEST_F(ProcessScripts, RunProgramGivesTheExitCodeOfTheProgramItWaitedFor)
{
    struct Case {
        const char* wait;
        const char* exitCode;
    };
    // With "2" a program without a window is ready once it has ended: an early end with a code
    // below 32 is no failed start.
    const Case cases[] = {{"1", "0"}, {"1", "7"}, {"1", "31"}, {"1", "1000"}, {"2", "0"}, {"2", "5"}, {"2", "31"}};
    // Both strings grow in the same loop, so the script and the expected text can't get out of
    // step.
    std::string script, expected;
    for (const Case& c : cases) {
        script += "Let>RP_WAIT=" + std::string(c.wait) + "\nRun Program>" +
                  ChildCommandLine("--exit " + std::string(c.exitCode)) + "\nLet>R=%R%|%RP_RESULT%\n";
        expected += "|" + std::string(c.exitCode);
    }
    // R must be emptied first. An unset variable stays as its own text, so the result would
    // otherwise begin with "%R%".
    const TScriptRun run = ExpectQuietRun(harness.RunScript("Let>R=\n" + script + "Let>MACRO_RESULT=%R%"));
    EXPECT_EQ(run.Result(), expected);
}

TEST_F(ProcessScripts, WaitingForInputEndsOnceTheWindowOfTheProgramRunsItsMessages)
{
    const std::string title = Unique("Kvx Child Ready");
    // The window comes only after 1.5 seconds. A run that didn't wait for it would end earlier,
    // and the search for the window below would then find nothing.
    const TScriptRun run = ExpectQuietRun(harness.RunScript(
        "Let>RP_WAIT=2\nRun Program>" + ChildReporting("ready", "--sleep 1500 --window " + QuotedArgument(title) +
                                                                    " --exit 4") +
        "\nLet>MACRO_RESULT=%RP_RESULT%"));
    TChildProcess child(ReportAfterRun("ready").ProcessId);
    // 259 is STILL_ACTIVE, which Windows gives as the exit code of a process that hasn't ended.
    // The child's own code, 4, exists only after its window is closed.
    EXPECT_EQ(run.Result(), "259");
    // Ready for input means its window is made and it waits for messages.
    HWND window = ::FindWindowA(nullptr, title.c_str());
    // Fatal, because a message posted to a null window would go to this thread's own queue and the
    // child would never close.
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(child.Running());
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    // The exit code is final only once the process has ended, so this wait has to come before the
    // check for 4.
    EXPECT_TRUE(child.WaitForEnd(milliseconds(10000)));
    EXPECT_EQ(child.ExitCode(), 4u);
}

TEST_F(ProcessScripts, WithoutAWaitTheRunGoesOnWhileTheProgramRuns)
{
    const TScriptRun run = ExpectQuietRun(harness.RunScript(
        "Run Program>" + ChildReporting("nowait", "--sleep 30000") + "\nLet>MACRO_RESULT=%RP_RESULT%"));
    // Without a wait the run may be over before the child has written its report, so the test
    // waits for the file instead of expecting it at once.
    const std::optional<TChildReport> report = WaitForChildReport(ReportPath("nowait"));
    ASSERT_TRUE(report);
    TChildProcess child(report->ProcessId);
    // Codes up to 31 are failures of the simple start. A result that is not a number makes stoi
    // throw, which also fails the test.
    EXPECT_GT(std::stoi(run.Result()), 31) << run.Result();
    EXPECT_TRUE(child.Running());
    // The child sleeps 30 seconds, so a run that waited for its end could not stay below 20.
    EXPECT_LT(run.Elapsed, milliseconds(20000));
}

TEST_F(ProcessScripts, TheProgramSeesTheWindowModeOfTheSetting)
{
    struct Case {
        std::string setting;  // empty: not set
        std::string wait;
        std::string show;
    };
    // Elevated starts go through the shell; Wine has no elevation and runs them as they are.
    const Case cases[] = {
        {"", "1", "1"},   {"0", "1", "0"},  {"1", "1", "1"},  {"2", "1", "2"},   {"3", "1", "3"},
        {"4", "1", "1"},  {"-1", "1", "1"}, {"abc", "1", "1"}, {"2", "", "2"},   {"0", "", "0"},
        {"3", "admin", "3"}, {"0", "admin", "0"},
    };
    // All cases share one script, so a setting stays in force for the following starts until
    // another line changes it.
    std::string script;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The case without a setting works only as the first one: after any other, RP_WINDOWMODE
        // would still hold the earlier value.
        if (!c.setting.empty()) script += "Let>RP_WINDOWMODE=" + c.setting + "\n";
        // RP_ADMIN is written for every case, so that an elevated case would not carry over to a
        // plain one after it. An empty wait becomes "Let>RP_WAIT=", a start without a wait.
        script += c.wait == "admin" ? "Let>RP_ADMIN=1\nLet>RP_WAIT=1\n" : "Let>RP_ADMIN=0\nLet>RP_WAIT=" + c.wait + "\n";
        script += "Run Program>" + ChildReporting("mode" + std::to_string(i)) + "\n";
    }
    ExpectQuietRun(harness.RunScript(script));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("RP_WINDOWMODE " + cases[i].setting + " RP_WAIT " + cases[i].wait);
        // Two of the cases don't wait for the child, so its report may come after the run has
        // ended.
        const std::optional<TChildReport> report = WaitForChildReport(ReportPath("mode" + std::to_string(i)));
        ASSERT_TRUE(report);
        EXPECT_EQ(report->Show, cases[i].show);
    }
}

TEST_F(ProcessScripts, TheProgramInheritsWhatSetEnvVarSet)
{
    // The value has a comma of its own: only the first comma separates name and value, and the
    // rest, space included, must reach both the child and GetEnvVar.
    const TScriptRun run = ExpectQuietRun(harness.RunScript(
        "SetEnvVar>KVX_CHILD_VALUE,one, two\nLet>RP_WAIT=1\nRun Program>" +
        ChildReporting("environment", "--env KVX_CHILD_VALUE --env KVX_NEVER_SET") +
        "\nGetEnvVar>KVX_CHILD_VALUE,V\nLet>MACRO_RESULT=%V%"));
    EXPECT_EQ(run.Result(), "one, two");
    // The list follows the order of the --env options. The second name shows that an unset
    // variable is reported as missing, not as empty.
    EXPECT_EQ(ReportAfterRun("environment").Variables,
              (std::vector<std::string>{"KVX_CHILD_VALUE=one, two", "KVX_NEVER_SET missing"}));
    // The environment of the program that ran the script is its own.
    EXPECT_EQ(::GetEnvironmentVariableA("KVX_CHILD_VALUE", nullptr, 0), 0u);
}

std::string PathValue()
{
    // With no buffer the call returns the size including the closing null, for example 6 for a
    // value of five characters. If PATH is not set, both calls return 0 and the result is empty.
    std::string value(::GetEnvironmentVariableA("PATH", nullptr, 0), '\0');
    // When the value fits, the call returns its length without the null (5 in that example), so
    // this resize cuts the null off the string.
    value.resize(::GetEnvironmentVariableA("PATH", value.data(), static_cast<DWORD>(value.size())));
    return value;
}

TEST_F(ProcessScripts, GetEnvVarGivesTheWholeValueHoweverLong)
{
    // The real PATH stays in front, so what the started programs look up there is still found.
    // Each added folder ends in the current length, which keeps the entries different.
    std::string longPath = PathValue();
    while (longPath.size() < 2000) longPath += ";C:\\kolvex\\tools\\folder" + std::to_string(longPath.size());
    // Both variables must be set before the runs start, because a program gets its copy of the
    // environment at its start.
    const TEnvironmentOverride path("PATH", longPath);
    const TEnvironmentOverride inherited("KVX_INHERITED", std::string(5000, 'i'));
    struct Case {
        std::string name;
        std::string lines;
        std::string expected;
    };
    // The "missing" case gives V a value first, which shows that a failed read empties the
    // variable instead of leaving it alone.
    const Case cases[] = {
        {"254 characters", "SetEnvVar>KVX_VALUE," + std::string(254, 'a') + "\nGetEnvVar>KVX_VALUE,V",
         std::string(254, 'a')},
        {"255 characters", "SetEnvVar>KVX_VALUE," + std::string(255, 'b') + "\nGetEnvVar>KVX_VALUE,V",
         std::string(255, 'b')},
        {"inherited, 5000 characters", "GetEnvVar>KVX_INHERITED,V", std::string(5000, 'i')},
        {"a long PATH", "Let>N=PATH\nGetEnvVar>%N%,V", longPath},
        {"set empty", "SetEnvVar>KVX_VALUE,\nGetEnvVar>KVX_VALUE,V", ""},
        {"missing", "Let>V=before\nGetEnvVar>KVX_NO_SUCH_VARIABLE,V", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The brackets tell an empty value, "[]", from a V that was never set, "[%V%]". Each case
        // is a run of its own, so a KVX_VALUE set in one doesn't reach the next.
        const TScriptRun run = ExpectQuietRun(harness.RunScript(c.lines + "\nLet>MACRO_RESULT=[%V%]"));
        EXPECT_EQ(run.Result(), "[" + c.expected + "]");
    }
}

TEST_F(ProcessScripts, AProgramThatCannotStartIsReportedAndStopsTheRun)
{
    const std::string missing = "kvx_no_such_program.exe";
    // MACRO_RESULT tells how far the run got: "before" means it stopped at the failed start,
    // "after" that it went on.
    const std::string lines = "Let>MACRO_RESULT=before\nRun Program>" + missing + "\nLet>MACRO_RESULT=after %RP_RESULT%";
    // The box text contains the script line of the failed start: 2 for `lines` alone, 3 once a
    // setting is put in front of it.
    const auto box = [&missing](int line, const std::string& result) {
        return "Warning | Line: " + std::to_string(line) + " Error Executing " + missing + " (" + result + ") | OK,Abort";
    };
    // Both answers to the box stop the run. IGNOREERRORS takes away only the box, as the result is
    // still "before". The simple start gives 2, the Windows code for a file not found, whereas
    // both waits give -1.
    const TScriptCase cases[] = {
        {"answered OK", lines, {"OK"}, "before", {box(2, "2")}},
        {"answered Abort", lines, {"Abort"}, "before", {box(2, "2")}},
        {"waiting for its end", "Let>RP_WAIT=1\n" + lines, {"OK"}, "before", {box(3, "-1")}},
        {"waiting until it is ready", "Let>RP_WAIT=2\n" + lines, {"OK"}, "before", {box(3, "-1")}},
        {"no box under IGNOREERRORS", "Let>IGNOREERRORS=1\n" + lines, {}, "before", {}},
        {"RP_DISPLAYERROR 0", "Let>RP_DISPLAYERROR=0\n" + lines, {}, "after 2", {}},
        {"RP_DISPLAYERROR 0 waiting", "Let>RP_DISPLAYERROR=0\nLet>RP_WAIT=1\n" + lines, {}, "after -1", {}},
        // Only "0" keeps the run going.
        {"RP_DISPLAYERROR 1", "Let>RP_DISPLAYERROR=1\n" + lines, {"OK"}, "before", {box(3, "2")}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(ProcessScripts, ACommandLineLongerThanItsBufferIsRefusedAndNeverCut)
{
    struct Case {
        std::string wait;
        size_t length;
        bool runs;
    };
    // 1024 characters without a wait, 512 with one.
    const Case cases[] = {{"0", 1024, true}, {"0", 1025, false}, {"1", 512, true},
                          {"1", 513, false}, {"2", 513, false}, {"1", 1024, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string name = "long" + std::to_string(i);
        std::string line = ChildReporting(name, "--pad ");
        // Must hold before the padding: the subtraction below is unsigned, so a line already too
        // long would wrap round to a huge count.
        ASSERT_LT(line.size(), c.length);
        // Fills the line to the exact length of the case: a line of 200 characters gets 312 times
        // "x" for a length of 512.
        line += std::string(c.length - line.size(), 'x');
        SCOPED_TRACE(std::to_string(c.length) + " characters, RP_WAIT " + c.wait);
        // RP_DISPLAYERROR 0 lets a refused start go on without a box, so that its code can be read
        // from RP_RESULT.
        const TScriptRun run = ExpectQuietRun(harness.RunScript("Let>RP_DISPLAYERROR=0\nLet>RP_WAIT=" + c.wait +
                                                                "\nLet>LINE=" + line + "\nRun Program>%LINE%\n"
                                                                "Let>MACRO_RESULT=%RP_RESULT%"));
        if (!c.runs) {
            EXPECT_EQ(run.Result(), "-1");
            // No start at all: the simple start's own failures are never -1, and a wait would have seen it end.
            if (c.wait != "0") {
                EXPECT_FALSE(ChildReportNow(ReportPath(name)));
            }
            continue;
        }
        const std::optional<TChildReport> report = WaitForChildReport(ReportPath(name));
        ASSERT_TRUE(report);
        TChildProcess child(report->ProcessId);
        EXPECT_EQ(report->Command, line);
        // Without a wait this is the code of the start itself; with one it is the child's exit
        // code, 0 as no --exit was asked for.
        EXPECT_EQ(run.Result(), c.wait == "0" ? "33" : "0");
    }
}

TEST_F(ProcessScripts, AStopEndsTheWaitWhileTheProgramGoesOnRunning)
{
    struct Case {
        const char* wait;
        std::string options;
    };
    // The window would come only after the sleep: the program is not ready while the run waits.
    const Case cases[] = {{"1", "--sleep 60000"},
                          {"2", "--sleep 60000 --window " + QuotedArgument(Unique("Kvx Child Never Ready"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("RP_WAIT ") + c.wait);
        const std::string name = std::string("stop") + c.wait;
        // The stop comes once the child has reported, so the run is in its wait by then.
        TScriptOptions options;
        options.StopWhenFileExists = ReportPath(name);
        // Not wrapped in ExpectQuietRun, as this run is stopped from outside: its exit code is
        // left unchecked, and only the result and the boxes are compared.
        const TScriptRun run = harness.RunScript("Let>MACRO_RESULT=before\nLet>RP_WAIT=" + std::string(c.wait) +
                                                     "\nRun Program>" + ChildReporting(name, c.options) +
                                                     "\nLet>MACRO_RESULT=after",
                                                 options);
        const std::optional<TChildReport> report = WaitForChildReport(ReportPath(name));
        ASSERT_TRUE(report);
        TChildProcess child(report->ProcessId);
        // The line after Run Program must not have run, or the result would be "after".
        EXPECT_EQ(run.Result(), "before") << run.Errors;
        EXPECT_EQ(run.Boxes, std::vector<std::string>{});
        // Far below the child's sleep of 60 seconds, so the wait was ended by the stop and not by
        // the child.
        EXPECT_LT(run.Elapsed, milliseconds(20000));
        EXPECT_TRUE(child.Running());
    }
}

TEST_F(ProcessScripts, ElevatedStartsCutTheLineIntoProgramAndParameters)
{
    // Wine has no elevation: the shell runs the program as it is, so the cut and the wait can be seen.
    const std::string unquoted = ChildProgramPath() + " --report " + QuotedArgument(ReportPath("unquoted")) + " --exit 3";
    const TScriptRun run = ExpectQuietRun(harness.RunScript(
        "Let>RP_ADMIN=1\nLet>RP_WAIT=1\nRun Program>" + ChildReporting("quoted", "--exit 3") +
        "\nRun Program>" + unquoted + "\nLet>MACRO_RESULT=%RP_RESULT%"));
    // Neither a result nor an error.
    EXPECT_EQ(run.Result(), "%RP_RESULT%");
    EXPECT_NE(ReportAfterRun("quoted").Command.find("--report"), std::string::npos);
    // The last option has arrived, so the cut loses nothing from the end of the parameters.
    // Finding the report without waiting also shows that RP_WAIT 1 holds for elevated starts.
    EXPECT_NE(ReportAfterRun("unquoted").Command.find("--exit 3"), std::string::npos);
}

TEST_F(ProcessScripts, ExecuteFileOpensTheFileWithItsParametersAndReportsNothing)
{
    const std::string parameters = "--report " + QuotedArgument(ReportPath("execute")) + " --exit 0";
    // The second ExecuteFile names a file that doesn't exist. The run must still stay without a
    // box and reach its last line.
    const TScriptRun run = ExpectQuietRun(harness.RunScript(
        "Let>P=" + parameters + "\nExecuteFile>" + ChildProgramPath() + ",%P%\nExecuteFile>" + harness.Folder() +
        "\\kvx_no_such_file.exe\nLet>MACRO_RESULT=after"));
    EXPECT_EQ(run.Result(), "after");
    // ExecuteFile doesn't wait for the program, so the report may come after the end of the run.
    const std::optional<TChildReport> report = WaitForChildReport(ReportPath("execute"));
    ASSERT_TRUE(report);
    TChildProcess child(report->ProcessId);
    EXPECT_EQ(report->Show, "1");
    // Searched for and not compared as a whole, because the child's command line also has the
    // program in front of its parameters.
    EXPECT_NE(report->Command.find(parameters), std::string::npos) << report->Command;
}

} // namespace
