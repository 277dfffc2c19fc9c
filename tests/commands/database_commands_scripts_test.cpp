// Whole runs of the database commands through runscript.exe against a SQLite file the test makes,
// reached over ODBC (the driver named SQLite3 of the machine's ODBC).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/host_path.h"
#include "tests/kit/script_harness.h"

namespace {

using Texts = std::vector<std::string>;

// The password the scripts hand over; it must never reach a box, a variable or the log.
const std::string kPassword = "Zebra42";

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DatabaseScripts : public testing::Test {
protected:
    DatabaseScripts()
    {
        // The file does not exist yet: the driver makes it at the first connection.
        connection_ = "Driver={SQLite3};Database=" + HostPath(harness_.Folder()) + "/stock.db";
    }

    // The script's lines after one that sets DB to the connection string.
    TScriptRun Run(const std::string& lines, const Texts& answers = {}, const std::string& parameters = {}) const
    {
        TScriptOptions options;
        options.Answers = answers;
        options.Parameters = parameters;
        return harness_.RunScript("Let>DB=" + connection_ + "\n" + lines, options);
    }

    // Makes the table `stock` with two rows (a blob, a NULL, a text outside code page 1252).
    void MakeStock() const
    {
        const TScriptRun run = Run(
            "DBConnect>%DB%,H\n"
            "Let>S=CREATE TABLE stock(name TEXT, qty INTEGER, picture BLOB, note TEXT)\n"
            "DBExec>%H%,%S%,C\n"
            "Let>S=INSERT INTO stock VALUES('pear', 3, X'00FF10', NULL), ('plum', 12, NULL, char(233, 937, 97))\n"
            "DBExec>%H%,%S%,N\n"
            "Let>MACRO_RESULT=%H%|%N%|[%DB_ERROR%]");
        ASSERT_EQ(run.Result(), "1|2|[]") << run.Errors;
        ASSERT_TRUE(run.Boxes.empty());
    }

    TScriptHarness harness_;
    std::string connection_;
};

TEST_F(DatabaseScripts, QueryExecAndCloseOnARealDatabase)
{
    MakeStock();
    const TScriptRun run = Run(
        "DBConnect>%DB%,H\n"
        "DBExec>%H%,UPDATE stock SET qty = qty + 1,UPDATED\n"
        "DBExec>%H%,UPDATE stock SET qty = 0 WHERE name = 'none',NONE\n"
        "Let>S=SELECT name, qty, picture, note FROM stock ORDER BY name\n"
        "DBQuery>%H%,%S%,B,RECS,FIELDS\n"
        "DBQuery>%H%,SELECT name FROM stock WHERE qty > 100,E,ERECS,EFIELDS\n"
        "DBClose>%H%\n"
        "Let>MACRO_RESULT=%UPDATED%|%NONE%|%RECS%|%FIELDS%|%B_1_1%|%B_1_2%|[%B_1_3%]|[%B_1_4%]|%B_2_1%|%B_2_2%|[%B_2_3%]"
        "|%B_2_4%|%B_3_1%|%ERECS%|%EFIELDS%|%E_1_1%");
    // The NULLs read empty, the blob as hexadecimal digits, the omega as "?".
    EXPECT_EQ(run.Result(), "2|0|2|4|pear|4|[00FF10]|[]|plum|13|[]|\xE9?a|%B_3_1%|0|0|%E_1_1%") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
}

TEST_F(DatabaseScripts, InvalidHandlesDoNothing)
{
    MakeStock();
    const TScriptRun run = Run(
        "DBConnect>%DB%,H\n"
        "DBQuery>0,SELECT name FROM stock,B,RECS,FIELDS\n"
        "DBQuery>2,SELECT name FROM stock,B,RECS,FIELDS\n"
        "DBExec>0,DELETE FROM stock,N\n"
        "DBExec>-1,DELETE FROM stock,N\n"
        "DBClose>0\n"
        "DBClose>2\n"
        "DBQuery>%H%,SELECT count(*) FROM stock,C,CRECS,CFIELDS\n"
        "Let>MACRO_RESULT=%RECS%|%N%|%C_1_1%");
    EXPECT_EQ(run.Result(), "%RECS%|%N%|2") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
}

TEST_F(DatabaseScripts, AConnectionThatFailsGivesErrAndTheRunGoesOn)
{
    const TScriptRun run = Run(
        "DBConnect>Driver={No Such Driver};PWD=" + kPassword + ",FIRST\n"
        "DBConnect>%DB%,SECOND\n"
        "Let>WHY=%DB_ERROR%\n"
        "DBConnect>Driver={No Such Driver};PWD=" + kPassword + ",THIRD\n"
        "Let>MACRO_RESULT=%FIRST%|%SECOND%|[%WHY%]|%THIRD%|%DB_ERROR%");
    const std::string result = run.Result();
    EXPECT_EQ(result.substr(0, 12), "ERR|2|[]|ERR") << result << run.Errors;
    EXPECT_GT(result.size(), 13u) << "the reason of the failure";
    EXPECT_EQ(result.find(kPassword), std::string::npos) << result;
    EXPECT_TRUE(run.Boxes.empty());
}

TEST_F(DatabaseScripts, ABadStatementShowsNoBoxAndIsNamed)
{
    MakeStock();
    const struct {
        std::string name;
        std::string line;
        std::string counts;  // what the result holds before the reason
    } cases[] = {
        {"query", "DBQuery>%H%,SELEKT nonsense,B,RECS,FIELDS\nLet>MACRO_RESULT=%RECS%|%FIELDS%|%DB_ERROR%", "0|0|"},
        {"exec", "DBExec>%H%,DELETE FROM nowhere,N\nLet>MACRO_RESULT=%N%|%DB_ERROR%", "0|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = Run("Let>MACRO_RESULT=before\nDBConnect>%DB%,H\n" + c.line);
        const std::string result = run.Result();
        EXPECT_EQ(result.substr(0, c.counts.size()), c.counts) << result << run.Errors;
        // The reason the database gave.
        EXPECT_GT(result.size(), c.counts.size()) << result;
        EXPECT_TRUE(run.Boxes.empty());
    }
}

TEST_F(DatabaseScripts, PasswordsStayOutOfTheRunLog)
{
    const std::string log = harness_.Folder() + "\\run.log";
    // The run's LOGFILE parameter logs every line.
    const TScriptRun run = Run(
        "DBConnect>%DB%;PWD=" + kPassword + ",H\n"
        "DBConnect>Driver={No Such Driver};Password={" + kPassword + ";x},H2\n"
        "Let>MACRO_RESULT=%H%|%H2%",
        {}, "LOGFILE=" + log);
    EXPECT_EQ(run.Result(), "1|ERR") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
    const std::string logged = ReadWholeFile(log);
    EXPECT_NE(logged.find("DBConnect>"), std::string::npos) << logged;
    EXPECT_NE(logged.find("PWD=***,"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Password=***,"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(kPassword), std::string::npos) << logged;
}

}  // namespace
