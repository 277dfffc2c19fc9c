// DBConnect, DBQuery, DBExec and DBClose over fake databases that answer from tables, and the run log of a DBConnect line.
#include "commands/database_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/run_entries.h"
#include "interpreter/runner.h"
#include "interpreter/script_databases.h"
#include "tests/interpreter/fake_host.h"

namespace {

using Texts = std::vector<std::string>;
using Rows = std::vector<Texts>;

// What the fake databases know: the rows of each query, the rows each statement changes, the
// statements they refuse (with the reason), and the connection strings that do not open.
struct FakeData {
    // Keyed by the exact SQL text after variables are resolved. A query with no entry here is no
    // error: it opens and yields no rows.
    std::map<std::string, Rows> queries;
    // A statement with no entry here succeeds and reports 0 rows changed.
    std::map<std::string, int64_t> statements;
    // Checked for queries and statements alike, so one entry makes the same SQL fail through DBQ
    // and through DBE.
    std::map<std::string, std::string> refused;
    // A query that fails after this many rows, with this reason.
    std::map<std::string, std::pair<size_t, std::string>> failingAfter;
    // Compared with the whole connection string, so a test that wants another string refused has
    // to put that exact string here.
    std::string badConnection = "Driver=missing";
    // Shared by all connections of one FakeDatabases, so it also shows the order of calls across
    // connections.
    std::vector<std::string> log;  // "new ...", "open ...", "close", "query ...", "exec ..."
};

// A forward cursor over fixed rows. FieldCount and FieldText read the row that the last successful
// NextRow moved to. Before that, current_ is 0 and does not mean a row was read; with no rows at
// all, indexing it would run past the end.
class FakeQuery final : public TDatabaseQuery {
public:
    FakeQuery(const Rows& rows, std::optional<std::pair<size_t, std::string>> failure) : rows_(rows), failure_(failure) {}
    bool NextRow() override
    {
        // Tested before the end of the rows, so a failure set at exactly the row count still
        // throws instead of ending normally. With {2, reason} and three rows, the first two calls
        // return true and the third throws.
        if (failure_ && next_ == failure_->first) throw TDatabaseError(failure_->second);
        if (next_ >= rows_.size()) return false;
        current_ = next_++;
        return true;
    }
    size_t FieldCount() override { return rows_[current_].size(); }
    // The index counts from 0, while the variables the command writes count fields from 1. An
    // index past the row's end throws std::out_of_range.
    std::string FieldText(size_t index) override { return rows_[current_].at(index); }

private:
    // A copy, because OpenQuery may pass a temporary empty Rows that is gone once the query has
    // been built.
    Rows rows_;
    std::optional<std::pair<size_t, std::string>> failure_;
    size_t next_ = 0;
    size_t current_ = 0;
};

class FakeDatabase final : public TScriptDatabase {
public:
    explicit FakeDatabase(FakeData& data) : data_(data) {}
    void Open(const std::string& connectionString) override
    {
        // Logged before the check, so an attempt that fails still leaves its "open" entry.
        data_.log.push_back("open " + connectionString);
        // The message repeats the password on purpose, so that a test can see whether it is masked
        // on its way to DB_ERROR. connected_ stays false after the throw.
        if (connectionString == data_.badConnection) throw TDatabaseError("Data source not found (pwd was s3cret)");
        connected_ = true;
    }
    bool Connected() override { return connected_; }
    void Close() override
    {
        data_.log.push_back("close");
        connected_ = false;
    }
    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string& sql) override
    {
        data_.log.push_back("query " + sql);
        // Comes after the log entry, so a refused query is still seen to have reached the
        // database.
        Refuse(sql);
        const auto failing = data_.failingAfter.find(sql);
        std::optional<std::pair<size_t, std::string>> failure;
        if (failing != data_.failingAfter.end()) failure = failing->second;
        const auto rows = data_.queries.find(sql);
        return std::make_unique<FakeQuery>(rows == data_.queries.end() ? Rows{} : rows->second, failure);
    }
    int64_t Execute(const std::string& sql) override
    {
        data_.log.push_back("exec " + sql);
        Refuse(sql);
        const auto rows = data_.statements.find(sql);
        return rows == data_.statements.end() ? 0 : rows->second;
    }

private:
    // Throws the reason listed for exactly this SQL and simply returns for any other text, so
    // callers go on only with SQL that is accepted.
    void Refuse(const std::string& sql)
    {
        const auto refused = data_.refused.find(sql);
        if (refused != data_.refused.end()) throw TDatabaseError(refused->second);
    }

    // Refers to the data inside FakeDatabases, which must therefore outlive the connections made
    // from it.
    FakeData& data_;
    bool connected_ = false;
};

class FakeDatabases final : public ScriptDatabases {
public:
    FakeData data;
    // Only creates the object; opening it is a separate call. Each connection that is made and
    // then opened thus leaves two log entries, "new ..." followed by "open ...".
    std::unique_ptr<TScriptDatabase> NewConnection(const std::string& connectionString) override
    {
        data.log.push_back("new " + connectionString);
        return std::make_unique<FakeDatabase>(data);
    }
};

class DatabaseHost : public FakeHost {
public:
    FakeDatabases databases;
    bool withDatabases = true;
    // With withDatabases false the host answers null, which is how a host without database support
    // looks to the commands.
    ScriptDatabases* Databases() override { return withDatabases ? &databases : nullptr; }
};

class DatabaseCommandsTest : public testing::Test {
protected:
    DatabaseCommandsTest()
    {
        database_commands::Bind(host.dispatcher);
        SetRunStartSwitches(ctx.Vars);
        ctx.Vars.NameLineNumberEntry();
        // Gives error boxes the "Line: 7" prefix that the test of a host without databases
        // expects.
        ctx.Vars.SetLineNumber(7);
        FakeData& data = host.databases.data;
        data.queries["SELECT name, qty FROM stock"] = {{"pear", "3"}, {"plum", "12"}};
        data.queries["SELECT id FROM stock"] = {{"1"}, {"2"}, {"3"}};
        data.statements["UPDATE stock SET qty = 0"] = 2;
        data.refused["SELEKT nonsense"] = "near \"SELEKT\": syntax error";
    }

    // Goes straight to the dispatcher with a command code and its raw argument. Variables in the
    // argument are still unresolved here, so splitting and resolving are part of what is tested.
    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }
    void Set(const std::string& name, const std::string& value) { SetVariable(name, value, ctx.Vars); }
    // Answers "(unset)" for a name that does not exist, so that a variable never written can be
    // told from one written as empty.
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
    // The first call in a test gives handle 1, which several tests then write literally at the
    // start of their arguments.
    void Connect(const std::string& variable = "H") { Run("DBC", "Driver=fake," + variable); }

    DatabaseHost host;
    TRunArguments args;
    // Declared last and so destroyed first: the connections held in ctx.Databases go before the
    // host whose FakeData they refer to.
    TRunContext ctx{host, args};
};

// A handle is the position of the connect attempt, and a failed attempt uses up its position. The
// first connect gives ERR, so the next two give 2 and 3 and the list holds three entries.
TEST_F(DatabaseCommandsTest, ConnectGivesHandlesInOrderAndErrForOneThatDoesNotOpen)
{
    // The comma belongs to the connection string and must not be taken for the one that separates
    // the variable name.
    Set("CS", "Driver=fake;Database=a,b");
    Run("DBC", "Driver=missing,FIRST");
    Run("DBC", "%CS%,SECOND");
    Run("DBC", "Driver=fake,THIRD");

    EXPECT_EQ(Value("FIRST"), "ERR");
    EXPECT_EQ(Value("SECOND"), "2");
    EXPECT_EQ(Value("THIRD"), "3");
    EXPECT_EQ(ctx.Databases.Connections.size(), 3u);
    EXPECT_EQ(host.databases.data.log[0], "new Driver=missing");
    // Entries 0 and 1 are the "new" and "open" of the failed attempt, and 2 and 3 those of the
    // second one.
    EXPECT_EQ(host.databases.data.log[3], "open Driver=fake;Database=a,b");
    EXPECT_TRUE(BoxTexts().empty());
    // The first connect failed, but the later successes have emptied the variable again.
    EXPECT_EQ(Value("DB_ERROR"), "");
}

TEST_F(DatabaseCommandsTest, ConnectFailureKeepsThePasswordOutOfTheErrorVariable)
{
    // The password stands in braces here while the fake's message names it bare. Masking has to
    // look for the text without its braces, or s3cret would stay in DB_ERROR.
    host.databases.data.badConnection = "Driver=missing;PWD={s3cret}";
    Run("DBC", "Driver=missing;PWD={s3cret},H");

    EXPECT_EQ(Value("H"), "ERR");
    EXPECT_EQ(Value("DB_ERROR"), "Data source not found (pwd was ***)");
}

// Unlike a connection that fails to open, a missing database service shows a box, and no entry is
// added to the list, so no handle is used up.
TEST_F(DatabaseCommandsTest, HostWithoutDatabasesReportsAndGivesErr)
{
    host.withDatabases = false;
    Run("DBC", "Driver=fake;PWD=s3cret,H");

    EXPECT_EQ(Value("H"), "ERR");
    EXPECT_EQ(BoxTexts(), (Texts{"Line: 7 Database connections are not available."}));
    EXPECT_TRUE(ctx.Databases.Connections.empty());
}

// Values go to BASE_row_field, both counted from 1: "plum", the first field of the second row,
// lands in A_2_1. A query without rows gives 0 for both counts, as the field count comes with a
// row.
TEST_F(DatabaseCommandsTest, QueryWritesEveryFieldAndBothCounts)
{
    // Each case writes under its own base name, so that what it must not write is plain.
    const struct {
        std::string sql;
        std::string base;
        // Expected values by variable name; "(unset)" marks a name just past the last row or
        // field, which must not be created.
        std::map<std::string, std::string> written;
        std::string records;
        std::string fields;
    } cases[] = {
        {"SELECT name, qty FROM stock", "A",
         {{"A_1_1", "pear"}, {"A_1_2", "3"}, {"A_2_1", "plum"}, {"A_2_2", "12"}, {"A_3_1", "(unset)"}}, "2", "2"},
        {"SELECT id FROM stock", "B", {{"B_1_1", "1"}, {"B_3_1", "3"}, {"B_1_2", "(unset)"}}, "3", "1"},
        {"SELECT * FROM empty", "C", {{"C_1_1", "(unset)"}}, "0", "0"},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The SQL comes from a variable, as it may hold commas.
        Set("SQL", c.sql);
        // RECS and FIELDS are reused by all cases, so the empty query has to overwrite the 3 and 1
        // left by the one before it.
        Run("DBQ", "%H%,%SQL%," + c.base + ",RECS,FIELDS");
        for (const auto& [name, value] : c.written) EXPECT_EQ(Value(name), value) << name;
        EXPECT_EQ(Value("RECS"), c.records);
        EXPECT_EQ(Value("FIELDS"), c.fields);
        EXPECT_EQ(Value("DB_ERROR"), "");
        EXPECT_TRUE(BoxTexts().empty());
    }
}

// A query or statement that fails never raises: no box, the run goes on, and DB_ERROR holds why.
TEST_F(DatabaseCommandsTest, SqlErrorsShowNoBoxAndAreNamedInTheErrorVariable)
{
    // Two of the three rows are delivered before the third read throws, hence RECS 2 and R_2_1
    // holding "2".
    host.databases.data.failingAfter["SELECT id FROM stock"] = {2, "disk I/O error"};
    Connect();
    const struct {
        std::string code;
        std::string argument;
        std::map<std::string, std::string> written;
        std::string reason;
    } cases[] = {
        {"DBQ", "1,SELEKT nonsense,R,RECS,FIELDS", {{"RECS", "0"}, {"FIELDS", "0"}}, "near \"SELEKT\": syntax error"},
        // The rows read before the failure stay, and the counts say so.
        {"DBQ", "1,SELECT id FROM stock,R,RECS,FIELDS", {{"RECS", "2"}, {"FIELDS", "1"}, {"R_2_1", "2"}},
         "disk I/O error"},
        {"DBE", "1,SELEKT nonsense,N", {{"N", "0"}}, "near \"SELEKT\": syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // A box answered Abort would stop the run: none is asked.
        host.answers = {TModalResult::mrAbort};
        Run(c.code, c.argument);
        for (const auto& [name, value] : c.written) EXPECT_EQ(Value(name), value) << name;
        EXPECT_EQ(Value("DB_ERROR"), c.reason);
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(host.stopCalls, 0);
        // A success afterwards empties the error variable.
        Run("DBE", "1,UPDATE stock SET qty = 0,N");
        EXPECT_EQ(Value("DB_ERROR"), "");
    }
}

TEST_F(DatabaseCommandsTest, ExecGivesTheRowsAffectedAndTheSqlAsWritten)
{
    Connect();
    Set("T", "stock");
    // The fake finds its entry only by the exact SQL, so the 2 in N already proves that %T% was
    // resolved and that nothing else in the text changed.
    Run("DBE", "%H%,UPDATE %T% SET qty = 0,N");
    EXPECT_EQ(Value("N"), "2");
    EXPECT_EQ(host.databases.data.log.back(), "exec UPDATE stock SET qty = 0");
}

TEST_F(DatabaseCommandsTest, InvalidHandlesDoNothing)
{
    Connect();
    // Only handle 1 exists, so 0 and 2 are the nearest misses on either side; the rest are
    // negative, not a number and empty.
    for (const std::string handle : {"0", "2", "-1", "x", ""}) {
        SCOPED_TRACE(handle);
        // Connect has logged its own "new" and "open"; without clearing them the log could not
        // show that the commands reached no database.
        host.databases.data.log.clear();
        Run("DBQ", handle + ",SELECT id FROM stock,R,RECS,FIELDS");
        Run("DBE", handle + ",UPDATE stock SET qty = 0,N");
        Run("DBX", handle);
        EXPECT_TRUE(host.databases.data.log.empty());
        // An invalid handle leaves the result variables alone, whereas an SQL error writes 0 to
        // them.
        EXPECT_EQ(Value("RECS"), "(unset)");
        EXPECT_EQ(Value("N"), "(unset)");
        EXPECT_TRUE(BoxTexts().empty());
    }
}

// Closing does not free the position: the second connect gets 2 rather than 1 again, and the
// closed connection stays in the list, no longer connected.
TEST_F(DatabaseCommandsTest, CloseClosesAndKeepsTheHandle)
{
    Connect();
    Run("DBX", "%H%");
    Connect("H2");
    EXPECT_EQ(host.databases.data.log.back(), "open Driver=fake");
    EXPECT_EQ(Value("H2"), "2");
    EXPECT_FALSE(ctx.Databases.Connections[0]->Connected());
}

TEST_F(DatabaseCommandsTest, QueryLetsMessagesRunAndEndsOnAStop)
{
    Rows many(50, Texts{"a", "b"});
    host.databases.data.queries["SELECT many"] = many;
    Connect();
    // Stops the run the first time the query lets messages through. That happens after the first
    // field, so R_1_1 is written and R_1_2 is not, yet the row already begun counts in RECS.
    host.onMessages = [&] { host.StopMacro(); };
    Run("DBQ", "1,SELECT many,R,RECS,FIELDS");
    EXPECT_GE(host.processMessagesCalls, 1);
    EXPECT_EQ(Value("RECS"), "1");
    EXPECT_EQ(Value("R_1_1"), "a");
    EXPECT_EQ(Value("R_1_2"), "(unset)");
    EXPECT_EQ(Value("R_2_1"), "(unset)");
}

// ---- The run log ----

class DatabaseRunLogTest : public testing::Test {
protected:
    DatabaseRunLogTest()
    {
        // The script uses Let as well, which is not one of the database commands.
        BindCoreCommands(host.dispatcher);
        database_commands::Bind(host.dispatcher);
        arguments.Name = "test";
        arguments.LogLevel = "3";
        arguments.LogFile = folder.File("run.log");
    }

    DatabaseHost host;
    ScratchFolder folder;
    TRunArguments arguments;
};

// The key is matched in any case and with spaces around the equals sign, which stay in the log. A
// braced value counts as one, so the semicolon in {se;cret} does not end it. After the masked
// value the rest of the string is kept, as with UID=me.
TEST_F(DatabaseRunLogTest, ConnectLinesLogWithoutTheirPasswords)
{
    arguments.ScriptFile = folder.Write("script.scp",
                                        "Let>SECRET=Driver=fake;Pwd = {se;cret}\r\n"
                                        "DBConnect>%SECRET%,H\r\n"
                                        "DBConnect>Driver=fake;PASSWORD=hunter2;UID=me,H\r\n"
                                        "DBExec>%H%,UPDATE t SET Password=1,N\r\n");
    RunMacro(host, arguments, kDebugOff);

    const Texts logged = LoggedTexts(arguments.LogFile);
    // The handle variable logs as its value once it has one: H is unset at the first START, 1 at
    // its END, and still 1 when the second connect starts, which then sets it to 2.
    EXPECT_EQ(logged, (Texts{"Started Macro : test",
                             "START: Let>SECRET=Driver=fake;Pwd = {se;cret}",
                             "  END: Let>SECRET=Driver=fake;Pwd = {se;cret}",
                             "START: DBConnect>Driver=fake;Pwd = ***,H",
                             "  END: DBConnect>Driver=fake;Pwd = ***,1",
                             "START: DBConnect>Driver=fake;PASSWORD=***;UID=me,1",
                             "  END: DBConnect>Driver=fake;PASSWORD=***;UID=me,2",
                             // Other lines log as they resolve.
                             "START: DBExec>2,UPDATE t SET Password=1,N",
                             "  END: DBExec>2,UPDATE t SET Password=1,N",
                             "Finished Macro : test"}));
}

}  // namespace
