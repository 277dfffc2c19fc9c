// The database commands over the run's connection list; handles count from 1 and stay until the run ends.
#include "commands/database_commands.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "commands/command_pattern.h"
#include "desktop/connection_strings.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_databases.h"
#include "interpreter/script_text.h"

namespace database_commands {

namespace {

// Messages run at most this often while a query is walked: one turn costs far more than a field.
constexpr uint64_t kMessageSliceMs = 5;

const std::string kNoDatabases = "Database connections are not available.";

// Lets the application's messages run during a long walk, on a time slice.
class MessageSlice {
public:
    explicit MessageSlice(InterpreterHost& host) : host_(host), last_(host.TickCount()) {}

    // The first call runs the messages at once, since taken_ is still false; later calls do so
    // only when 5 ms or more have passed since the last turn. After a turn at 1000, a call at 1004
    // returns and one at 1005 runs them.
    void Take()
    {
        const uint64_t now = host_.TickCount();
        if (taken_ && now - last_ < kMessageSliceMs) return;
        taken_ = true;
        last_ = now;
        host_.ProcessMessages();
    }

private:
    InterpreterHost& host_;
    uint64_t last_;
    bool taken_ = false;
};

// The connection of a handle from 1 to the count; none for any other.
TScriptDatabase* ConnectionOf(TRunContext& ctx, const std::string& handleText)
{
    const int32_t handle = StrToIntOrZero(ctx.Resolve(handleText));
    std::vector<std::unique_ptr<TScriptDatabase>>& list = ctx.Databases.Connections;
    // Handle 0, which is also what unreadable text gives, must stop here: it would pass the size
    // test and then index before the start of the list. With two connections, handle 2 gives entry
    // 1 and handle 3 gives null.
    if (handle < 1 || static_cast<size_t>(handle) > list.size()) return nullptr;
    return list[static_cast<size_t>(handle) - 1].get();
}

// The reason with every password value of the connection string masked, should a driver repeat one.
std::string WithoutPasswords(std::string reason, const std::string& connectionString)
{
    for (const TConnectionPair& pair : ParseConnectionString(connectionString)) {
        // An empty value would be found at every position, and the loop below would insert masks
        // without end.
        if (pair.Value.empty() || !IsPasswordKey(pair.Key)) continue;
        // The search resumes after the three asterisks just written, so a password that itself
        // consists of asterisks is not found again inside its own mask.
        for (size_t at = reason.find(pair.Value); at != std::string::npos; at = reason.find(pair.Value, at + 3))
            reason.replace(at, pair.Value.size(), "***");
    }
    return reason;
}

// A failed query or statement: only the reason in the error variable; the run goes on without a box.
void NoteDatabaseError(TRunContext& ctx, const std::string& reason) { SetResult(ctx, kErrorVariable, reason); }

// A failed close: the reason into the error variable, then the error report.
void ReportDatabaseError(TRunContext& ctx, const std::string& reason)
{
    NoteDatabaseError(ctx, reason);
    ReportCommandError(ctx, "Database Error: " + reason);
}

// What a walk reached, filled in as it goes, so the counts hold even when Error is set. Fields is
// the field count of the last row fetched and stays 0 when no row came.
struct TWalk {
    int64_t Rows = 0;
    size_t Fields = 0;
    std::optional<std::string> Error;
};

// Writes the rows into B_r_f until the end, a stop or an error.
TWalk WalkQuery(TRunContext& ctx, TScriptDatabase& database, const std::string& sql, const std::string& baseName)
{
    TWalk walk;
    MessageSlice messages(ctx.Host);
    try {
        const std::unique_ptr<TDatabaseQuery> query = database.OpenQuery(sql);
        // The stop is tested first, so no further row is fetched once it has arrived.
        while (!ctx.StopSeen() && query->NextRow()) {
            // Counted before its fields are written: a row cut short by a stop or an error is
            // still in the total.
            ++walk.Rows;
            walk.Fields = query->FieldCount();
            // Rows and fields both count from 1 in the names: with base name R, the first field of
            // the second row goes to R_2_1.
            const std::string rowPrefix = baseName + "_" + IntToStr(walk.Rows) + "_";
            for (size_t field = 0; field < walk.Fields; ++field) {
                SetResult(ctx, rowPrefix + IntToStr(static_cast<int64_t>(field) + 1), query->FieldText(field));
                messages.Take();
                // The messages just run may have brought the stop, so a wide row is left at once.
                if (ctx.StopSeen()) break;
            }
        }
    } catch (const TDatabaseError& error) {
        // Variables written for earlier rows keep their values; only the reason is added.
        walk.Error = error.what();
    }
    return walk;
}

}  // namespace

// The argument is cut before it is resolved, so a connection string held in a variable may contain
// commas. The handle variable's name is passed on unresolved.
void DBConnect(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string connectionString = ctx.Resolve(cut.Piece);
    const std::string& handleVariable = cut.Rest;
    ScriptDatabases* databases = ctx.Host.Databases();
    if (databases == nullptr) {
        SetResult(ctx, handleVariable, "ERR");
        SetResult(ctx, kErrorVariable, kNoDatabases);
        ReportCommandError(ctx, kNoDatabases);
        return;
    }
    std::vector<std::unique_ptr<TScriptDatabase>>& list = ctx.Databases.Connections;
    // The entry goes in before the opening and stays there if that fails, so a failed attempt uses
    // up a number: after one failure, the next success gets handle 2.
    list.push_back(databases->NewConnection(connectionString));
    TScriptDatabase& database = *list.back();
    std::string reason;
    try {
        database.Open(connectionString);
    } catch (const TDatabaseError& error) {
        reason = WithoutPasswords(error.what(), connectionString);
    }
    // Both are needed: an opening that raised no error but left the connection closed also counts
    // as failed.
    const bool connected = reason.empty() && database.Connected();
    if (connected) {
        SetResult(ctx, handleVariable, IntToStr(static_cast<int64_t>(list.size())));
        SetResult(ctx, kErrorVariable, "");
        return;
    }
    SetResult(ctx, handleVariable, "ERR");
    SetResult(ctx, kErrorVariable, reason.empty() ? "The connection did not open." : reason);
}

// Pieces are handle, SQL, base name, row count variable and field count variable. SQL containing
// commas must come from a variable, as the cut precedes the resolving. An unknown handle returns
// with every result variable, the error variable included, left as it was.
void DBQuery(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 5);
    TScriptDatabase* database = ConnectionOf(ctx, pieces[0]);
    if (database == nullptr) return;
    const TWalk walk = WalkQuery(ctx, *database, ctx.Resolve(pieces[1]), pieces[2]);
    SetResult(ctx, pieces[4], IntToStr(static_cast<int64_t>(walk.Fields)));
    SetResult(ctx, pieces[3], IntToStr(walk.Rows));
    if (walk.Error) return NoteDatabaseError(ctx, *walk.Error);
    SetResult(ctx, kErrorVariable, "");
}

// Pieces are handle, SQL and the variable for the row count, which receives 0 when the statement
// fails. As in DBQuery, an unknown handle changes nothing.
void DBExec(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    TScriptDatabase* database = ConnectionOf(ctx, pieces[0]);
    if (database == nullptr) return;
    int64_t rows = 0;
    std::optional<std::string> error;
    try {
        rows = database->Execute(ctx.Resolve(pieces[1]));
    } catch (const TDatabaseError& failure) {
        error = failure.what();
    }
    SetResult(ctx, pieces[2], IntToStr(rows));
    if (error) return NoteDatabaseError(ctx, *error);
    SetResult(ctx, kErrorVariable, "");
}

// The whole argument is the handle. The closed connection keeps its place in the list, because
// removing it would shift the handles of those after it.
void DBClose(TRunContext& ctx, const std::string& argument, int32_t)
{
    TScriptDatabase* database = ConnectionOf(ctx, argument);
    if (database == nullptr) return;
    try {
        database->Close();
    } catch (const TDatabaseError& error) {
        return ReportDatabaseError(ctx, error.what());
    }
    SetResult(ctx, kErrorVariable, "");
}

// Cuts the raw line at the same comma as DBConnect, then resolves each part. A comma inside a
// variable's value therefore stays within the masked part.
std::string LoggedConnectLine(TRunContext& ctx, const std::string& line)
{
    const size_t close = line.find('>');
    // Without a command mark the connection string cannot be told apart, so the whole line is
    // masked.
    if (close == std::string::npos) return MaskPasswords(TrimLeft(ctx.Resolve(line)));
    const std::string word = TrimLeft(ctx.Resolve(line.substr(0, close + 1)));
    const std::string argument = line.substr(close + 1);
    const size_t comma = argument.find(',');
    if (comma == std::string::npos) return word + MaskPasswords(ctx.Resolve(argument));
    return word + MaskPasswords(ctx.Resolve(argument.substr(0, comma))) + "," + ctx.Resolve(argument.substr(comma + 1));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("DBC", DBConnect);
    dispatcher.Bind("DBQ", DBQuery);
    dispatcher.Bind("DBE", DBExec);
    dispatcher.Bind("DBX", DBClose);
    // Only this command's line carries a connection string, so it alone gets its own log text.
    dispatcher.BindLogText("DBC", LoggedConnectLine);
}

}  // namespace database_commands
