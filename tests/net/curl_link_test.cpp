// Tests of the static libcurl as the build links it: its TLS backend and protocols, and whole downloads from the
// loopback HTTP and FTP servers of the CTest fixtures (ports in KOLVEX_WEB_PORT_FILE and KOLVEX_FTP_PORT_FILE).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// tests/data/web/greeting.scp as served.
const std::string kGreeting = "// Served to the web fetch tests as it is.\nLet>Greeting=Hello from the web\n";

// large.txt as the fixture writes it.
std::string LargeText()
{
    std::string text;
    char line[16];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(line, sizeof(line), "line %05d\n", i);
        text += line;
    }
    return text;
}

std::string PortIn(const char* variable)
{
    // The variable holds the path of a file and the file holds the port. An unset variable, a file
    // that cannot be opened and an empty file all give an empty string, which the caller must
    // check.
    const char* file = std::getenv(variable);
    if (!file) return {};
    std::string port;
    std::ifstream(file) >> port;
    return port;
}

// Frees the handle on every way out of a scope; unique_ptr does not call it for a null handle.
struct TEasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using TEasyHandle = std::unique_ptr<CURL, TEasyCleanup>;

// The library set up before the suite's transfers and released after them.
class CurlTest : public ::testing::Test {
protected:
    // Global setup has to come before the first easy handle and its cleanup after the last one is
    // gone, so both are done once for the suite and not around each transfer.
    static void SetUpTestSuite() { ASSERT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK); }
    static void TearDownTestSuite() { curl_global_cleanup(); }
};

// libcurl calls this once for each piece that arrives. The data has no terminator, so it is
// appended by length, and a zero byte would be kept. The return value must equal the bytes
// received; any other count makes libcurl abort the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

struct TDownload {
    // Starts as a failure, so a download that never got a handle cannot pass for a good one.
    CURLcode Code = CURLE_FAILED_INIT;
    std::string Body;
    long ResponseCode = 0;
};

// One transfer of the address into memory, past any proxy of the environment; a server's error status fails it.
// Never waits long: every server is on this machine.
TDownload Download(const std::string& address)
{
    TDownload download;
    const TEasyHandle easy(curl_easy_init());
    if (!easy) return download;
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    // libcurl keeps only this pointer, so the string must stay in place until the transfer has
    // ended.
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &download.Body);
    // Without this a 404 would count as a successful transfer with the error page as its body.
    // With it the result is CURLE_HTTP_RETURNED_ERROR and the body stays empty.
    curl_easy_setopt(easy.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 30L);
    download.Code = curl_easy_perform(easy.get());
    // Has to be read while the handle is alive. It is 0 when no server reply came.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &download.ResponseCode);
    return download;
}

bool HasProtocol(const curl_version_info_data& info, const std::string& name)
{
    // The list ends with a null pointer. Names are compared whole, so "http" does not match
    // "https".
    for (const char* const* protocol = info.protocols; *protocol; ++protocol)
        if (name == *protocol) return true;
    return false;
}

TEST_F(CurlTest, SchannelIsTheTlsBackendAndOnlyTheNetworkCommandsProtocolsAreBuiltIn)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->ssl_version, nullptr);
    // The version text can carry more than the backend's name, so the name is searched for and not
    // compared.
    EXPECT_NE(std::string(info->ssl_version).find("Schannel"), std::string::npos) << info->ssl_version;
    EXPECT_NE(info->features & CURL_VERSION_SSL, 0);
    // A null version means that libcurl was built without zlib.
    EXPECT_EQ(info->libz_version, nullptr);
    for (const char* wanted : {"http", "https", "ftp", "ftps", "smtp", "smtps", "pop3", "pop3s"}) {
        EXPECT_TRUE(HasProtocol(*info, wanted)) << wanted;
    }
    // A protocol that the build switches on by accident would go unnoticed by the downloads below,
    // so the absent ones are named as well.
    for (const char* unwanted : {"ldap", "imap", "telnet", "file", "dict", "tftp", "gopher", "smb", "scp", "sftp"}) {
        EXPECT_FALSE(HasProtocol(*info, unwanted)) << unwanted;
    }
}

struct TDownloadCase {
    const char* PortVariable;
    const char* Scheme;
    const char* Path;
    CURLcode Code;
    const char* Body;  // nullptr: large.txt
};

TEST_F(CurlTest, WholeFilesByteForByteAndMissingFilesAsErrors)
{
    const std::string large = LargeText();
    // A missing file gives a different code by protocol: HTTP answers with an error status, while
    // FTP refuses the file itself. Both must leave the body empty.
    const TDownloadCase cases[] = {
        {"KOLVEX_WEB_PORT_FILE", "http", "/greeting.scp", CURLE_OK, kGreeting.c_str()},
        {"KOLVEX_WEB_PORT_FILE", "http", "/large.txt", CURLE_OK, nullptr},
        {"KOLVEX_WEB_PORT_FILE", "http", "/missing.scp", CURLE_HTTP_RETURNED_ERROR, ""},
        {"KOLVEX_FTP_PORT_FILE", "ftp", "/greeting.scp", CURLE_OK, kGreeting.c_str()},
        {"KOLVEX_FTP_PORT_FILE", "ftp", "/large.txt", CURLE_OK, nullptr},
        {"KOLVEX_FTP_PORT_FILE", "ftp", "/missing.scp", CURLE_REMOTE_FILE_NOT_FOUND, ""},
    };
    for (const TDownloadCase& c : cases) {
        const std::string port = PortIn(c.PortVariable);
        // Without the servers' fixtures there is no port, and the test fails here with the
        // variable's name rather than with a connection error.
        ASSERT_FALSE(port.empty()) << "no port of the test server in " << c.PortVariable;
        const std::string address = std::string(c.Scheme) + "://127.0.0.1:" + port + c.Path;
        SCOPED_TRACE(address);
        const TDownload download = Download(address);
        EXPECT_EQ(download.Code, c.Code) << curl_easy_strerror(download.Code);
        const std::string expected = c.Body ? c.Body : large;
        // Needed beside the comparison below, which cannot see a body that is cut short.
        EXPECT_EQ(download.Body.size(), expected.size());
        // The search stops at the end of the shorter text and gives the first byte that differs.
        // If only the first 5000 of 110000 bytes came, it would reach the body's end and look like
        // a match, and the size check alone would fail.
        const auto differ = std::mismatch(download.Body.begin(), download.Body.end(), expected.begin(), expected.end());
        EXPECT_EQ(differ.first, download.Body.end()) << "first difference at byte " << differ.first - download.Body.begin();
    }
}

} // namespace
