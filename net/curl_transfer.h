// The transfers of the network commands over libcurl: the owned easy and list handles, and the transfer
// that lets the program's messages run while it talks and ends on a stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <curl/curl.h>

#include "ui/handles.h"

struct TCurlEasyTraits {
    using Handle = CURL*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::curl_easy_cleanup(handle); }
};

struct TCurlListTraits {
    using Handle = curl_slist*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::curl_slist_free_all(handle); }
};

struct TCurlShareTraits {
    using Handle = CURLSH*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::curl_share_cleanup(handle); }
};

// A list of texts handed to an option (headers, recipients, FTP commands); it must outlive the transfer.
class TCurlList {
public:
    void Append(const std::string& text);
    curl_slist* Get() const { return list_.Get(); }
    bool Empty() const { return !list_; }

private:
    TUniqueHandle<TCurlListTraits> list_;
};

// An easy handle; the library's process-wide start-up runs before the first one is made. Every transfer
// uses no proxy but the one its command sets, and TLS when the server offers it.
class TCurlEasy {
public:
    TCurlEasy();  // throws std::runtime_error when the library cannot make one
    CURL* Get() const { return easy_.Get(); }
    template <typename Value>
    CURLcode Set(CURLoption option, Value value)
    {
        return ::curl_easy_setopt(easy_.Get(), option, value);
    }

private:
    TUniqueHandle<TCurlEasyTraits> easy_;
};

// A share that keeps one connection between the transfers of a session, with `easy` on it, logged in as
// `user`; throws std::runtime_error when the library cannot make one. The share must outlive `easy`.
TUniqueHandle<TCurlShareTraits> ShareOneConnection(TCurlEasy& easy, const std::string& user,
                                                   const std::string& password);

// What a transfer does while it waits for the network.
struct TTransferPump {
    std::function<void()> ProcessMessages;  // lets the program's messages run once
    std::function<bool()> StopRequested;    // true: the transfer ends at once
};

// Runs the transfer of `easy` to its end, letting messages run at least every few milliseconds; a stop
// ends it with CURLE_ABORTED_BY_CALLBACK. The callbacks set on `easy` run inside this call.
CURLcode PerformTransfer(TCurlEasy& easy, const TTransferPump& pump);

// Whether a transfer that ended with `code` leaves no logged-in connection to reuse or to quit.
bool LeavesNoConnection(CURLcode code);

// The library's text for a result code.
std::string CurlErrorText(CURLcode code);
