// Tests of the run log: the log line, appending to the log file, the variable dump and the watch list.
#include "interpreter/run_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/file_access.h"
#include "tests/interpreter/fake_host.h"

namespace {

// The fake clock stands still, so this same stamp opens each line that the tests below expect in a
// log file.
const std::string kStamp = "12/15/2026 09:05:03:042 - ";  // FakeHost's clock in the default formats

TEST(LogLineTest, DateTimeAndTextInTheUsersShortDateFormat)
{
    TFormatSettings dotted;
    dotted.ShortDateFormat = "dd.MM.yyyy";
    // The user's setting changes the date alone; the time keeps its colons and its three-digit
    // milliseconds, 7 becoming 007. An empty text still leaves the full stamp with its trailing
    // blank.
    const struct {
        TDateTimeParts when;
        TFormatSettings settings;
        std::string text;
        std::string line;
    } cases[] = {
        {{2026, 12, 15, 9, 5, 3, 42, 2}, {}, "Started Macro : x", "12/15/2026 09:05:03:042 - Started Macro : x"},
        {{2027, 1, 2, 23, 59, 59, 7, 6}, dotted, "", "02.01.2027 23:59:59:007 - "},
    };
    for (const auto& [when, settings, text, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(LogLine(text, when, settings), line);
    }
}

class RunLogTest : public testing::Test {
protected:
    RunLogTest()
    {
        // The order of these calls is the order of the table: line number, switches, MULTI, X. The
        // dump and the watch list are expected in exactly the reverse order.
        SetRunStartSwitches(vars_);
        vars_.NameLineNumberEntry();
        vars_.SetLineNumber(7);
        SetVariable("MULTI", "a\r\nb", vars_);
        SetVariable("X", "1", vars_);
    }

    FakeHost host_;
    ScratchFolder folder_;
    tVarArray vars_;
};

TEST_F(RunLogTest, WriteLogAppendsOneCrLfLinePerCallCreatingTheFile)
{
    const std::string log = folder_.File("run.log");
    WriteLog(host_, "one", log);
    WriteLog(host_, "two", log);
    // Compares raw bytes, so the CR LF ends and the absence of any extra line are checked as well.
    EXPECT_EQ(ScratchFolder::ReadFileBytes(log), kStamp + "one\r\n" + kStamp + "two\r\n");
}

TEST_F(RunLogTest, WriteLogSwallowsAPathThatCannotBeOpened)
{
    // An empty path, a file in a folder that does not exist, and a path that is itself a folder.
    // The checks after the loop make sure that the failed writes neither created the missing
    // folder nor replaced the existing one.
    for (const std::string& path : {std::string(), folder_.File("missing") + "/run.log", folder_.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(WriteLog(host_, "text", path));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.File("missing")));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path()));
}

TEST_F(RunLogTest, DumpWritesTheVariablesFromTheLastDownToLineNumber)
{
    const struct {
        bool namesOnly;
        std::vector<std::string> entries;
    } cases[] = {
        // A value with a line break spans two lines of the file; only the first carries the stamp.
        {false, {"X=1", "MULTI=a\r\nb", "IGNORESPACES=0", "VAREXPLICIT=0", "_LINE_NUM=7"}},
        {true, {"X", "MULTI", "IGNORESPACES", "VAREXPLICIT", "_LINE_NUM"}},
    };
    for (const auto& [namesOnly, entries] : cases) {
        SCOPED_TRACE(namesOnly);
        // A file for each case, since dumps append and the second would otherwise follow the
        // first.
        const std::string log = folder_.File(namesOnly ? "names.log" : "values.log");
        DumpVariables(host_, log, vars_, namesOnly);
        std::string expected = kStamp + "*** START VARIABLES ***\r\n";
        // The stamp is put before each entry and not before each line, so the second line of MULTI
        // stands in the file without one.
        for (const std::string& entry : entries) expected += kStamp + entry + "\r\n";
        expected += kStamp + "*** END VARIABLES ***\r\n";
        EXPECT_EQ(ScratchFolder::ReadFileBytes(log), expected);
    }
}

TEST_F(RunLogTest, WatchListIsReplacedByTheVariablesFromTheLastDown)
{
    // The old entry must be gone afterwards: the list is replaced, not added to.
    std::vector<std::string> watch = {"stale"};
    RefreshWatchList(vars_, watch);
    EXPECT_EQ(watch, (std::vector<std::string>{"X=1", "MULTI=a\r\nb", "IGNORESPACES=0", "VAREXPLICIT=0",
                                                "_LINE_NUM=7"}));
}

} // namespace
