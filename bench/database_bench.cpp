// Benchmark of DBQuery: 10,000 and 1,000 rows of 10 fields from a SQLite file over ODBC into variables.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_host.h"
#include "commands/database_commands.h"
#include "desktop/script_databases_win32.h"
#include "interpreter/run_context.h"
#include "interpreter/variable_table.h"
#include "tests/kit/host_path.h"

namespace {

// Must match the columns of the CREATE TABLE in main and the values FillStatement selects; it
// feeds just the printed per-field time.
constexpr int kFields = 10;

// A table of `rows` rows of ten fields: a number, words and a real.
std::string FillStatement(int rows)
{
    // The recursive part adds a row while i is below `rows`: with 1000, i = 999 still yields 1000,
    // and 1000 stops it, giving exactly 1000 rows.
    return "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) +
           ") SELECT i, 'name ' || i, 'street ' || i, 'town', i * 7, 'a longer text of the row ' || i, i % 13, 'x', "
           "i * 0.5, 'end' FROM n";
}

// Times the DBQuery alone; emptying and refilling the table come before the clock starts.
double QuerySeconds(TRunContext& ctx, int rows)
{
    // Without this the 10,000-row round would also read the 1,000 rows left from the round before.
    database_commands::DBExec(ctx, "1,DELETE FROM t,N", 0);
    // The statement has commas of its own, and commas also part the command's parameters, so it
    // travels in the variable S.
    SetVariable("S", FillStatement(rows), ctx.Vars);
    database_commands::DBExec(ctx, "1,%S%,N", 0);
    const auto start = std::chrono::steady_clock::now();
    database_commands::DBQuery(ctx, "1,SELECT * FROM t,B,RECS,FIELDS", 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    const BenchFolder folder("kolvex_database_bench");
    TScriptDatabases databases;
    BenchHost host;
    host.databases = &databases;
    TRunArguments arguments;
    TRunContext ctx(host, arguments);
    SetRunStartSwitches(ctx.Vars);
    SetVariable("DB", "Driver={SQLite3};Database=" + HostPath(folder.File("bench.db")), ctx.Vars);
    database_commands::DBConnect(ctx, "%DB%,H", 0);
    SetVariable("S", "CREATE TABLE t(c1, c2, c3, c4, c5, c6, c7, c8, c9, c10)", ctx.Vars);
    database_commands::DBExec(ctx, "1,%S%,N", 0);
    // The other commands name the connection as a literal 1, so the run goes on just when H holds
    // that number.
    if (ctx.Vars.Find("H")->VarValue != "1") {
        std::printf("no connection: %s\n", ctx.Vars.Find("DB_ERROR")->VarValue.c_str());
        return 1;
    }
    for (const int rows : {1000, 10000}) {
        const double seconds = QuerySeconds(ctx, rows);
        // 0.05 s for 10,000 rows would print as 0.05 * 1e6 / 100,000 = 0.5 us per field. RECS
        // comes from the query itself, so it shows whether the rows arrived.
        std::printf("DBQuery of %d rows x %d fields: %.3f s (%s rows read, %.1f us per field), boxes %lld\n", rows,
                    kFields, seconds, ctx.Vars.Find("RECS")->VarValue.c_str(), seconds * 1e6 / (rows * kFields),
                    static_cast<long long>(host.boxes));
    }
    return 0;
}
