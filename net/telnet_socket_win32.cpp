// Telnet sessions on Winsock: a non-blocking socket driven on short time slices, so that messages run
// and a stop request is seen while a session connects, sends and waits.
#include "net/telnet_socket_win32.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "net/telnet_protocol.h"
#include "ui/handles.h"

namespace {

// How long one select waits before the session lets messages run and looks at the stop flag.
constexpr int32_t kSliceMilliseconds = 10;
constexpr int32_t kReadChunk = 65536;

struct TSocketTraits {
    using Handle = SOCKET;
    static Handle Empty() { return INVALID_SOCKET; }
    static bool IsValid(Handle handle) { return handle != INVALID_SOCKET; }
    static void Close(Handle handle) { ::closesocket(handle); }
};
using TUniqueSocket = TUniqueHandle<TSocketTraits>;

struct TAddressListDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using TAddressList = std::unique_ptr<addrinfo, TAddressListDeleter>;

// One use of Winsock, held for as long as a session lives.
class TWinsockUse {
public:
    TWinsockUse()
    {
        WSADATA data;
        started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~TWinsockUse()
    {
        if (started_) ::WSACleanup();
    }
    TWinsockUse(const TWinsockUse&) = delete;
    TWinsockUse& operator=(const TWinsockUse&) = delete;
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

// A deadline on the system's tick count; none for a time-out of 0.
class TDeadline {
public:
    explicit TDeadline(int64_t milliseconds) : limited_(milliseconds > 0), end_(::GetTickCount64() + static_cast<ULONGLONG>(milliseconds)) {}
    bool Passed() const { return limited_ && ::GetTickCount64() >= end_; }

private:
    bool limited_;
    ULONGLONG end_;
};

// Says when the next time slice is due, so that a stream of data that never lets select wait still
// lets the messages run about every slice and no more often.
class TSlices {
public:
    bool Due()
    {
        const ULONGLONG now = ::GetTickCount64();
        if (now - last_ < static_cast<ULONGLONG>(kSliceMilliseconds)) return false;
        last_ = now;
        return true;
    }

private:
    ULONGLONG last_ = 0;
};

enum class TReady { Ready, NotYet, Failed };
enum class TSocketWait { Readable, Writable, Connected };

// Waits one time slice for the socket. Only a connect watches the error set: on a connected socket it
// would report urgent data, which the session takes inline.
TReady WaitOneSlice(SOCKET socket, TSocketWait wait)
{
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    timeval slice{0, kSliceMilliseconds * 1000};
    fd_set* readable = wait == TSocketWait::Readable ? &ready : nullptr;
    fd_set* writable = wait == TSocketWait::Readable ? nullptr : &ready;
    fd_set* errors = wait == TSocketWait::Connected ? &failed : nullptr;
    const int count = ::select(0, readable, writable, errors, &slice);
    if (count == SOCKET_ERROR || (errors && FD_ISSET(socket, errors))) return TReady::Failed;
    return count > 0 ? TReady::Ready : TReady::NotYet;
}

// Whether a connect the socket reported writable succeeded (a refusal may show there as well).
bool ConnectSucceeded(SOCKET socket)
{
    int error = 0;
    int length = sizeof(error);
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) return false;
    return error == 0;
}

class TWinsockTelnet : public TScriptTelnet {
public:
    bool Connect(const std::string& host, const std::string& port, int64_t timeoutMilliseconds,
                 const TTelnetKeepWaiting& keepWaiting) override;
    void Send(const std::string& text, const TTelnetKeepWaiting& keepWaiting) override;
    bool WaitFor(const std::string& text, int64_t timeoutMilliseconds, const TTelnetKeepWaiting& keepWaiting) override;
    void Close() override { socket_.Reset(); }
    const std::string& SessionLog() const override { return exchange_.Transcript().SessionLog(); }
    const std::string& LastResponse() const override { return exchange_.Transcript().LastResponse(); }

private:
    TUniqueSocket ConnectTo(const addrinfo& address, const TDeadline& deadline, const TTelnetKeepWaiting& keepWaiting);
    bool WriteAll(std::string_view bytes, const TTelnetKeepWaiting& keepWaiting);
    // Reads what is there (waiting one slice at most); false once the connection has ended.
    bool ReadSome(const TTelnetKeepWaiting& keepWaiting);

    TWinsockUse winsock_;
    TUniqueSocket socket_;
    telnet::TTelnetExchange exchange_;
};

bool TWinsockTelnet::Connect(const std::string& host, const std::string& port, int64_t timeoutMilliseconds,
                             const TTelnetKeepWaiting& keepWaiting)
{
    socket_.Reset();
    exchange_.Start();
    if (!winsock_.Started()) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    const TAddressList addresses(found);
    const TDeadline deadline(timeoutMilliseconds);
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        socket_ = ConnectTo(*address, deadline, keepWaiting);
        if (socket_) return true;
        if (deadline.Passed()) return false;
    }
    return false;
}

TUniqueSocket TWinsockTelnet::ConnectTo(const addrinfo& address, const TDeadline& deadline,
                                         const TTelnetKeepWaiting& keepWaiting)
{
    TUniqueSocket socket(::socket(address.ai_family, address.ai_socktype, address.ai_protocol));
    if (!socket) return {};
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket.Get(), FIONBIO, &nonBlocking) != 0) return {};
    // A server's urgent data (the data mark of a telnet synch) stays in the stream, where the filter drops it.
    const BOOL urgentInline = TRUE;
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_OOBINLINE, reinterpret_cast<const char*>(&urgentInline),
                 sizeof(urgentInline));
    if (::connect(socket.Get(), address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) return socket;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) return {};
    for (;;) {
        const TReady ready = WaitOneSlice(socket.Get(), TSocketWait::Connected);
        if (ready == TReady::Ready) return ConnectSucceeded(socket.Get()) ? std::move(socket) : TUniqueSocket();
        if (ready == TReady::Failed || deadline.Passed() || !keepWaiting()) return {};
    }
}

void TWinsockTelnet::Send(const std::string& text, const TTelnetKeepWaiting& keepWaiting)
{
    const std::string bytes = exchange_.Outgoing(text);
    if (socket_ && !WriteAll(bytes, keepWaiting)) socket_.Reset();
}

bool TWinsockTelnet::WaitFor(const std::string& text, int64_t timeoutMilliseconds, const TTelnetKeepWaiting& keepWaiting)
{
    const TDeadline deadline(timeoutMilliseconds);
    telnet::TAwaitedText awaited(text);
    TSlices slices;
    for (;;) {
        if (awaited.FoundIn(exchange_.Transcript().LastResponse())) return true;
        if (!socket_ || deadline.Passed()) return false;
        if (slices.Due() && !keepWaiting()) return false;
        if (!ReadSome(keepWaiting)) socket_.Reset();
    }
}

bool TWinsockTelnet::WriteAll(std::string_view bytes, const TTelnetKeepWaiting& keepWaiting)
{
    while (!bytes.empty()) {
        const int sent = ::send(socket_.Get(), bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent == SOCKET_ERROR && ::WSAGetLastError() != WSAEWOULDBLOCK) return false;
        if (WaitOneSlice(socket_.Get(), TSocketWait::Writable) == TReady::Failed || !keepWaiting()) return false;
    }
    return true;
}

bool TWinsockTelnet::ReadSome(const TTelnetKeepWaiting& keepWaiting)
{
    const TReady ready = WaitOneSlice(socket_.Get(), TSocketWait::Readable);
    if (ready == TReady::Failed) return false;
    if (ready == TReady::NotYet) return true;
    std::string buffer(kReadChunk, '\0');
    const int received = ::recv(socket_.Get(), buffer.data(), kReadChunk, 0);
    if (received == 0) return false;
    if (received == SOCKET_ERROR) return ::WSAGetLastError() == WSAEWOULDBLOCK;
    const std::string answers = exchange_.Received(std::string_view(buffer.data(), static_cast<size_t>(received)));
    return answers.empty() || WriteAll(answers, keepWaiting);
}

} // namespace

std::unique_ptr<TScriptTelnet> TWinsockTelnetSessions::NewSession()
{
    return std::make_unique<TWinsockTelnet>();
}
