// The telnet commands run through the dispatcher over a fake host and fake sessions.
#include "commands/telnet_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/run_entries.h"
#include "interpreter/runner.h"
#include "interpreter/script_telnet.h"
#include "tests/interpreter/fake_host.h"
#include "tests/kit/scratch_folder.h"

namespace {

// A session whose server greets with "Welcome to HOST" and then sends, one piece per slice of a wait,
// what the test queued. A wait counts 10 ms per slice; every slice asks keepWaiting first.
class FakeTelnet : public TScriptTelnet {
public:
    // Time is counted in slices and not by a clock, so long waits cost the tests nothing: a limit
    // of 2000 ms is reached at slice 200.
    static constexpr int64_t kSliceMilliseconds = 10;
    // A wait that runs longer than this has lost its way: the test fails instead of hanging.
    static constexpr int32_t kSliceLimit = 100000;

    // The counter belongs to the factory, so a test can still see how many sessions were freed
    // after the sessions themselves are gone.
    explicit FakeTelnet(int32_t& freed) : freed_(freed) {}
    ~FakeTelnet() override { ++freed_; }

    // Asks keepWaiting once before looking at the host name, so a run that is already stopped
    // fails even for a host that would accept. The only name refused is refused.test. The greeting
    // goes through Receive and is therefore part of both the log and the first response.
    bool Connect(const std::string& hostName, const std::string& portName, int64_t timeoutMilliseconds,
                 const TTelnetKeepWaiting& keepWaiting) override
    {
        host = hostName;
        port = portName;
        connectTimeout = timeoutMilliseconds;
        connected = keepWaiting() && hostName != "refused.test";
        if (connected) Receive("Welcome to " + hostName + "\r\n");
        return connected;
    }
    // Empties the response even on a closed session, which is what makes the next wait see only
    // text that arrived after this send. The log is left alone. The text is recorded only while
    // connected, so an empty list of sent texts proves that nothing went out.
    void Send(const std::string& text, const TTelnetKeepWaiting&) override
    {
        response_.clear();
        if (connected) sent.push_back(text);
    }
    // The order of the checks is the rule here: text that has already arrived wins over a closed
    // session, a closed session over the time-out, and the time-out over a stop. With the greeting
    // in place and "log", "in: " queued, slices 0 and 1 take one piece each and slice 2 finds
    // "login:".
    bool WaitFor(const std::string& text, int64_t timeoutMilliseconds, const TTelnetKeepWaiting& keepWaiting) override
    {
        waitTimeouts.push_back(timeoutMilliseconds);
        for (int32_t slice = 0; slice < kSliceLimit; ++slice) {
            if (response_.find(text) != std::string::npos) return true;
            if (!connected) return false;
            // Zero or less means no limit; such a wait ends only by a match, a closed session, a
            // stop or the slice limit.
            if (timeoutMilliseconds > 0 && slice * kSliceMilliseconds >= timeoutMilliseconds) return false;
            if (!keepWaiting()) return false;
            if (!arrivals.empty()) {
                Receive(arrivals.front());
                arrivals.pop_front();
            }
        }
        ADD_FAILURE() << "the wait never ended";
        return false;
    }
    void Close() override { connected = false; }
    const std::string& SessionLog() const override { return log_; }
    const std::string& LastResponse() const override { return response_; }

    std::string host;
    std::string port;
    // Stays -1 until Connect is called, so a time-out of 0 could be told from none.
    int64_t connectTimeout = -1;
    bool connected = false;
    std::deque<std::string> arrivals;
    std::vector<std::string> sent;
    // Noted on entry to each wait, so even a wait that succeeds at once leaves its time-out here.
    std::vector<int64_t> waitTimeouts;

private:
    // Both texts grow by the same data and only Send empties the response, so the log remains the
    // whole of what was received.
    void Receive(const std::string& data)
    {
        log_ += data;
        response_ += data;
    }

    int32_t& freed_;
    std::string log_;
    std::string response_;
};

class FakeTelnetSessions : public ScriptTelnetSessions {
public:
    std::unique_ptr<TScriptTelnet> NewSession() override
    {
        auto session = std::make_unique<FakeTelnet>(freed);
        // The plain pointer is noted before ownership passes to the caller. It dangles once the
        // run frees the session, after which only the number of entries may be used.
        made.push_back(session.get());
        return session;
    }

    std::vector<FakeTelnet*> made;  // owned by the run's list
    int32_t freed = 0;
};

// Runs single commands by their codes. The run's helpers such as Set and Value come from the
// protected base, and only Run is named again below.
class TelnetCommandsTest : public ::testing::Test, protected CommandTestRun {
protected:
    TelnetCommandsTest()
    {
        telnet_commands::Bind(host.dispatcher);
        host.telnetSessions = &sessions;
        AtLine(1);
    }

    using CommandTestRun::Run;

    // Indexes count the sessions made, from 0, while handles count from 1, so handle 1 is usually
    // Session(0). A connection tried without a session factory uses up a handle but makes no
    // session. An index that is too high throws instead of reading past the end.
    FakeTelnet& Session(size_t index) { return *sessions.made.at(index); }

    FakeTelnetSessions sessions;
};

TEST_F(TelnetCommandsTest, ConnectGivesHandlesFromOneAndZeroOnFailure)
{
    Set("HOST", "first.test");
    Run("TNC", "%HOST%,23,H1");
    Run("TNC", "refused.test,telnet,H2");
    Run("TNC", "third.test,2323,H3");
    EXPECT_EQ(Value("H1"), "1");
    EXPECT_EQ(Value("H2"), "0");
    EXPECT_EQ(Value("H3"), "3");  // the failed connection holds handle 2
    EXPECT_EQ(Session(0).host, "first.test");
    // The port travels as text, so a service name reaches the session unchanged.
    EXPECT_EQ(Session(1).port, "telnet");
    EXPECT_EQ(Session(0).connectTimeout, telnet_commands::kConnectTimeoutMilliseconds);
    // The failed connection left the log of the one before.
    EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to third.test\r\n");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(TelnetCommandsTest, WithoutSessionsAConnectionFails)
{
    host.telnetSessions = nullptr;
    Run("TNC", "first.test,23,H1");
    EXPECT_EQ(Value("H1"), "0");
    // The entry still counts: the next handle is 2.
    host.telnetSessions = &sessions;
    Run("TNC", "second.test,23,H2");
    EXPECT_EQ(Value("H2"), "2");
    // Handle 1 has an entry but no session, so this send must leave the log variable as the second
    // connection set it.
    Run("TNS", "1,text");
    EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to second.test\r\n");
}

TEST_F(TelnetCommandsTest, AWaitReturnsWhatArrivedSinceTheLastSend)
{
    Run("TNC", "host.test,23,H");
    // Queued after the connection and split inside the awaited word: the match has to be found in
    // the joined response, not within one piece.
    Session(0).arrivals = {"log", "in: "};
    Run("TNW", "%H%,login:,5,R");
    // The result is the whole response, not just the awaited text. The greeting is in it because
    // nothing has been sent yet, and the blank after "login:" because it came in the same piece.
    EXPECT_EQ(Value("R"), "Welcome to host.test\r\nlogin: ");
    EXPECT_EQ(Session(0).waitTimeouts, std::vector<int64_t>{5000});

    Set("LINE", "echo hi");
    // This send drops the greeting and the prompt from the response, but the session log checked
    // at the end still has them.
    Run("TNS", "1,%LINE%");
    Session(0).arrivals = {"echo hi\r\nhi\r\n", "$ "};
    Run("TNW", "1,$,7,R");
    EXPECT_EQ(Session(0).sent, std::vector<std::string>{"echo hi"});  // no line end added
    EXPECT_EQ(Value("R"), "echo hi\r\nhi\r\n$ ");
    EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to host.test\r\nlogin: echo hi\r\nhi\r\n$ ");
}

TEST_F(TelnetCommandsTest, AWaitThatMissesItsTextGivesTimeout)
{
    Run("TNC", "host.test,23,H");
    Session(0).arrivals = {"nothing awaited"};
    // The only piece arrives in slice 0, then the wait runs on to its 2 seconds. The missed text
    // still shows up in the log variable.
    Run("TNW", "1,never,2,R");
    EXPECT_EQ(Value("R"), "TIMEOUT");
    EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to host.test\r\nnothing awaited");
    // A closed session gives up at once.
    Run("TNQ", "1");
    // With no time limit, only the closed session can end this wait. Its handle stays valid after
    // the close, so R2 is written at all.
    Run("TNW", "1,never,0,R2");
    EXPECT_EQ(Value("R2"), "TIMEOUT");
    Run("TNS", "1,after close");
    EXPECT_TRUE(Session(0).sent.empty());
}

TEST_F(TelnetCommandsTest, TheTimeOutCountsWholeSeconds)
{
    struct TimeoutCase {
        std::string text;
        int64_t milliseconds;
    };
    // The largest number of milliseconds that is a whole number of seconds: 9223372036854775 *
    // 1000 = 9223372036854775000. Larger counts of seconds are held to it instead of overflowing
    // in the multiplication.
    const int64_t longest = INT64_MAX / 1000 * 1000;
    // A fraction, an empty text and a negative number all come out as 0, which means no limit
    // rather than no wait.
    const std::vector<TimeoutCase> cases = {
        {"2", 2000}, {"%T%", 4000}, {"0", 0}, {"", 0}, {"0.5", 0}, {"-3", 0}, {"9223372036854775807", longest}};
    Set("T", "4");
    Run("TNC", "host.test,23,H");
    for (const TimeoutCase& c : cases) {
        SCOPED_TRACE("time-out " + c.text);
        Session(0).waitTimeouts.clear();
        // The greeting already holds "Welcome" and nothing is sent, so each wait returns at once,
        // even those without a limit.
        Run("TNW", "1,Welcome," + c.text + ",R");
        EXPECT_EQ(Session(0).waitTimeouts, std::vector<int64_t>{c.milliseconds});
        EXPECT_EQ(Value("R"), "Welcome to host.test\r\n");
    }
}

TEST_F(TelnetCommandsTest, AStopDuringAWaitGivesTimeout)
{
    Run("TNC", "host.test,23,H");
    int64_t slices = 0;
    // The wait has no limit, so the stop alone can end it. A final count of exactly 50 shows that
    // the stop is noticed in the same slice, before messages are handled again.
    host.onMessages = [&] {
        if (++slices == 50) host.StopMacro();
    };
    Run("TNW", "1,never,0,R");
    EXPECT_EQ(Value("R"), "TIMEOUT");
    EXPECT_EQ(slices, 50);
}

TEST_F(TelnetCommandsTest, AStopDuringAConnectionFailsIt)
{
    // The stop comes before the connection, so the first question to keepWaiting already says no,
    // though host.test would have accepted.
    host.StopMacro();
    Run("TNC", "host.test,23,H");
    EXPECT_EQ(Value("H"), "0");
}

TEST_F(TelnetCommandsTest, TheSessionLogIsTheOneOfTheSessionActedOn)
{
    Run("TNC", "one.test,23,A");
    Run("TNC", "two.test,23,B");
    EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to two.test\r\n");
    // The close has to come last, since the others need an open session. The send empties the
    // response, so the wait for "Welcome" times out; the log variable must be set all the same.
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"TNS", "1,x"}, {"TNW", "1,Welcome,1,R"}, {"TNQ", "1"}};
    for (const auto& [code, argument] : commands) {
        SCOPED_TRACE(code);
        // Overwritten before each command, so a value left by the previous one cannot pass for
        // this one's.
        Set("TELNET_SESSIONLOG", "(before)");
        Run(code, argument);
        EXPECT_EQ(Value("TELNET_SESSIONLOG"), "Welcome to one.test\r\n");
    }
}

TEST_F(TelnetCommandsTest, InvalidHandlesDoNothingAtAll)
{
    Run("TNC", "one.test,23,A");
    Run("TNC", "refused.test,23,B");
    host.telnetSessions = nullptr;
    Run("TNC", "none.test,23,C");  // an entry without a session
    // Three entries exist by now: 1 is open, 2 was refused and 3 has no session. The list covers
    // numbers below and above the range, texts that are not numbers, and 3, which is in range but
    // has nothing to act on.
    const std::vector<std::string> handles = {"0", "-1", "4", "abc", "", "3"};
    for (const std::string& handle : handles) {
        SCOPED_TRACE("handle " + handle);
        Set("TELNET_SESSIONLOG", "(before)");
        Set("R", "(before)");
        Run("TNS", handle + ",text");
        Run("TNW", handle + ",Welcome,1,R");
        Run("TNQ", handle);
        EXPECT_EQ(Value("TELNET_SESSIONLOG"), "(before)");
        EXPECT_EQ(Value("R"), "(before)");
    }
    // The one open session was neither sent to nor closed, so a bad handle does not fall back to
    // the first entry.
    EXPECT_TRUE(Session(0).sent.empty());
    EXPECT_TRUE(Session(0).connected);
    EXPECT_TRUE(host.boxes.empty());
}

// Whole runs of the telnet commands over fake sessions.
class TelnetRunTest : public ::testing::Test {
protected:
    TelnetRunTest()
    {
        host.telnetSessions = &sessions;
        BindCoreCommands(host.dispatcher);
        telnet_commands::Bind(host.dispatcher);
        arguments.Name = "telnet";
        arguments.LogLevel = "2";
        arguments.LogFile = folder.File("run.log");
    }

    // Puts the script in a file and takes it through RunMacro, so lines are parsed, resolved and
    // logged as in a real run, unlike the single commands above.
    void Run(const std::string& script)
    {
        arguments.ScriptFile = folder.Write("telnet.scp", script);
        RunMacro(host, arguments, kDebugOff);
    }

    FakeHost host;
    FakeTelnetSessions sessions;
    ScratchFolder folder;
    TRunArguments arguments;
};

TEST_F(TelnetRunTest, TheRunFreesItsSessions)
{
    Run("TelnetConnect>one.test,23,A\r\nTelnetConnect>refused.test,23,B\r\n");
    ASSERT_EQ(sessions.made.size(), 2u);
    // The refused connection's session counts too: a failed entry keeps its session until the run
    // ends.
    EXPECT_EQ(sessions.freed, 2);
}

TEST_F(TelnetRunTest, ASendLogsItsTextAsWritten)
{
    // In a send only the handle is resolved for the log, so the value of %PASS% stays out of it.
    // The second send has no comma and therefore no text; its line is logged without resolving
    // even the handle.
    Run("TelnetConnect>one.test,23,H\r\n"
        "Let>PASS=hunter2\r\n"
        "TelnetSend>%H%,%PASS%\r\n"
        "TelnetSend>%H%\r\n"
        "TelnetWaitFor>%H%,%PASS%,1,R\r\n");
    EXPECT_EQ(LoggedTexts(arguments.LogFile), (std::vector<std::string>{"Started Macro : telnet",
                                                                        "TelnetConnect>one.test,23,H",
                                                                        "Let>PASS=hunter2",
                                                                        "TelnetSend>1,%PASS%",
                                                                        "TelnetSend>%H%",
                                                                        // Other lines log as they resolve.
                                                                        "TelnetWaitFor>1,hunter2,1,R",
                                                                        "Finished Macro : telnet"}));
}

} // namespace
