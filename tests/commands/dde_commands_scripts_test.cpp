// Whole runs of the DDE commands (DDERequest, DDEPoke) against the kit's DDE server in a process of its own.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

using std::chrono::milliseconds;

// A service of this test process alone, so that no other server can answer in its place.
const std::string kService = "KolvexDde" + std::to_string(::GetCurrentProcessId());
// No server is started under this name; the process id keeps it apart from other test processes
// running at the same time.
const std::string kMissingService = "KolvexNoServer" + std::to_string(::GetCurrentProcessId());

// Replaces each occurrence of the mark. The mark must not be empty, because an empty one is found
// at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& mark, const std::string& by)
{
    // The search goes on behind the inserted text, so a replacement that contains the mark itself
    // is not replaced again.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The script with "SVC" standing for the server's service and "NOSVC" for one that is not running.
std::string WithServices(const std::string& script)
{
    // NOSVC has to go first, as it contains SVC: the other way round, it would become "NO"
    // followed by the running server's name. Neither service name contains the mark, so the second
    // pass leaves the first one's result alone.
    return Replaced(Replaced(script, "NOSVC", kMissingService), "SVC", kService);
}

// Keeps the lines in their order. Searching backwards from position 0 can match only at the very
// start, so a line that holds the text further in is left out.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

// Each test gets a fixture of its own and with it a fresh server process, so pokes from one test
// do not show up in another.
class DdeScripts : public ::testing::Test {
protected:
    // The service marks are replaced in the script only; the expected text is compared as given.
    TScriptCase Case(std::string name, const std::string& script, std::string expected) const
    {
        return {std::move(name), WithServices(script), {}, std::move(expected), {}};
    }

    std::vector<std::string> Pokes() const { return LinesStartingWith(server_.OutputLines(), "POKE "); }

    const TScriptHarness harness_;
    // The server creates this file when it holds a request it does not answer. It is declared
    // between harness_ and server_ because it needs the folder of the one and is passed to the
    // other.
    const std::string blockedNote_ = harness_.Folder() + "\\blocked.txt";
    TTestPeer server_{"dde_server.exe",
                      {"--service", kService, "--topic", "Data", "--blocked-note", blockedNote_, "--parent",
                       std::to_string(::GetCurrentProcessId())}};
};

TEST_F(DdeScripts, RequestsGiveTheItemsValuesAsText)
{
    // Each script copies what it checks into MACRO_RESULT, with brackets where an empty or cut
    // value should stand out. In the NAME case the variable holds "Other", and the answer must
    // land in NAME itself, not in Other.
    const TScriptCase cases[] = {
        Case("a value", "DDERequest>SVC,Data,Greeting,R,5\nLet>MACRO_RESULT=%R%", "Hello from DDE"),
        Case("a value holding commas", "DDERequest>SVC,Data,Listing,R,5\nLet>MACRO_RESULT=[%R%]", "[a,b,c]"),
        Case("the text ends at the first NUL", "DDERequest>SVC,Data,Cut,R,5\nLet>MACRO_RESULT=[%R%]", "[before]"),
        Case("an item the server refuses answers empty", "Let>R=old\nDDERequest>SVC,Data,NoSuchItem,R,5\nLet>MACRO_RESULT=[%R%]",
             "[]"),
        Case("one variable holds the topic, the item, the variable and the time-out",
             "Let>REST=Data,Greeting,R,5\nDDERequest>SVC,%REST%\nLet>MACRO_RESULT=%R%", "Hello from DDE"),
        Case("the service and topic come from variables", "Let>S=SVC\nLet>T=Data\nDDERequest>%S%,%T%,Listing,R,5\nLet>MACRO_RESULT=%R%",
             "a,b,c"),
        Case("the result variable's name is taken as written",
             "Let>NAME=Other\nDDERequest>SVC,Data,Greeting,NAME,5\nLet>MACRO_RESULT=%NAME%", "Hello from DDE"),
        Case("a topic the server does not serve", "DDERequest>SVC,Elsewhere,Greeting,R,5\nLet>MACRO_RESULT=%R%",
             "DDE_SERVICE_INVALID"),
        Case("one request after another in a run",
             "DDERequest>SVC,Data,Greeting,A,5\nDDERequest>SVC,Data,Listing,B,5\nLet>MACRO_RESULT=%A%|%B%",
             "Hello from DDE|a,b,c"),
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness_, scriptCase);
}

TEST_F(DdeScripts, AServiceThatIsNotRunningIsInvalidAtOnce)
{
    ExpectScriptCase(harness_, Case("not running", "DDERequest>NOSVC,Data,Greeting,R,30\nLet>MACRO_RESULT=%R%",
                                    "DDE_SERVICE_INVALID"));
    // A second run that is only timed. The script asks for a limit of 30 seconds, so finishing in
    // under 3 shows that the limit was not waited out.
    const std::optional<int64_t> elapsed = harness_.TimedInsideRun(WithServices("DDERequest>NOSVC,Data,Greeting,R,30"));
    // Asserted rather than expected, because the next line reads the value.
    ASSERT_TRUE(elapsed);
    EXPECT_LT(*elapsed, 3000);
}

TEST_F(DdeScripts, AnUnansweredRequestTimesOutAfterItsWholeSeconds)
{
    ExpectScriptCase(harness_, Case("time-out", "DDERequest>SVC,Data,Never,R,2\nLet>MACRO_RESULT=%R%", "DDE_TIMED_OUT"));
    const std::optional<int64_t> elapsed = harness_.TimedInsideRun(WithServices("DDERequest>SVC,Data,Never,R,2"));
    ASSERT_TRUE(elapsed);
    // Allows 10 ms less than the full two seconds, while the upper bound leaves two seconds for a
    // slow machine.
    EXPECT_GE(*elapsed, 1990);
    EXPECT_LT(*elapsed, 4000);
}

TEST_F(DdeScripts, WithoutALimitOnlyAStopEndsTheWaitForAnUnansweredRequest)
{
    // 0, a fraction and a text all mean no limit; the stop comes once the server holds the request.
    for (const char* timeout : {"0", "1.5", "soon"}) {
        SCOPED_TRACE(timeout);
        // The note of the previous round would otherwise stop this run before its request is
        // pending. In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(blockedNote_);
        TScriptOptions options;
        options.StopWhenFileExists = blockedNote_;
        // The first request leaves "Hello from DDE" in MACRO_RESULT, so an empty result at the end
        // shows that the stopped wait cleared it and that the last line did not run.
        const TScriptRun run = harness_.RunScript(
            WithServices("DDERequest>SVC,Data,Greeting,MACRO_RESULT,5\nDDERequest>SVC,Data,Never,MACRO_RESULT," +
                         std::string(timeout) + "\nLet>MACRO_RESULT=went on"),
            options);
        EXPECT_FALSE(run.TimedOut);
        // Shows that the server really held the request when the run ended, so the stop met a wait
        // in progress.
        EXPECT_TRUE(std::filesystem::exists(blockedNote_));
        // Neither the earlier answer nor a time-out: the stopped wait has no value to give.
        EXPECT_EQ(run.Result(), "") << run.Errors;
        EXPECT_TRUE(run.Boxes.empty()) << run.Errors;
        EXPECT_LT(run.Elapsed, milliseconds(20000));
    }
}

TEST_F(DdeScripts, PokesReachTheServerAndAreAnsweredBack)
{
    // The second poke takes topic, item and data from one variable; all that follows the item is
    // data, commas included. The closing request reads Size back from the server.
    ExpectScriptCase(harness_, Case("pokes",
                                    "DDEPoke>SVC,Data,Color,red\n"
                                    "Let>REST=Data,Size,big, and wide\nDDEPoke>SVC,%REST%\n"
                                    "Let>V=blue\nDDEPoke>SVC,Data,Shade,%V%\n"
                                    "DDERequest>SVC,Data,Size,R,5\nLet>MACRO_RESULT=%R%",
                                    "big, and wide"));
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"POKE Color=red", "POKE Size=big, and wide", "POKE Shade=blue"}));
}

TEST_F(DdeScripts, APokeWithoutAServerDoesNothingAndShowsNoBox)
{
    // Covers both ways to find no server: a service that does not run, and the running one asked
    // for a topic it does not serve.
    ExpectScriptCase(harness_, Case("no server",
                                    "DDEPoke>NOSVC,Data,Color,red\nDDEPoke>SVC,Elsewhere,Color,red\nLet>MACRO_RESULT=went on",
                                    "went on"));
    EXPECT_TRUE(Pokes().empty());
}

} // namespace
