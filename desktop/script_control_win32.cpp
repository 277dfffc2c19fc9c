// TVBScriptControl: calls handed to the engine thread that owns the script control, the wait for them, and the end of a call that outruns its time-out.
//
// The control lives on a thread of its own: the GUI thread hands it one call at a time and waits,
// letting in only the messages sent to it (the engine's own dialogs need their owner to answer). A
// call still running past its time-out, when the control's own time-out handling has not ended it,
// is ended by moving the engine thread, at a moment it runs the engine's own code, off that call
// and back to serving calls: the same engine, with everything its code has set, takes the calls that
// follow, and the call that ran too long is never resumed. (The script control of the system we
// test on stores its Timeout property but never enforces it, and its engine can be neither
// interrupted nor called from another thread.)
#include "desktop/script_control_win32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/com_ptr.h"
#include "desktop/script_dispatch_win32.h"
#include "desktop/thread_redirect_win32.h"
#include "interpreter/number_text.h"
#include "ui/handles.h"

namespace {

// The engine's own time-out handling, where it has one, gets this long to end a call first.
constexpr DWORD kTimeoutGraceMs = 250;
// While the engine thread is being taken off a runaway call, the GUI thread looks at it this often
// (for when another thread opened the engine's code) and answers the messages sent to it between.
constexpr DWORD kLookIntervalMs = 10;
constexpr const char* kEngineModule = "vbscript.dll";
// Every call ended after its time-out leaves its frames (about 3 KB) on the engine thread's stack,
// never resumed: this much room holds many thousands of them in one run.
constexpr SIZE_T kEngineStackReserve = 32 * 1024 * 1024;

enum class TCallKind { AddCode, Run, Eval, Quit };

struct TEngineCall {
    TCallKind Kind = TCallKind::Quit;
    int32_t Timeout = kNoScriptTimeout;
    std::string Text;  // the code, the procedure's name or the expression
    std::vector<std::string> Arguments;
    std::optional<TScriptError> Error;
    std::string Value;
};

// What the GUI thread and one engine thread share; it outlives the engine thread.
struct TEngineShared {
    HWND Site = nullptr;
    TKernelHandle CallReady{::CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    TKernelHandle CallDone{::CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    TEngineCall Call;
    // Owned by the engine thread: its apartment and the control made in it.
    std::optional<TComScope> Apartment;
    std::optional<TScriptDispatch> Control;
    int32_t ControlTimeout = kNoScriptTimeout;  // the control's time-out property as last set
};

// ---- The engine thread ----

void Serve(TEngineShared& shared)
{
    TEngineCall& call = shared.Call;
    TScriptDispatch& control = *shared.Control;
    if (call.Timeout != shared.ControlTimeout) {
        control.SetTimeout(call.Timeout);
        shared.ControlTimeout = call.Timeout;
    }
    switch (call.Kind) {
    case TCallKind::AddCode: call.Error = control.AddCode(call.Text); break;
    case TCallKind::Run: call.Error = control.Run(call.Text, call.Arguments); break;
    case TCallKind::Eval: call.Error = control.Eval(call.Text, call.Value); break;
    case TCallKind::Quit: break;
    }
}

// The engine thread's apartment runs its own messages while it waits for the next call.
bool WaitForNextCall(HANDLE callReady)
{
    while (true) {
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &callReady, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken != WAIT_OBJECT_0 + 1) return false;
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

void ServeCalls(TEngineShared& shared)
{
    while (WaitForNextCall(shared.CallReady.Get())) {
        if (shared.Call.Kind == TCallKind::Quit) return;
        Serve(shared);
        ::SetEvent(shared.CallDone.Get());
    }
}

void ReleaseControl(TEngineShared& shared)
{
    shared.Control.reset();
    shared.Apartment.reset();
}

DWORD CALLBACK EngineThreadMain(void* parameter)
{
    TEngineShared& shared = *static_cast<TEngineShared*>(parameter);
    shared.Apartment.emplace();
    shared.Control = TScriptDispatch::Create(shared.Site);
    if (shared.Control) shared.ControlTimeout = shared.Control->Timeout();
    const bool created = shared.Control.has_value();
    ::SetEvent(shared.CallDone.Get());
    if (created) ServeCalls(shared);
    ReleaseControl(shared);
    return 0;
}

// Where the engine thread goes on when it was taken off a call that ran past its time-out. The stack
// above holds that call, never resumed: the thread ends here, not by returning.
[[noreturn]] void ServeCallsAfterTimeout(void* parameter)
{
    TEngineShared& shared = *static_cast<TEngineShared*>(parameter);
    ServeCalls(shared);
    ReleaseControl(shared);
    ::ExitThread(0);
}

// ---- The GUI thread's side ----

// Waits for one of `handles`, letting in the messages other threads send to this one; the index of
// the one signalled, none after `limit`.
std::optional<DWORD> WaitForAny(const HANDLE* handles, DWORD count, DWORD limit)
{
    const uint64_t start = ::GetTickCount64();
    while (true) {
        DWORD left = INFINITE;
        if (limit != INFINITE) {
            const uint64_t passed = ::GetTickCount64() - start;
            if (passed >= limit) return std::nullopt;
            left = static_cast<DWORD>(limit - passed);
        }
        const DWORD woken = ::MsgWaitForMultipleObjects(count, handles, FALSE, left, QS_SENDMESSAGE);
        if (woken < WAIT_OBJECT_0 + count) return woken - WAIT_OBJECT_0;
        if (woken != WAIT_OBJECT_0 + count) return std::nullopt;
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool WaitForEngine(HANDLE handle, DWORD limit) { return WaitForAny(&handle, 1, limit).has_value(); }

DWORD WaitLimit(int32_t timeout)
{
    if (timeout <= 0) return INFINITE;
    return static_cast<DWORD>(timeout) + kTimeoutGraceMs;
}

TScriptError TimeoutError(int32_t timeout)
{
    TScriptError error;
    error.Number = static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    error.Source = "VBScript time-out";
    error.Description = "The script ran longer than its time-out of " + IntToStr(timeout) + " milliseconds and was ended.";
    return error;
}

// One engine thread and the control it owns.
class TEngine {
public:
    explicit TEngine(HWND site) : shared_(std::make_unique<TEngineShared>()) { shared_->Site = site; }

    // Starts the thread and waits until it has created its control; none when it could not.
    static std::unique_ptr<TEngine> Start(HWND site)
    {
        auto engine = std::make_unique<TEngine>(site);
        TEngineShared& shared = *engine->shared_;
        if (!shared.CallReady || !shared.CallDone) return nullptr;
        engine->thread_.Reset(::CreateThread(nullptr, kEngineStackReserve, EngineThreadMain, &shared,
                                                STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        if (!engine->thread_) return nullptr;
        WaitForEngine(shared.CallDone.Get(), INFINITE);
        if (!shared.Control) return nullptr;
        return engine;
    }

    ~TEngine()
    {
        if (!thread_) return;
        shared_->Call.Kind = TCallKind::Quit;
        ::SetEvent(shared_->CallReady.Get());
        WaitForEngine(thread_.Get(), INFINITE);
    }
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    int32_t ControlTimeout() const { return shared_->ControlTimeout; }

    // Carries out `call` on the engine thread; false when it ran past its time-out and was ended.
    bool Perform(TEngineCall& call)
    {
        const DWORD limit = WaitLimit(call.Timeout);
        shared_->Call = std::move(call);
        ::SetEvent(shared_->CallReady.Get());
        if (!WaitForEngine(shared_->CallDone.Get(), limit) && EndRunawayCall()) return false;
        call = std::move(shared_->Call);
        return true;
    }

private:
    // Takes the engine thread off the call at the next moment it runs the engine's code; false when
    // the call came to its end first.
    bool EndRunawayCall()
    {
        const TModuleTrap trap(thread_.Get(), ::GetModuleHandleA(kEngineModule), ServeCallsAfterTimeout, shared_.get());
        const HANDLE ends[] = {trap.Sprung(), shared_->CallDone.Get()};
        while (true) {
            const std::optional<DWORD> woken = WaitForAny(ends, 2, kLookIntervalMs);
            if (woken == 1u) return false;
            if (woken == 0u) break;
            trap.LookNow();
        }
        // The call may have come to its end just before the thread was taken: its result stands then.
        return ::WaitForSingleObject(shared_->CallDone.Get(), 0) != WAIT_OBJECT_0;
    }

    std::unique_ptr<TEngineShared> shared_;
    TKernelHandle thread_;
};

class TVBScriptControl : public ScriptControl {
public:
    explicit TVBScriptControl(std::unique_ptr<TEngine> engine)
        : engine_(std::move(engine)), timeout_(engine_->ControlTimeout())
    {
    }

    void SetTimeout(int32_t milliseconds) override { timeout_ = milliseconds; }

    std::optional<TScriptError> AddCode(const std::string& code) override
    {
        TEngineCall call{TCallKind::AddCode, timeout_, code, {}, std::nullopt, {}};
        return Perform(call);
    }

    std::optional<TScriptError> Run(const std::string& procedure, const std::vector<std::string>& arguments) override
    {
        TEngineCall call{TCallKind::Run, timeout_, procedure, arguments, std::nullopt, {}};
        return Perform(call);
    }

    std::optional<TScriptError> Eval(const std::string& expression, std::string& value) override
    {
        TEngineCall call{TCallKind::Eval, timeout_, expression, {}, std::nullopt, {}};
        std::optional<TScriptError> error = Perform(call);
        value = error ? std::string() : std::move(call.Value);
        return error;
    }

private:
    std::optional<TScriptError> Perform(TEngineCall& call)
    {
        const int32_t timeout = call.Timeout;
        if (engine_->Perform(call)) return std::move(call.Error);
        return TimeoutError(timeout);
    }

    std::unique_ptr<TEngine> engine_;
    int32_t timeout_;
};

} // namespace

std::unique_ptr<ScriptControl> CreateVBScriptControl(HWND site)
{
    std::unique_ptr<TEngine> engine = TEngine::Start(site);
    if (!engine) return nullptr;
    return std::make_unique<TVBScriptControl>(std::move(engine));
}
