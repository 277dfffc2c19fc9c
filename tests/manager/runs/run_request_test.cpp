// Tests of run requests: name, parameters and log file cut from the text, the service's prefix, web addresses.
#include <string>

#include <gtest/gtest.h>

#include "manager/runs/run_request.h"

namespace {

struct RequestCase {
    const char* text;
    // Fields a case leaves out keep TRunRequest's own defaults, and the test compares those as
    // well.
    TRunRequest expected;
};

TEST(RunRequest, CutsNameParametersAndLogFile)
{
    // The text is cut at its first slash, whatever that slash belongs to: "C:/scripts/a.scp"
    // becomes the name "C:" with parameters "scripts/a.scp", while the same path with backslashes
    // stays whole. The log file's value ends before the next parameter and is trimmed. Only
    // LOGFILE in capitals is recognised; in small letters it is an ordinary parameter.
    const RequestCase cases[] = {
        {"MyMacro", {.Name = "MyMacro"}},
        {"  MyMacro \t", {.Name = "MyMacro"}},
        {"", {}},
        {"MyMacro /Count=3", {.Name = "MyMacro", .Parameters = "Count=3"}},
        {" MyMacro  /  Count=3 ", {.Name = "MyMacro", .Parameters = "Count=3"}},
        {"MyMacro /", {.Name = "MyMacro"}},
        {"C:/scripts/a.scp", {.Name = "C:", .Parameters = "scripts/a.scp"}},
        {"C:\\scripts\\a.scp", {.Name = "C:\\scripts\\a.scp"}},
        {"MyMacro /LOGFILE=c:\\logs\\run.log /Count=3",
         {.Name = "MyMacro", .Parameters = "LOGFILE=c:\\logs\\run.log /Count=3", .LogFile = "c:\\logs\\run.log",
          .LogLevel = "1", .Purge = "0", .LogFileGiven = true}},
        {"MyMacro /Count=3 /LOGFILE= run.log ",
         {.Name = "MyMacro", .Parameters = "Count=3 /LOGFILE= run.log", .LogFile = "run.log", .LogLevel = "1",
          .Purge = "0", .LogFileGiven = true}},
        {"MyMacro /LOGFILE=",
         {.Name = "MyMacro", .Parameters = "LOGFILE=", .LogLevel = "1", .Purge = "0", .LogFileGiven = true}},
        {"MyMacro /logfile=run.log", {.Name = "MyMacro", .Parameters = "logfile=run.log"}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TRunRequest request = ParseRunRequest(c.text);
        EXPECT_EQ(request.Name, c.expected.Name);
        EXPECT_EQ(request.Parameters, c.expected.Parameters);
        EXPECT_EQ(request.LogFile, c.expected.LogFile);
        EXPECT_EQ(request.LogLevel, c.expected.LogLevel);
        EXPECT_EQ(request.Purge, c.expected.Purge);
        // Checked apart from LogFile because "/LOGFILE=" gives an empty file name and still counts
        // as given, with level "1" and purge "0".
        EXPECT_EQ(request.LogFileGiven, c.expected.LogFileGiven);
    }
}

TEST(RunRequest, StripsOnlyALeadingServicePrefix)
{
    EXPECT_EQ(StripServicePrefix("-SVC:MyMacro"), "MyMacro");
    EXPECT_EQ(StripServicePrefix("-SVC:"), "");
    EXPECT_EQ(StripServicePrefix("MyMacro"), "MyMacro");
    // The prefix counts only in capitals and at the very start, so a blank before it is enough to
    // keep it. It is taken off once: a second one stays as part of the text.
    EXPECT_EQ(StripServicePrefix("-svc:MyMacro"), "-svc:MyMacro");
    EXPECT_EQ(StripServicePrefix(" -SVC:MyMacro"), " -SVC:MyMacro");
    EXPECT_EQ(StripServicePrefix("-SVC:-SVC:MyMacro"), "-SVC:MyMacro");
}

TEST(RunRequest, TellsWebAddressesInAnyLetterCase)
{
    EXPECT_TRUE(IsWebAddress("http://example.com/run"));
    EXPECT_TRUE(IsWebAddress("HTTPS://example.com"));
    // Only the beginning is looked at, so the scheme and its two slashes are enough without a
    // host. A leading blank or a single slash makes it no web address.
    EXPECT_TRUE(IsWebAddress("Http://"));
    EXPECT_FALSE(IsWebAddress("ftp://example.com"));
    EXPECT_FALSE(IsWebAddress(" http://example.com"));
    EXPECT_FALSE(IsWebAddress("http:/example.com"));
    EXPECT_FALSE(IsWebAddress("http"));
    EXPECT_FALSE(IsWebAddress("MyMacro"));
}

} // namespace
