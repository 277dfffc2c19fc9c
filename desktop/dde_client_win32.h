// TDdeClient: the host form's DDE client on DDEML: client only, text in CF_TEXT of the ANSI code page, requests answered asynchronously.
#pragma once

#include <memory>
#include <string>

#include <windows.h>
#include <ddeml.h>

#include "desktop/dde_client.h"
#include "ui/handles.h"

struct TDdeInstanceTraits {
    using Handle = DWORD;
    static Handle Empty() { return 0; }
    static bool IsValid(Handle handle) { return handle != 0; }
    static void Close(Handle handle) { ::DdeUninitialize(handle); }
};
using TDdeInstance = TUniqueHandle<TDdeInstanceTraits>;

class TDdeClient : public ScriptDdeClient {
public:
    // How long a synchronous transaction (the poke) waits for the server.
    static constexpr DWORD kDefaultTimeoutMs = 5000;

    // Registers the client with DDEML; when that fails the client opens no conversation.
    TDdeClient();
    ~TDdeClient() = default;
    TDdeClient(const TDdeClient&) = delete;
    TDdeClient& operator=(const TDdeClient&) = delete;

    std::unique_ptr<DdeConversation> OpenConversation(const std::string& service, const std::string& topic) override;

    DWORD Instance() const { return instance_.Get(); }
    DWORD TimeoutMs() const { return kDefaultTimeoutMs; }

    // The answer to a request: its data as text (up to the first NUL) in DDEResponseText, and
    // DDEResponseArrived set. No data (the server refused the item) arrives as an empty text.
    void DDERequestResponse(HDDEDATA data);
    // Forgets the last answer before a new request.
    void ClearResponse();

    std::string DDEResponseText;
    bool DDEResponseArrived = false;

private:
    TDdeInstance instance_;
};
