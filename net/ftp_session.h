// An FTP session over libcurl: log-in, folder change, listings, retrieve, store and the file requests,
// one easy handle whose connection lasts from request to request, with the session-log lines and the
// byte counts handed to the caller as they happen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/curl_transfer.h"

struct TFtpAccount {
    std::string Host;
    std::string Port;  // as text; empty for the standard port
    std::string User;
    std::string Password;
    bool Passive = false;       // PASV instead of PORT
    long TimeoutSeconds = 15;   // bounds the connect and every wait for the server
};

struct TDownloadTarget;

struct TFtpEvents {
    // One session-log line: "> COMMAND ..." for what was sent, "< nnn text" for a server reply.
    std::function<void(const std::string&)> Display;
    // The bytes moved so far by the running transfer.
    std::function<void(int64_t)> Progress;
};

// Every request runs to its end before it returns, letting messages run, and a stop ends it. After
// each one ErrorMessage() is empty on success, else the failing reply line or the library's text.
class TFtpSession {
public:
    TFtpSession(TFtpAccount account, TFtpEvents events, TTransferPump pump);
    ~TFtpSession();
    TFtpSession(const TFtpSession&) = delete;
    TFtpSession& operator=(const TFtpSession&) = delete;

    // Opens the connection and logs in (USER, PASS).
    bool Connect();
    // TYPE I or TYPE A for the transfers that follow.
    void SetBinary(bool binary) { binary_ = binary; }
    // CWD into `folder` ("/" separated), which must exist. Every path of a request is taken from the
    // log-in folder (or from the root when it starts with "/"), whatever folder was changed to.
    bool ChangeDirectory(const std::string& folder);
    // NLST (names only) or LIST in `folder` (empty: the log-in folder) into `localFile`; of `argument`
    // (a file name or mask) when it is not empty, else of the folder itself.
    bool ListInto(const std::string& folder, const std::string& argument, const std::string& localFile, bool namesOnly);
    // NLST or LIST of `argument` (a file, folder or mask; empty: the log-in folder) into `text`.
    bool ListText(const std::string& argument, std::string& text, bool namesOnly);
    // RETR of `hostFile` into `localFile` (replaced; not made when the server refuses the file).
    bool Retrieve(const std::string& hostFile, const std::string& localFile);
    // STOR of `localFile` as `hostFile`.
    bool Store(const std::string& localFile, const std::string& hostFile);
    bool Delete(const std::string& hostFile);                                 // DELE
    bool RemoveDirectory(const std::string& folder);                          // RMD
    bool MakeDirectory(const std::string& folder);                            // MKD
    bool Rename(const std::string& hostFile, const std::string& newName);     // RNFR, RNTO
    // QUIT, when a connection is open.
    void Quit();

    const std::string& ErrorMessage() const { return error_; }

    // The library's callbacks.
    void OnDebug(curl_infotype type, const char* data, size_t size);
    void OnProgress(int64_t bytes);

private:
    struct TRequest;
    bool Perform(const TRequest& request);
    std::string AddressOf(const std::string& path, bool folder) const;
    bool List(const std::string& folder, const std::string& argument, TDownloadTarget& target, bool namesOnly);
    bool RunQuote(const std::string& first, const std::string& second = {});

    TFtpAccount account_;
    TFtpEvents events_;
    TTransferPump pump_;
    bool binary_ = true;
    bool connected_ = false;
    std::string lastReply_;
    std::string error_;
    int64_t lastProgress_ = -1;
    std::string pendingIn_;  // a reply line not yet ended
    TUniqueHandle<TCurlShareTraits> share_;  // keeps the connection between the requests' transfers
    TCurlEasy easy_;                         // released before the share
};
