// The window change watch: its thread, the window event hooks it holds and the count their reports move.
#include "desktop/window_watch.h"

#include <array>
#include <thread>

#include <windows.h>

#include "ui/handles.h"

namespace {

struct TWinEventHookTraits {
    using Handle = HWINEVENTHOOK;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::UnhookWinEvent(handle); }
};
using TWinEventHook = TUniqueHandle<TWinEventHookTraits>;

// The reports that change what a window search finds: windows made, destroyed, shown and hidden, the
// order of siblings, titles, and a window put under another parent.
struct TEventRange {
    DWORD First;
    DWORD Last;
};
constexpr std::array kWatchedEvents = std::to_array<TEventRange>({
    {EVENT_OBJECT_CREATE, EVENT_OBJECT_REORDER},
    {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
    {EVENT_OBJECT_PARENTCHANGE, EVENT_OBJECT_PARENTCHANGE},
});

// The count of the watch whose thread this is: out-of-context hooks are called on the thread that
// set them, and the hook procedure has no context of its own.
thread_local std::atomic<uint64_t>* threadCount = nullptr;

// Reports about the parts of a window (its caret, cursor, scroll bars) change no search; the order
// of siblings comes as a report about their parent's client area.
void CALLBACK CountReport(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (!window || !threadCount) return;
    const bool aboutWindow = object == OBJID_WINDOW && child == CHILDID_SELF;
    if (aboutWindow || event == EVENT_OBJECT_REORDER) threadCount->fetch_add(1, std::memory_order_release);
}

} // namespace

class TWindowChangeWatch::TThread {
public:
    explicit TThread(std::atomic<uint64_t>& count)
    {
        thread_ = std::thread([this, &count] { Serve(count); });
        ::WaitForSingleObject(started_.Get(), INFINITE);
    }
    ~TThread()
    {
        ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    bool Hooked() const { return hooked_; }

private:
    void Serve(std::atomic<uint64_t>& count)
    {
        threadCount = &count;
        // The thread's message queue exists before anyone may post the quit to it.
        MSG message;
        ::PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        threadId_ = ::GetCurrentThreadId();
        std::array<TWinEventHook, kWatchedEvents.size()> hooks;
        for (size_t index = 0; index < hooks.size(); ++index)
            hooks[index].Reset(::SetWinEventHook(kWatchedEvents[index].First, kWatchedEvents[index].Last, nullptr,
                                                 CountReport, 0, 0, WINEVENT_OUTOFCONTEXT));
        hooked_ = static_cast<bool>(hooks[0]);
        ::SetEvent(started_.Get());
        while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    }

    TKernelHandle started_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    DWORD threadId_ = 0;
    bool hooked_ = false;
    std::thread thread_;
};

TWindowChangeWatch::TWindowChangeWatch() : thread_(std::make_unique<TThread>(count_)) { hooked_ = thread_->Hooked(); }

TWindowChangeWatch::~TWindowChangeWatch() = default;
