// The DDEML client: the instance, string, conversation and data handles owned, the asynchronous request's answer routed back from the callback to its conversation.
#include "desktop/dde_client_win32.h"

#include <algorithm>
#include <vector>

namespace {

struct TDdeConversationTraits {
    using Handle = HCONV;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DdeDisconnect(handle); }
};
using TConversationHandle = TUniqueHandle<TDdeConversationTraits>;

// Data handles made with HDATA_APPOWNED stay ours through a transaction and are freed here.
struct TDdeDataTraits {
    using Handle = HDDEDATA;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DdeFreeDataHandle(handle); }
};
using TDataHandle = TUniqueHandle<TDdeDataTraits>;

// A string handle of one instance; an empty text is the null handle, which DDEML reads as "any".
class TDdeString {
public:
    TDdeString(DWORD instance, const std::string& text) : instance_(instance)
    {
        if (!text.empty()) handle_ = ::DdeCreateStringHandleA(instance, text.c_str(), CP_WINANSI);
    }
    ~TDdeString()
    {
        if (handle_) ::DdeFreeStringHandle(instance_, handle_);
    }
    TDdeString(const TDdeString&) = delete;
    TDdeString& operator=(const TDdeString&) = delete;

    HSZ Get() const { return handle_; }

private:
    DWORD instance_;
    HSZ handle_ = nullptr;
};

// The text of CF_TEXT data: its bytes up to the first NUL.
std::string TextOfData(HDDEDATA data)
{
    const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
    if (size == 0) return {};
    std::vector<char> bytes(size);
    const DWORD copied = ::DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), '\0');
    return std::string(bytes.begin(), end);
}

class TConversation;

// The conversation a DDEML callback is about: each conversation carries its object as the
// conversation's user handle, so the plain callback reaches it without any global.
TConversation* ConversationOf(HCONV conversation)
{
    CONVINFO info{};
    info.cb = sizeof(info);
    if (!conversation || !::DdeQueryConvInfo(conversation, QID_SYNC, &info)) return nullptr;
    return reinterpret_cast<TConversation*>(info.hUser);
}

class TConversation : public DdeConversation {
public:
    TConversation(TDdeClient& client, TConversationHandle handle) : client_(client), handle_(std::move(handle))
    {
        ::DdeSetUserHandle(handle_.Get(), QID_SYNC, reinterpret_cast<DWORD_PTR>(this));
    }
    ~TConversation() override
    {
        // A request still unanswered is given up before the conversation closes, so that no answer
        // can come back to an object that is gone.
        if (pendingTransaction_) ::DdeAbandonTransaction(client_.Instance(), handle_.Get(), pendingTransaction_);
    }

    void RequestItem(const std::string& item) override
    {
        client_.ClearResponse();
        item_ = std::make_unique<TDdeString>(client_.Instance(), item);
        DWORD transaction = 0;
        if (!::DdeClientTransaction(nullptr, 0, handle_.Get(), item_->Get(), CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC,
                                    &transaction)) {
            // A request that could not be sent gets no answer: it ends as an empty one.
            client_.DDERequestResponse(nullptr);
            return;
        }
        pendingTransaction_ = transaction;
    }

    bool ResponseArrived() const override { return client_.DDEResponseArrived; }
    std::string ResponseText() const override { return client_.DDEResponseText; }

    void Poke(const std::string& item, const std::string& data) override
    {
        const TDdeString itemName(client_.Instance(), item);
        const TDataHandle bytes(::DdeCreateDataHandle(
            client_.Instance(), reinterpret_cast<LPBYTE>(const_cast<char*>(data.c_str())),
            static_cast<DWORD>(data.size() + 1), 0, itemName.Get(), CF_TEXT, HDATA_APPOWNED));
        if (!bytes) return;
        ::DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.Get()), static_cast<DWORD>(-1), handle_.Get(),
                               itemName.Get(), CF_TEXT, XTYP_POKE, client_.TimeoutMs(), nullptr);
    }

    // The answer of an asynchronous transaction; only that of the request asked last counts.
    void TransactionCompleted(DWORD transaction, HDDEDATA data)
    {
        if (transaction == 0 || transaction != pendingTransaction_) return;
        pendingTransaction_ = 0;
        client_.DDERequestResponse(data);
    }

private:
    TDdeClient& client_;
    TConversationHandle handle_;
    std::unique_ptr<TDdeString> item_;
    DWORD pendingTransaction_ = 0;
};

HDDEDATA CALLBACK DdeCallback(UINT type, UINT, HCONV conversation, HSZ, HSZ, HDDEDATA data, ULONG_PTR transaction,
                              ULONG_PTR)
{
    if (type != XTYP_XACT_COMPLETE) return nullptr;
    if (TConversation* target = ConversationOf(conversation))
        target->TransactionCompleted(static_cast<DWORD>(transaction), data);
    return nullptr;
}

} // namespace

TDdeClient::TDdeClient()
{
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, DdeCallback, APPCLASS_STANDARD | APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR)
        instance_.Reset(instance);
}

std::unique_ptr<DdeConversation> TDdeClient::OpenConversation(const std::string& service, const std::string& topic)
{
    if (!instance_) return nullptr;
    const TDdeString serviceName(Instance(), service);
    const TDdeString topicName(Instance(), topic);
    TConversationHandle handle(::DdeConnect(Instance(), serviceName.Get(), topicName.Get(), nullptr));
    if (!handle) return nullptr;
    return std::make_unique<TConversation>(*this, std::move(handle));
}

void TDdeClient::DDERequestResponse(HDDEDATA data)
{
    DDEResponseText = data ? TextOfData(data) : std::string();
    DDEResponseArrived = true;
}

void TDdeClient::ClearResponse()
{
    DDEResponseText.clear();
    DDEResponseArrived = false;
}
