// The POP3 session: every request is one transfer of the library over the session's easy handle; the shared
// connection cache keeps the logged-in connection from one request to the next.
#include "net/pop3_session.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

int DebugLine(CURL*, curl_infotype type, char* data, size_t size, void* session)
{
    if (type == CURLINFO_HEADER_IN) static_cast<TPop3Session*>(session)->OnReply(data, size);
    return 0;
}

size_t ReceiveBytes(char* data, size_t size, size_t count, void* session)
{
    static_cast<TPop3Session*>(session)->OnBytes(data, size * count);
    return size * count;
}

std::vector<TListedMessage> ParseList(const std::string& listing)
{
    std::vector<TListedMessage> messages;
    std::istringstream lines(listing);
    TListedMessage message;
    while (lines >> message.Number >> message.Size) messages.push_back(message);
    return messages;
}

}  // namespace

// What one request asks of the library besides the session's address.
struct TPop3Session::TRequest {
    std::string Path;           // the message number for RETR; empty for LIST and the commands
    std::string CustomCommand;  // a command answered by one line (DELE n, NOOP)
    std::string* Body = nullptr;
    bool EndsSession = false;   // the library closes the connection after it, with QUIT
};

TPop3Session::TPop3Session(TPop3Account account, TPop3Events events, TTransferPump pump)
    : account_(std::move(account)), events_(std::move(events)), pump_(std::move(pump))
{
    // The easy handle is made before the share is set on it (the share is declared first, to outlive it).
    share_ = ShareOneConnection(easy_, account_.User, account_.Password);
    easy_.Set(CURLOPT_CONNECTTIMEOUT_MS, account_.ConnectMilliseconds);
    easy_.Set(CURLOPT_DEBUGFUNCTION, DebugLine);
    easy_.Set(CURLOPT_DEBUGDATA, this);
    easy_.Set(CURLOPT_VERBOSE, 1L);
    easy_.Set(CURLOPT_WRITEFUNCTION, ReceiveBytes);
    easy_.Set(CURLOPT_WRITEDATA, this);
}

// The server's lines only: the client's own (the password among them) are never looked at.
void TPop3Session::OnReply(const char* data, size_t size)
{
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lastReply_ = line;
    ++replies_;
    if (events_.Reply) events_.Reply(line);
}

void TPop3Session::OnBytes(const char* data, size_t size)
{
    if (size == 0) return;
    if (body_) body_->append(data, size);
    received_ += static_cast<int64_t>(size);
    if (events_.Received) events_.Received(received_);
}

bool TPop3Session::Perform(const TRequest& request, const TTransferPump& pump)
{
    body_ = request.Body;
    received_ = 0;
    const size_t repliesBefore = replies_;
    easy_.Set(CURLOPT_URL, (account_.Url + request.Path).c_str());
    const bool command = !request.CustomCommand.empty();
    easy_.Set(CURLOPT_CUSTOMREQUEST, command ? request.CustomCommand.c_str() : nullptr);
    // A command's one-line answer is all there is: no body is waited for.
    easy_.Set(CURLOPT_NOBODY, command ? 1L : 0L);
    easy_.Set(CURLOPT_FORBID_REUSE, request.EndsSession ? 1L : 0L);
    const CURLcode code = PerformTransfer(easy_, pump);
    body_ = nullptr;
    // A command refused with "-ERR" leaves the session logged in: it goes on, and its deletes still take
    // effect at its end.
    const bool refused = code == CURLE_WEIRD_SERVER_REPLY && replies_ > repliesBefore && lastReply_.rfind("-ERR", 0) == 0;
    connected_ = !request.EndsSession && (code == CURLE_OK || refused || !LeavesNoConnection(code));
    return code == CURLE_OK;
}

std::optional<std::vector<TListedMessage>> TPop3Session::List()
{
    std::string listing;
    TRequest request;
    request.Body = &listing;
    if (!Perform(request, pump_)) return std::nullopt;
    return ParseList(listing);
}

bool TPop3Session::Retrieve(int number, std::string& message)
{
    message.clear();
    TRequest request;
    request.Path = std::to_string(number);
    request.Body = &message;
    return Perform(request, pump_);
}

bool TPop3Session::Delete(int number)
{
    TRequest request;
    request.CustomCommand = "DELE " + std::to_string(number);
    return Perform(request, pump_);
}

void TPop3Session::Quit()
{
    if (!connected_) return;
    TRequest request;
    request.CustomCommand = "NOOP";
    request.EndsSession = true;
    easy_.Set(CURLOPT_TIMEOUT_MS, account_.ConnectMilliseconds);
    Perform(request, {pump_.ProcessMessages, nullptr});
}
