// The DDE commands on a scripted DDE client: their arguments, the request's wait and what ends it, the conversation closed on every path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/dde_commands.h"
#include "desktop/dde_client.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

// A client whose one server serves the service "Srv" on the topic "Top". A request is answered
// with `answer` in the first round of messages at or after the clock's `answerAtTick`, or never.
class ScriptedClient : public ScriptDdeClient {
public:
    // No value means the server never answers; an empty string is an answer with empty text. The
    // tests need both.
    std::optional<std::string> answer;
    // A point on the host's clock, not a delay after the request, so tests set the clock to 0
    // before they rely on it.
    uint64_t answerAtTick = 0;
    std::vector<std::string> log;  // what was opened, asked, poked and closed
    // Kept in the client rather than in the conversation, so that a test can plant a leftover
    // answer before the command opens one.
    bool arrived = false;
    std::string text;
    bool requestPending = false;

    // One round of messages: delivers the answer when its time has come.
    void MessagesRun(uint64_t tick)
    {
        // Compares with "less than" because the clock may step past the exact tick between two
        // rounds of messages.
        if (!requestPending || tick < answerAtTick || !answer) return;
        requestPending = false;
        text = *answer;
        arrived = true;
    }

    std::unique_ptr<DdeConversation> OpenConversation(const std::string& service, const std::string& topic) override
    {
        log.push_back("open " + service + "|" + topic);
        // The attempt is already logged, but no conversation exists, so no "close" follows it.
        if (service != "Srv" || topic != "Top") return nullptr;
        return std::make_unique<Conversation>(*this);
    }

private:
    class Conversation : public DdeConversation {
    public:
        explicit Conversation(ScriptedClient& client) : client_(client) {}
        // The entry is written on destruction, so the log shows that the command let go of the
        // conversation, whichever way it ended.
        ~Conversation() override { client_.log.push_back("close"); }
        void RequestItem(const std::string& item) override
        {
            client_.log.push_back("request " + item);
            // Asking drops the earlier answer. A command that looked for a response before asking
            // would pick up the old text instead.
            client_.arrived = false;
            client_.text.clear();
            client_.requestPending = true;
        }
        bool ResponseArrived() const override { return client_.arrived; }
        std::string ResponseText() const override { return client_.text; }
        void Poke(const std::string& item, const std::string& data) override { client_.log.push_back("poke " + item + "=" + data); }

    private:
        ScriptedClient& client_;
    };
};

class DdeCommandsTest : public ::testing::Test {
protected:
    DdeCommandsTest()
    {
        // The answer can arrive only while the command lets the host process messages; a wait that
        // did not do so would not see it.
        run.host.onMessages = [this] { client.MessagesRun(run.host.tick); };
    }

    CommandTestRun run;
    ScriptedClient client;
};

TEST_F(DdeCommandsTest, ArgumentsAreCutWithTheRestResolvedAndTheVariableNameAsWritten)
{
    run.Set("REST", "Top,Item,R,7");
    // R holds a value of its own, so getting "R" back shows that the name is not exchanged for
    // what the variable holds.
    run.Set("R", "Elsewhere");
    run.Set("SVC", "Srv");
    const struct {
        const char* argument;
        dde_commands::TRequestArguments expected;
    } cases[] = {
        {"Srv,Top,Item,R,3", {"Srv", "Top", "Item", "R", 3}},
        {"%SVC%,%REST%", {"Srv", "Top", "Item", "R", 7}},
        // Whole seconds only; anything else is no limit.
        {"Srv,Top,Item,R,2.5", {"Srv", "Top", "Item", "R", 0}},
        {"Srv,Top,Item,R,", {"Srv", "Top", "Item", "R", 0}},
        // Too few pieces: the rest shifts into the time-out.
        {"Srv,Top,5", {"Srv", "Top", "", "", 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Reads the arguments alone, with no client involved. In the second case %REST% supplies
        // four pieces at once, so cutting has to go on inside the resolved text.
        const dde_commands::TRequestArguments read = dde_commands::ReadRequestArguments(run.ctx, c.argument);
        EXPECT_EQ(read.Service, c.expected.Service);
        EXPECT_EQ(read.Topic, c.expected.Topic);
        EXPECT_EQ(read.Item, c.expected.Item);
        EXPECT_EQ(read.ResultVariable, c.expected.ResultVariable);
        EXPECT_EQ(read.TimeoutSeconds, c.expected.TimeoutSeconds);
    }
}

TEST_F(DdeCommandsTest, TheWaitEndsOnTheAnswerTheTimeOutOrAStopAndAlwaysClosesTheConversation)
{
    const struct {
        const char* name;
        std::optional<std::string> answer;
        uint64_t answerAtTick;
        const char* argument;
        bool stopWhileWaiting;
        std::string expected;
        // Lower bound for the clock when the command returns, in milliseconds. A limit of 2
        // seconds lets an answer at 1500 through, while one at 2500 comes too late and the wait
        // ends at 2000 or after.
        uint64_t minimumTicks;
    } cases[] = {
        {"answered at once", "value", 0, "Srv,Top,Item,R,5", false, "value", 0},
        {"answered after a while, within the time-out", "late", 1500, "Srv,Top,Item,R,2", false, "late", 1400},
        {"answered empty", "", 3, "Srv,Top,Item,R,5", false, "", 0},
        {"never answered", std::nullopt, 0, "Srv,Top,Item,R,3", false, "DDE_TIMED_OUT", 3000},
        {"answered too late", "late", 2500, "Srv,Top,Item,R,2", false, "DDE_TIMED_OUT", 2000},
        {"never answered, stopped", std::nullopt, 0, "Srv,Top,Item,R,0", true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A stop requested in one case would otherwise end the wait of the next.
        run.host.state.StopRequested = false;
        client.log.clear();
        client.answer = c.answer;
        // Together with the flag below this is a finished answer. Results such as DDE_TIMED_OUT
        // come out right only if the request clears it first.
        client.answerAtTick = c.answerAtTick;
        // What an earlier request left: the routine must ask before it reads an answer.
        client.text = "stale";
        client.arrived = true;
        run.host.tick = 0;
        if (c.stopWhileWaiting)
            run.host.onMessages = [this] {
                // The client still gets its rounds, so the stop at tick 100 is the only difference
                // from the other cases.
                client.MessagesRun(run.host.tick);
                if (run.host.tick >= 100) run.host.state.StopRequested = true;
            };
        else
            run.host.onMessages = [this] { client.MessagesRun(run.host.tick); };
        dde_commands::RequestItemValue(run.ctx, client, c.argument);
        // R keeps its value between cases, so the empty results also show that the text left by
        // the case before was overwritten.
        EXPECT_EQ(run.Value("R"), c.expected);
        EXPECT_GE(run.host.tick, c.minimumTicks);
        // Exactly one request and one close, whether the wait ended by answer, time-out or stop.
        EXPECT_EQ(client.log, (std::vector<std::string>{"open Srv|Top", "request Item", "close"}));
    }
}

TEST_F(DdeCommandsTest, NoServerGivesServiceInvalidAtOnceAndAPokeNothing)
{
    dde_commands::RequestItemValue(run.ctx, client, "Other,Top,Item,R,30");
    EXPECT_EQ(run.Value("R"), "DDE_SERVICE_INVALID");
    // The clock has not moved, so the 30 seconds were not even begun.
    EXPECT_EQ(run.host.tick, 0u);
    dde_commands::PokeItemValue(run.ctx, client, "Srv,Elsewhere,Item,data");
    // Neither attempt got a conversation, so there is no request, no poke and no close.
    EXPECT_EQ(client.log, (std::vector<std::string>{"open Other|Top", "open Srv|Elsewhere"}));
    EXPECT_TRUE(run.host.boxes.empty());
}

TEST_F(DdeCommandsTest, APokePutsTheDataWithItsCommasIntoTheItem)
{
    run.Set("REST", "Top,Item,a, b");
    // Only the first commas separate; the one in "a, b" belongs to the data and keeps the space
    // after it.
    dde_commands::PokeItemValue(run.ctx, client, "Srv,%REST%");
    EXPECT_EQ(client.log, (std::vector<std::string>{"open Srv|Top", "poke Item=a, b", "close"}));
}

} // namespace
