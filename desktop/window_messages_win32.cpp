// Messages to other programs' windows sent from a worker thread, awaited with the host's messages running.
#include "desktop/window_messages.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "interpreter/interpreter_host.h"
#include "interpreter/run_context.h"
#include "ui/handles.h"

namespace {

// How often the wait looks at the host's messages and the stop flag.
constexpr DWORD kWaitSliceMs = 20;
// How much longer than the time-out a wait goes on before it gives up by itself.
constexpr DWORD kGiveUpMarginMs = 500;

// A stop ends the wait while a run goes on (outside runs the flag stays set from the last stop).
bool RunStopped(const TInterpreterState& state)
{
    return !state.ActiveRuns.empty() && StopRequestedForCurrentRun(state);
}

} // namespace

struct TWindowMessenger::TRequest {
    HWND Window = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // A text the message carries (lParam points at it); owned here, so a late answer writes into it safely.
    bool CarriesText = false;
    std::string Text;
    TKernelHandle Done{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    LRESULT Result = 0;
    std::atomic<bool> Answered{false};
};

class TWindowMessenger::TWorker {
public:
    TWorker() { std::thread([state = state_] { Serve(*state); }).detach(); }
    ~TWorker() { Close(); }
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    void Queue(std::shared_ptr<TRequest> request)
    {
        {
            const std::lock_guard lock(state_->Lock);
            state_->Requests.push_back(std::move(request));
        }
        state_->Changed.notify_one();
    }

    // The thread ends once the message it sends now is answered or given up.
    void Close()
    {
        {
            const std::lock_guard lock(state_->Lock);
            state_->Closing = true;
        }
        state_->Changed.notify_one();
    }

private:
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        std::deque<std::shared_ptr<TRequest>> Requests;
        bool Closing = false;
    };

    static void Serve(TState& state)
    {
        while (const std::shared_ptr<TRequest> request = Next(state)) Answer(*request);
    }

    static std::shared_ptr<TRequest> Next(TState& state)
    {
        std::unique_lock lock(state.Lock);
        state.Changed.wait(lock, [&state] { return state.Closing || !state.Requests.empty(); });
        if (state.Closing) {
            // Nobody waits for these any more; their waits end unanswered all the same.
            for (const std::shared_ptr<TRequest>& dropped : state.Requests) ::SetEvent(dropped->Done.Get());
            state.Requests.clear();
            return nullptr;
        }
        std::shared_ptr<TRequest> request = std::move(state.Requests.front());
        state.Requests.pop_front();
        return request;
    }

    static void Answer(TRequest& request)
    {
        const LPARAM lParam = request.CarriesText ? reinterpret_cast<LPARAM>(request.Text.data()) : request.LParam;
        DWORD_PTR result = 0;
        // Wine waits without end for the ANSI text length of a hung window of another process; the
        // Unicode length keeps the time-out (Text makes room for a double-byte text of that length).
        const auto send = request.Message == WM_GETTEXTLENGTH ? ::SendMessageTimeoutW : ::SendMessageTimeoutA;
        if (send(request.Window, request.Message, request.WParam, lParam, SMTO_ABORTIFHUNG, kWindowAnswerTimeoutMs,
                 &result)) {
            request.Result = static_cast<LRESULT>(result);
            request.Answered.store(true, std::memory_order_release);
        }
        ::SetEvent(request.Done.Get());
    }

    std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

TWindowMessenger::TWindowMessenger(InterpreterHost& host) : host_(host) {}

TWindowMessenger::~TWindowMessenger() = default;

std::optional<LRESULT> TWindowMessenger::Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Send(window, message, wParam, lParam, nullptr);
}

std::string TWindowMessenger::Text(HWND window)
{
    const std::optional<LRESULT> length = Ask(window, WM_GETTEXTLENGTH);
    if (!length || *length <= 0) return {};
    // Each character of the length may take two bytes in a double-byte code page.
    std::string text(2 * static_cast<size_t>(*length) + 1, '\0');
    const std::optional<LRESULT> copied = Send(window, WM_GETTEXT, text.size(), 0, &text);
    if (!copied) return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool TWindowMessenger::SetText(HWND window, const std::string& text)
{
    std::string carried = text;
    return Send(window, WM_SETTEXT, 0, 0, &carried).has_value();
}

std::optional<LRESULT> TWindowMessenger::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              std::string* text)
{
    if (!window || !::IsWindow(window)) return std::nullopt;
    if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId())
        return ::SendMessageA(window, message, wParam, text ? reinterpret_cast<LPARAM>(text->data()) : lParam);
    auto request = std::make_shared<TRequest>();
    if (!request->Done) return std::nullopt;
    request->Window = window;
    request->Message = message;
    request->WParam = wParam;
    request->LParam = lParam;
    if (text) {
        request->CarriesText = true;
        request->Text = *text;
    }
    const std::optional<LRESULT> answer = Await(request);
    if (answer && text) *text = request->Text;
    return answer;
}

std::optional<LRESULT> TWindowMessenger::Await(const std::shared_ptr<TRequest>& request)
{
    if (!worker_) worker_ = std::make_shared<TWorker>();
    worker_->Queue(request);
    const HANDLE done = request->Done.Get();
    // The system's own time-out does not always hold (Wine does not end it when the window belongs
    // to a thread of another process that runs no messages): the wait gives up by itself a little after it.
    const ULONGLONG deadline = ::GetTickCount64() + kWindowAnswerTimeoutMs + kGiveUpMarginMs;
    while (true) {
        if (::MsgWaitForMultipleObjects(1, &done, FALSE, kWaitSliceMs, QS_ALLINPUT) == WAIT_OBJECT_0) {
            if (!request->Answered.load(std::memory_order_acquire)) return std::nullopt;
            return request->Result;
        }
        host_.ProcessMessages();
        if (RunStopped(host_.State()) || ::GetTickCount64() >= deadline) {
            worker_.reset();
            return std::nullopt;
        }
    }
}
