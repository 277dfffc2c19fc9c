// dde_server: a DDE server for tests: one service and topic, items with fixed values, an item whose request is never answered, and a log of what clients asked and poked.
//
// Options: --service NAME (default "KolvexDde"), --topic NAME (default "Data"), --out FILE (the log),
// --blocked-note FILE (made when the never-answering item is requested), --parent PID (the server
// ends when that process does). Items: "Greeting" "Hello from DDE", "Listing" "a,b,c", "Cut"
// "before" (then a NUL and "after"), "Never" (the request is held and never answered); an item a
// client poked answers with what was poked. The log has one line per request ("REQUEST item") and
// per poke ("POKE item=data"). "READY" goes to standard output once the service is registered; the
// server ends on a quit message to its thread.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <windows.h>
#include <ddeml.h>

#include "ui/handles.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;
constexpr const char* kNeverItem = "Never";

struct TServerOptions {
    std::string Service = "KolvexDde";
    std::string Topic = "Data";
    std::string OutFile;
    std::string BlockedNote;
    DWORD ParentId = 0;
};

std::optional<TServerOptions> ParseOptions(int argc, char** argv)
{
    TServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--service") options.Service = value;
        else if (option == "--topic") options.Topic = value;
        else if (option == "--out") options.OutFile = value;
        else if (option == "--blocked-note") options.BlockedNote = value;
        else if (option == "--parent") options.ParentId = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
        else return std::nullopt;
    }
    return options;
}

std::string StringOf(DWORD instance, HSZ handle)
{
    char text[256] = {};
    ::DdeQueryStringA(instance, handle, text, sizeof(text), CP_WINANSI);
    return text;
}

class TDdeServer;

// DDEML's callback carries no data of the caller's, and XTYP_CONNECT comes before any conversation
// could carry one: the one server of this program is reached through this pointer.
TDdeServer*& TheServer()
{
    static TDdeServer* server = nullptr;
    return server;
}

class TDdeServer {
public:
    explicit TDdeServer(const TServerOptions& options) : options_(options)
    {
        items_["Greeting"] = std::string("Hello from DDE");
        items_["Listing"] = std::string("a,b,c");
        items_["Cut"] = std::string("before\0after", 12);
        TheServer() = this;
    }
    ~TDdeServer()
    {
        if (service_) ::DdeNameService(instance_, service_, nullptr, DNS_UNREGISTER);
        if (service_) ::DdeFreeStringHandle(instance_, service_);
        if (instance_) ::DdeUninitialize(instance_);
        TheServer() = nullptr;
    }
    TDdeServer(const TDdeServer&) = delete;
    TDdeServer& operator=(const TDdeServer&) = delete;

    bool Start()
    {
        if (::DdeInitializeA(&instance_, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
                             0) != DMLERR_NO_ERROR)
            return Fail("DdeInitialize failed");
        service_ = ::DdeCreateStringHandleA(instance_, options_.Service.c_str(), CP_WINANSI);
        if (!service_ || !::DdeNameService(instance_, service_, nullptr, DNS_REGISTER))
            return Fail("DdeNameService failed");
        return true;
    }

private:
    static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR)
    {
        TDdeServer* server = TheServer();
        if (!server) return nullptr;
        switch (type) {
        case XTYP_CONNECT: return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(server->ServesTopic(topic)));
        case XTYP_REQUEST: return format == CF_TEXT ? server->Request(item) : nullptr;
        case XTYP_POKE: return server->Poke(item, data);
        default: return nullptr;
        }
    }

    bool Fail(const char* what)
    {
        std::fprintf(stderr, "dde_server: %s\n", what);
        return false;
    }

    bool ServesTopic(HSZ topic) const { return StringOf(instance_, topic) == options_.Topic; }

    HDDEDATA Request(HSZ itemHandle)
    {
        const std::string item = StringOf(instance_, itemHandle);
        Log("REQUEST " + item);
        if (item == kNeverItem) {
            if (!options_.BlockedNote.empty()) std::ofstream(options_.BlockedNote) << item << '\n';
            return CBR_BLOCK;
        }
        const auto found = items_.find(item);
        if (found == items_.end()) return nullptr;
        std::string bytes = found->second + '\0';
        return ::DdeCreateDataHandle(instance_, reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                     0, itemHandle, CF_TEXT, 0);
    }

    HDDEDATA Poke(HSZ itemHandle, HDDEDATA data)
    {
        const std::string item = StringOf(instance_, itemHandle);
        const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
        std::string text(size, '\0');
        ::DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), size, 0);
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        items_[item] = text;
        Log("POKE " + item + "=" + text);
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    }

    void Log(const std::string& line) const
    {
        if (options_.OutFile.empty()) return;
        std::ofstream(options_.OutFile, std::ios::app | std::ios::binary) << line << "\r\n";
    }

    const TServerOptions& options_;
    DWORD instance_ = 0;
    HSZ service_ = nullptr;
    std::map<std::string, std::string> items_;
};

// Runs the messages until a quit message arrives or the parent process ends.
int RunMessageLoop(HANDLE parent)
{
    const DWORD handleCount = parent ? 1 : 0;
    while (true) {
        const DWORD woke = ::MsgWaitForMultipleObjects(handleCount, &parent, FALSE, INFINITE, QS_ALLINPUT);
        if (handleCount && woke == WAIT_OBJECT_0) return 0;
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<TServerOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs("usage: dde_server [--service NAME] [--topic NAME] [--out FILE] [--blocked-note FILE] [--parent PID]\n",
                   stderr);
        return kExitUsage;
    }
    TKernelHandle parent;
    if (options->ParentId) parent.Reset(::OpenProcess(SYNCHRONIZE, FALSE, options->ParentId));
    // The window the server's thread owns: DDEML's own windows and this one share its message queue.
    const TWindowHandle window(::CreateWindowExA(0, "STATIC", "Kolvex DDE server", WS_OVERLAPPED, 0, 0, 200, 100, nullptr,
                                                 nullptr, ::GetModuleHandleA(nullptr), nullptr));
    TDdeServer server(*options);
    if (!window || !server.Start()) return kExitFailure;
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
    return RunMessageLoop(parent.Get());
}
