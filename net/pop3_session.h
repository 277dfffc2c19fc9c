// A POP3 session over libcurl: one log-in for the listing, the retrieves and the deletes of a request, which
// the server carries out when the session ends with QUIT.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/curl_transfer.h"

struct TPop3Account {
    std::string Url;  // "pop3://host:port/"
    std::string User;
    std::string Password;
    long ConnectMilliseconds = 5000;
};

struct TPop3Events {
    std::function<void(const std::string&)> Reply;  // each reply line of the server
    std::function<void(int64_t)> Received;          // the bytes of the running request received so far
};

struct TListedMessage {
    int Number = 0;
    int64_t Size = 0;
};

// The numbers a session hands out are the server's for this session: they stay valid whatever another
// client does to the mailbox meanwhile. Every request runs to its end before it returns, letting messages
// run; a stop ends it.
class TPop3Session {
public:
    TPop3Session(TPop3Account account, TPop3Events events, TTransferPump pump);
    TPop3Session(const TPop3Session&) = delete;
    TPop3Session& operator=(const TPop3Session&) = delete;

    // Logs in (the first time) and lists the messages with their sizes (LIST).
    std::optional<std::vector<TListedMessage>> List();
    // The whole message `number` (RETR).
    bool Retrieve(int number, std::string& message);
    // Marks message `number` deleted (DELE); the server removes it at Quit only.
    bool Delete(int number);
    // Ends the session with QUIT when a connection is open, so the deletes take effect. A stop does not cut
    // it short; the session's time-out bounds it.
    void Quit();

    // The text of the server's last reply line; empty when none came.
    const std::string& LastReply() const { return lastReply_; }

    // The library's callbacks.
    void OnReply(const char* data, size_t size);
    void OnBytes(const char* data, size_t size);

private:
    struct TRequest;
    bool Perform(const TRequest& request, const TTransferPump& pump);

    TPop3Account account_;
    TPop3Events events_;
    TTransferPump pump_;
    bool connected_ = false;
    std::string lastReply_;
    size_t replies_ = 0;  // reply lines so far
    std::string* body_ = nullptr;  // where the running request's bytes go; none: they are dropped
    int64_t received_ = 0;
    TUniqueHandle<TCurlShareTraits> share_;  // keeps the logged-in connection between the requests
    TCurlEasy easy_;                         // released before the share
};
