// The transfer loop over a multi handle, which lets the caller's messages run between the library's steps.
#include "net/curl_transfer.h"

#include <mutex>
#include <stdexcept>

namespace {

// How long one wait for the network lasts before messages run again.
constexpr int kPollMilliseconds = 10;

struct TCurlMultiTraits {
    using Handle = CURLM*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::curl_multi_cleanup(handle); }
};

// The library's start-up is process-wide and not thread-safe on its own; it is never undone.
void StartLibraryOnce()
{
    static std::once_flag started;
    std::call_once(started, [] { ::curl_global_init(CURL_GLOBAL_ALL); });
}

// The easy handle is a member of the multi handle for one scope.
class TMultiMember {
public:
    TMultiMember(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) { ::curl_multi_add_handle(multi_, easy_); }
    ~TMultiMember() { ::curl_multi_remove_handle(multi_, easy_); }
    TMultiMember(const TMultiMember&) = delete;
    TMultiMember& operator=(const TMultiMember&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

CURLcode FinishedResult(CURLM* multi)
{
    int left = 0;
    while (CURLMsg* message = ::curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

void TCurlList::Append(const std::string& text)
{
    curl_slist* longer = ::curl_slist_append(list_.Get(), text.c_str());
    if (!longer) throw std::runtime_error("Out of memory for a list of the network library.");
    list_.Release();
    list_.Reset(longer);
}

TCurlEasy::TCurlEasy()
{
    StartLibraryOnce();
    easy_.Reset(::curl_easy_init());
    if (!easy_) throw std::runtime_error("The network library could not start a transfer.");
    // Signals are not the way of a Windows program; the time-outs work without them.
    Set(CURLOPT_NOSIGNAL, 1L);
    // A proxy only when the script names one: none from the environment (its *_proxy and no_proxy).
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_NOPROXY, "");
    // TLS whenever the server offers it (FTP's AUTH TLS, STARTTLS, STLS), so passwords do not cross in
    // the clear; a server without it is still served in the clear.
    Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
}

CURLcode PerformTransfer(TCurlEasy& easy, const TTransferPump& pump)
{
    TUniqueHandle<TCurlMultiTraits> multi(::curl_multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    TMultiMember member(multi.Get(), easy.Get());
    int running = 1;
    while (running > 0) {
        if (::curl_multi_perform(multi.Get(), &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (running == 0) break;
        ::curl_multi_poll(multi.Get(), nullptr, 0, kPollMilliseconds, nullptr);
        if (pump.ProcessMessages) pump.ProcessMessages();
        if (pump.StopRequested && pump.StopRequested()) return CURLE_ABORTED_BY_CALLBACK;
    }
    return FinishedResult(multi.Get());
}

TUniqueHandle<TCurlShareTraits> ShareOneConnection(TCurlEasy& easy, const std::string& user,
                                                   const std::string& password)
{
    TUniqueHandle<TCurlShareTraits> share(::curl_share_init());
    if (!share) throw std::runtime_error("The network library could not start a session.");
    ::curl_share_setopt(share.Get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    easy.Set(CURLOPT_SHARE, share.Get());
    easy.Set(CURLOPT_USERNAME, user.c_str());
    easy.Set(CURLOPT_PASSWORD, password.c_str());
    return share;
}

bool LeavesNoConnection(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_URL_MALFORMAT:
        return true;
    default:
        return false;
    }
}

std::string CurlErrorText(CURLcode code) { return ::curl_easy_strerror(code); }
