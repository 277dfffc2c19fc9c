// Whole runs of HTTPRequest through runscript.exe against the kit's loopback HTTP server (port in
// KOLVEX_FORM_PORT_FILE): GET into a variable and a file, error answers, multipart POSTs, the log.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/script_harness.h"

namespace {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FormPort()
{
    const char* file = std::getenv("KOLVEX_FORM_PORT_FILE");
    std::string port;
    if (file) std::ifstream(file) >> port;
    return port;
}

// A port on which nothing listens: one the server used before is free again only by chance, so take
// the discard port, which nothing serves here.
constexpr const char* kRefusedPort = "9";

class HttpScripts : public testing::Test {
protected:
    void SetUp() override
    {
        port_ = FormPort();
        ASSERT_FALSE(port_.empty()) << "no port of the form server";
    }
    std::string Base() const { return "http://127.0.0.1:" + port_; }
    TScriptRun Run(const std::string& lines, const std::string& parameters = {}) const
    {
        TScriptOptions options;
        options.Parameters = parameters;
        return harness_.RunScript("Let>PORT=" + port_ + "\nLet>BASE=" + Base() + "\n" + lines, options);
    }

    TScriptHarness harness_;
    std::string port_;
};

struct TRequestCase {
    std::string Name;
    std::string Lines;
    std::string Expected;
};

class HttpRequests : public HttpScripts, public testing::WithParamInterface<TRequestCase> {};

TEST_P(HttpRequests, GiveTheAnswerOrTheFailure)
{
    const TScriptRun run = Run(GetParam().Lines + "\nLet>MACRO_RESULT=[%R%]");
    EXPECT_EQ(run.Result(), GetParam().Expected) << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpRequests, testing::Values(
    TRequestCase{"GetIntoVariable", "HTTPRequest>%BASE%/greeting.txt,,GET,,R", "[Hello over HTTP\r\n]"},
    TRequestCase{"Missing404", "HTTPRequest>%BASE%/none.txt,,GET,,R", "[404 Not Found]"},
    TRequestCase{"RedirectFollowed", "HTTPRequest>%BASE%/moved,,GET,,R", "[Hello over HTTP\r\n]"},
    TRequestCase{"RedirectNotFollowed", "Let>HTTP_REDIRECTS=0\nHTTPRequest>%BASE%/moved,,GET,,R", "[]"},
    TRequestCase{"BasicAuthFromUrl", "HTTPRequest>http://kolvex:secret@127.0.0.1:%PORT%/private/greeting.txt,,GET,,R",
                 "[Hello over HTTP\r\n]"},
    TRequestCase{"WrongPassword", "HTTPRequest>http://kolvex:wrong@127.0.0.1:%PORT%/private/greeting.txt,,GET,,R",
                 "[401 Unauthorized]"},
    TRequestCase{"RefusedPort", std::string("HTTPRequest>http://127.0.0.1:") + kRefusedPort + "/x,,GET,,R",
                 "[404 Error connecting to host]"},
    TRequestCase{"EmptyUrlWritesNothing", "Let>R=before\nHTTPRequest>,,GET,,R", "[before]"}),
    [](const testing::TestParamInfo<TRequestCase>& info) { return info.param.Name; });

TEST_F(HttpScripts, AnOutputFileGetsTheBodyAndLeavesTheVariable)
{
    const std::string saved = harness_.Folder() + "\\page.txt";
    const TScriptRun run = Run("Let>R=untouched\nHTTPRequest>%BASE%/greeting.txt," + saved +
                               ",GET,,R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "untouched") << run.Errors;
    EXPECT_EQ(ReadWholeFile(saved), "Hello over HTTP\r\n");
}

TEST_F(HttpScripts, AnUnwritableOutputFileIsReported)
{
    const std::string target = harness_.Folder() + "\\no such folder\\page.txt";
    const TScriptRun run = Run("HTTPRequest>%BASE%/greeting.txt," + target + ",GET,,R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "Error. Cannot save to " + target) << run.Errors;
}

TEST_F(HttpScripts, PostsFieldsAndFilesAsAMultipartForm)
{
    harness_.WriteFile("upload.txt", "file bytes\r\n");
    // "get" is not "GET": the request is a POST.
    const TScriptRun run = Run("Let>HTTP_POSTFILES=doc=" + harness_.Folder() + "\\upload.txt&gone=" + harness_.Folder() +
                               "\\missing.txt\nHTTPRequest>%BASE%/echo,,get,name=Ann&city=Oslo,R\nLet>MACRO_RESULT=%R%");
    const std::string echo = run.Result();
    EXPECT_NE(echo.find("Content-Type: multipart/form-data; boundary="), std::string::npos) << echo << run.Errors;
    EXPECT_NE(echo.find("Content-Disposition: form-data; name=\"name\"\r\n\r\nAnn\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("Content-Disposition: form-data; name=\"city\"\r\n\r\nOslo\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("name=\"doc\"; filename=\"upload.txt\"\r\nContent-Type: text/plain\r\n\r\nfile bytes\r\n"),
              std::string::npos) << echo;
    EXPECT_EQ(echo.find("name=\"gone\""), std::string::npos) << echo;
}

TEST_F(HttpScripts, TheLogNeverShowsThePasswords)
{
    const std::string log = harness_.Folder() + "\\run.log";
    // The run's LOGFILE parameter logs every line.
    Run("Let>PW=secret\n"
        "HTTPRequest>http://kolvex:%PW%@127.0.0.1:%PORT%/private/greeting.txt,,GET,,R,proxy.invalid,0,pu,%PW%",
        "LOGFILE=" + log);
    const std::string whole = ReadWholeFile(log);
    const size_t start = whole.find("HTTPRequest>");
    ASSERT_NE(start, std::string::npos) << whole;
    const std::string logged = whole.substr(start, whole.find('\n', start) - start);
    EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    EXPECT_NE(logged.find("http://kolvex:***@127.0.0.1:"), std::string::npos) << logged;
    EXPECT_NE(logged.find(",R,proxy.invalid,0,pu,***"), std::string::npos) << logged;
}

}  // namespace
