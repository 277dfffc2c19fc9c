// Tests of FetchUrl against a loopback web server (started by the CTest fixture, port in KOLVEX_WEB_PORT_FILE): whole bodies, the cap, error statuses, no server, other schemes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "net/web_fetch.h"

namespace {

// 1,048,576 bytes, well above the 110,000 of the large text, so this cap never decides a result.
constexpr size_t kRoomyCap = 1 << 20;

// tests/data/web/greeting.scp as served.
const std::string kGreeting = "// Served to the web fetch tests as it is.\nLet>Greeting=Hello from the web\n";

// large.txt as the fixture writes it.
std::string LargeText()
{
    std::string text;
    // Each line takes 11 characters and the closing zero, so 16 are enough for the five-digit
    // numbers used here.
    char line[16];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(line, sizeof(line), "line %05d\n", i);
        text += line;
    }
    return text;
}

// Gives an empty text if the variable is unset or the file cannot be read, which the fixture's
// SetUp reports as a failure.
std::string ServerPort()
{
    const char* file = std::getenv("KOLVEX_WEB_PORT_FILE");
    // A file stream must not be opened with a null name.
    if (!file) return {};
    std::string port;
    // Reads up to the first blank or line break, so a newline at the end of the file does not get
    // into the address.
    std::ifstream(file) >> port;
    return port;
}

// A loopback port bound but not listening: connections to it are refused, and nothing else can take it.
class TClosedPort {
public:
    TClosedPort()
    {
        WSADATA data;
        // Winsock has to be started before the first socket call, and the result decides whether
        // the destructor may end it.
        started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
        socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof(address);
        // The address asks for port 0, so the system picks a free one, and getsockname then tells
        // which. If either call fails, port_ stays 0.
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~TClosedPort()
    {
        // The socket is closed first, as it needs Winsock still running.
        if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
        if (started_) ::WSACleanup();
    }
    // A copy would close the same socket and end Winsock a second time.
    TClosedPort(const TClosedPort&) = delete;
    TClosedPort& operator=(const TClosedPort&) = delete;

    int Port() const { return port_; }

private:
    bool started_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    int port_ = 0;
};

class WebFetchTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no request is made to an
    // address without a port.
    void SetUp() override { ASSERT_FALSE(port.empty()) << "no port of the test web server in KOLVEX_WEB_PORT_FILE"; }

    std::string Address(const std::string& path, const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + port + path;
    }

    const std::string port = ServerPort();
};

// One fetch and its outcome. Error is compared exactly and is empty for a success.
struct TFetchCase {
    const char* Path;
    const char* Scheme;
    size_t Cap;
    std::optional<std::string> Content;  // nothing: fails
    const char* Error;
};

TEST_F(WebFetchTest, AWholeBodyWithinTheCapOrTooLarge)
{
    const std::string large = LargeText();
    // The cap is inclusive: a body of exactly that size passes, and one byte less fails. The
    // scheme is matched without regard to case.
    const TFetchCase cases[] = {
        {"/greeting.scp", "http", kRoomyCap, kGreeting, ""},
        {"/greeting.scp", "HTTP", kRoomyCap, kGreeting, ""},
        {"/greeting.scp", "http", kGreeting.size(), kGreeting, ""},
        {"/greeting.scp", "http", kGreeting.size() - 1, std::nullopt, "too large"},
        {"/large.txt", "http", kRoomyCap, large, ""},
        {"/large.txt", "http", large.size() - 1, std::nullopt, "too large"},
        {"/large.txt", "http", 0, std::nullopt, "too large"},
    };
    for (const TFetchCase& c : cases) {
        SCOPED_TRACE(std::string(c.Scheme) + " " + c.Path + " at most " + std::to_string(c.Cap));
        const TWebFetch fetch = FetchUrl(Address(c.Path, c.Scheme), c.Cap);
        EXPECT_EQ(fetch.Ok, c.Content.has_value());
        // A body over the cap gives no content at all, not its first part.
        EXPECT_EQ(fetch.Content, c.Content.value_or(""));
        EXPECT_EQ(fetch.Error, c.Error);
        if (!c.Content) {
            // The server did answer, so its status line is kept even though the fetch failed.
            EXPECT_EQ(fetch.ServerResponse.rfind("HTTP/1.0 200", 0), 0u) << fetch.ServerResponse;
        }
    }
}

TEST_F(WebFetchTest, AMissingFileFailsWithItsStatusAndWhatTheServerSaid)
{
    const TWebFetch fetch = FetchUrl(Address("/missing.scp"), kRoomyCap);
    EXPECT_FALSE(fetch.Ok);
    EXPECT_EQ(fetch.Error, "HTTP 404");
    EXPECT_EQ(fetch.Content, "");
    EXPECT_EQ(fetch.ServerResponse.rfind("HTTP/1.0 404", 0), 0u) << fetch.ServerResponse;
    // The empty line shows that the response holds the headers and what follows them; the next
    // check finds the server's error text there.
    EXPECT_NE(fetch.ServerResponse.find("\r\n\r\n"), std::string::npos) << fetch.ServerResponse;
    EXPECT_NE(fetch.ServerResponse.find("File not found"), std::string::npos) << fetch.ServerResponse;
}

TEST(WebFetch, NoServerOnThePortFailsWithTheSystemsReasonAndNoResponse)
{
    // Lives until the end of the test, which keeps the port taken while the fetch runs.
    const TClosedPort closed;
    // Port 0 means that the setup failed, and the fetch would then prove nothing.
    ASSERT_NE(closed.Port(), 0);
    const TWebFetch fetch = FetchUrl("http://127.0.0.1:" + std::to_string(closed.Port()) + "/greeting.scp", kRoomyCap);
    EXPECT_FALSE(fetch.Ok);
    // Only the presence of a reason is checked, as its wording comes from the system.
    EXPECT_NE(fetch.Error, "");
    EXPECT_EQ(fetch.ServerResponse, "");
    EXPECT_EQ(fetch.Content, "");
}

TEST(WebFetch, AddressesOfOtherSchemesAreRefusedAtOnce)
{
    // Besides foreign schemes this covers a missing scheme, a single slash after the colon and an
    // empty text; they share one error.
    for (const char* address : {"ftp://x", "file:///c:/script.scp", "127.0.0.1/greeting.scp", "http:/x", ""}) {
        SCOPED_TRACE(address);
        const TWebFetch fetch = FetchUrl(address, kRoomyCap);
        EXPECT_FALSE(fetch.Ok);
        EXPECT_EQ(fetch.Error, "not an http or https address");
        EXPECT_EQ(fetch.ServerResponse, "");
    }
}

} // namespace
