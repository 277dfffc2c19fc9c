// Whole runs of the telnet commands through runscript.exe against the loopback telnet server (a CTest
// fixture: Debian's telnetd with the kit's login program; port in KOLVEX_TELNET_PORT_FILE).
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"

namespace {

// The user and password the fixture's login program accepts.
constexpr const char* kUser = "kolvex";
constexpr const char* kPassword = "s3cret-word";

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ServerPort()
{
    std::string port;
    std::ifstream(FromEnvironment("KOLVEX_TELNET_PORT_FILE")) >> port;
    return port;
}

// The file the login program creates once the client has read most of its flood.
std::string HoldFile()
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(FromEnvironment("KOLVEX_TELNET_HOLD_FILE").c_str(), MAX_PATH, full, nullptr);
    return std::string(full, length);
}

// Lines that connect as handle variable `handle` and log in, waiting for each prompt.
std::string LoginLines(const std::string& handle)
{
    return "TelnetConnect>127.0.0.1," + ServerPort() + "," + handle + "\n" +
           "TelnetWaitFor>%" + handle + "%,login: ,10,L1\n" +
           "TelnetSend>%" + handle + "%," + kUser + "%CRLF%\n" +
           "TelnetWaitFor>%" + handle + "%,Password: ,10,L2\n" +
           "TelnetSend>%" + handle + "%," + kPassword + "%CRLF%\n" +
           "TelnetWaitFor>%" + handle + "%,kolvex$ ,10,L3\n";
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TelnetScripts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(ServerPort().empty()) << "no port from the telnet server fixture"; }

    TScriptRun Run(const std::string& script, const TScriptOptions& options = {})
    {
        TScriptRun run = harness.RunScript(script, options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_TRUE(run.Boxes.empty());
        return run;
    }

    TScriptHarness harness;
};

TEST_F(TelnetScripts, LogsInAndTakesAnswersSinceTheLastSend)
{
    const TScriptRun run = Run(LoginLines("H") +
                               "TelnetSend>%H%,first%CRLF%\n"
                               "TelnetWaitFor>%H%,ANSWER: first,10,R1\n"
                               "TelnetSend>%H%,second%CRLF%\n"
                               "TelnetWaitFor>%H%,ANSWER: second,10,R2\n"
                               "Let>MACRO_RESULT=%H%#%L1%#%L2%#%L3%#%R1%#%R2%#%TELNET_SESSIONLOG%");
    const std::string result = run.Result();
    ASSERT_EQ(result.substr(0, 2), "1#") << result;
    EXPECT_TRUE(Holds(result, "login: #")) << result;
    EXPECT_TRUE(Holds(result, "Password: #")) << result;
    EXPECT_TRUE(Holds(result, "Welcome kolvex")) << result;
    const size_t r2 = result.find("#", result.find("ANSWER: first"));
    ASSERT_NE(r2, std::string::npos) << result;
    const std::string afterSecond = result.substr(r2 + 1, result.find("#", r2 + 1) - r2 - 1);
    EXPECT_TRUE(Holds(afterSecond, "ANSWER: second")) << afterSecond;
    EXPECT_FALSE(Holds(afterSecond, "ANSWER: first")) << afterSecond;
    // The session log holds all of it but never the password (the server does not echo it).
    const std::string log = result.substr(result.rfind('#') + 1);
    EXPECT_EQ(log.substr(0, 17), "login: Password: ") << log;
    EXPECT_TRUE(Holds(log, "ANSWER: first")) << log;
    EXPECT_TRUE(Holds(log, "ANSWER: second")) << log;
    EXPECT_FALSE(Holds(result, kPassword)) << result;
    // No negotiation byte reached the texts.
    EXPECT_FALSE(Holds(result, "\xFF")) << result;
}

TEST_F(TelnetScripts, AWaitForATextThatNeverComesTimesOut)
{
    const TScriptRun run = Run(LoginLines("H") +
                               "TelnetSend>%H%,hello%CRLF%\n"
                               "TelnetWaitFor>%H%,never sent,1,R\n"
                               "Let>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "TIMEOUT");
}

TEST_F(TelnetScripts, ARefusedPortGivesZeroAndTheNextConnectionHandleTwo)
{
    // Port 1 of loopback: nothing listens there, so the connection is refused at once.
    const TScriptRun run = Run("TelnetConnect>127.0.0.1,1,A\n"
                               "TelnetConnect>127.0.0.1," + ServerPort() + ",B\n"
                               "TelnetWaitFor>%B%,login: ,10,R\n"
                               "Let>MACRO_RESULT=%A%:%B%:%R%");
    EXPECT_EQ(run.Result(), "0:2:login: ");
}

TEST_F(TelnetScripts, TheSessionLogIsTheOneOfTheSessionActedOn)
{
    const TScriptRun run = Run(LoginLines("A") +
                               "TelnetConnect>127.0.0.1," + ServerPort() + ",B\n"
                               "TelnetWaitFor>%B%,login: ,10,R\n"
                               "TelnetSend>%A%,from one%CRLF%\n"
                               "TelnetWaitFor>%A%,ANSWER: from one,10,R\n"
                               "Let>ONE=%TELNET_SESSIONLOG%\n"
                               "TelnetClose>%B%\n"
                               "Let>MACRO_RESULT=%A%:%B%#%ONE%#%TELNET_SESSIONLOG%");
    const std::string result = run.Result();
    ASSERT_EQ(result.substr(0, 4), "1:2#") << result;
    const size_t second = result.find('#', 4);
    const std::string one = result.substr(4, second - 4);
    const std::string two = result.substr(second + 1);
    EXPECT_TRUE(Holds(one, "ANSWER: from one")) << one;
    EXPECT_EQ(two, "login: ");
}

TEST_F(TelnetScripts, InvalidHandlesDoNothing)
{
    const TScriptRun run = Run("TelnetConnect>127.0.0.1," + ServerPort() + ",A\n"
                               "TelnetWaitFor>%A%,login: ,10,R\n"
                               "Let>TELNET_SESSIONLOG=kept\n"
                               "Let>R=kept\n"
                               "TelnetSend>0,x\nTelnetWaitFor>-1,x,1,R\nTelnetWaitFor>2,x,1,R\nTelnetClose>7\n"
                               "Let>MACRO_RESULT=%TELNET_SESSIONLOG%:%R%");
    EXPECT_EQ(run.Result(), "kept:kept");
}

TEST_F(TelnetScripts, AStopDuringAWaitGivesTimeout)
{
    const std::string hold = HoldFile();
    ::DeleteFileA(hold.c_str());
    TScriptOptions options;
    options.StopWhenFileExists = hold;
    // The server creates the file only once the client has read most of its flood, which it does only
    // inside the wait: the stop lands in the wait, which has no limit of its own. The run ends after
    // the wait's line, so the wait writes the run's result itself.
    const TScriptRun run = Run(LoginLines("H") +
                               "TelnetSend>%H%,hold%CRLF%\n"
                               "TelnetWaitFor>%H%,never sent,0,MACRO_RESULT\n"
                               "Let>MACRO_RESULT=not stopped",
                               options);
    ::DeleteFileA(hold.c_str());
    EXPECT_EQ(run.Result(), "TIMEOUT");
}

} // namespace
