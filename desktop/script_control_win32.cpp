// TVBScriptControl: calls handed to the engine thread that owns the script control, the wait for them, and the end of a call that outruns its time-out.
//
// The script control of the system we test on stores its Timeout property but never enforces it, and
// its engine cannot be interrupted. So the control lives on a thread of its own: the GUI thread hands
// it one call at a time and waits, letting in only the messages sent to it (the engine's own dialogs
// need their owner to answer). A call still running past its time-out is ended by suspending that
// thread where it runs the engine's own code (so it holds no lock of the process) and leaving it
// behind; the next call starts a new engine and adds to it the code the old one had been given.
#include "desktop/script_control_win32.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/com_ptr.h"
#include "desktop/script_dispatch_win32.h"
#include "interpreter/number_text.h"
#include "ui/handles.h"

namespace {

// The engine's own time-out handling, where it has one, gets this long to end a call first.
constexpr DWORD kTimeoutGraceMs = 250;
// Tries, one millisecond apart, to catch a runaway engine thread inside the engine's code.
constexpr int kSuspendAttempts = 2000;
constexpr const char* kEngineModule = "vbscript.dll";

enum class TCallKind { AddCode, Run, Eval, Quit };

struct TEngineCall {
    TCallKind Kind = TCallKind::Quit;
    int32_t Timeout = kNoScriptTimeout;
    std::string Text;  // the code, the procedure's name or the expression
    std::vector<std::string> Arguments;
    std::optional<TScriptError> Error;
    std::string Value;
};

// What the GUI thread and one engine thread share. The engine thread holds it as long as it lives,
// so a thread left behind never touches freed memory.
struct TEngineShared : std::enable_shared_from_this<TEngineShared> {
    HWND Site = nullptr;
    TKernelHandle CallReady{::CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    TKernelHandle CallDone{::CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    TEngineCall Call;
    bool Created = false;
    int32_t ControlTimeout = kNoScriptTimeout;
    std::atomic<bool> LeftBehind{false};
};

// ---- The engine thread ----

void Serve(TScriptDispatch& control, TEngineCall& call, int32_t& appliedTimeout)
{
    if (call.Timeout != appliedTimeout) {
        control.SetTimeout(call.Timeout);
        appliedTimeout = call.Timeout;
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

void ServeCalls(TEngineShared& shared, TScriptDispatch& control)
{
    int32_t appliedTimeout = shared.ControlTimeout;
    while (WaitForNextCall(shared.CallReady.Get())) {
        if (shared.Call.Kind == TCallKind::Quit) return;
        Serve(control, shared.Call, appliedTimeout);
        if (shared.LeftBehind) return;
        ::SetEvent(shared.CallDone.Get());
    }
}

DWORD CALLBACK EngineThreadMain(void* parameter)
{
    const std::shared_ptr<TEngineShared> shared = static_cast<TEngineShared*>(parameter)->shared_from_this();
    const TComScope com;
    std::optional<TScriptDispatch> control = TScriptDispatch::Create(shared->Site);
    shared->Created = control.has_value();
    if (control) shared->ControlTimeout = control->Timeout();
    ::SetEvent(shared->CallDone.Get());
    if (control) ServeCalls(*shared, *control);
    return 0;
}

// ---- The GUI thread's side ----

// Waits for `handle`, letting in the messages other threads send to this one; false after `limit`.
bool WaitForEngine(HANDLE handle, DWORD limit)
{
    const uint64_t start = ::GetTickCount64();
    while (true) {
        DWORD left = INFINITE;
        if (limit != INFINITE) {
            const uint64_t passed = ::GetTickCount64() - start;
            if (passed >= limit) return false;
            left = static_cast<DWORD>(limit - passed);
        }
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken == WAIT_TIMEOUT || woken == WAIT_FAILED) return false;
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

DWORD WaitLimit(int32_t timeout)
{
    if (timeout <= 0) return INFINITE;
    return static_cast<DWORD>(timeout) + kTimeoutGraceMs;
}

uintptr_t InstructionPointer(const CONTEXT& context)
{
#if defined(_WIN64)
    return static_cast<uintptr_t>(context.Rip);
#else
    return static_cast<uintptr_t>(context.Eip);
#endif
}

// The address range of the engine's module; empty when it is not loaded.
struct TAddressRange {
    uintptr_t First = 0;
    uintptr_t End = 0;
    bool Contains(uintptr_t address) const { return address >= First && address < End; }
};

TAddressRange EngineCode()
{
    const HMODULE module = ::GetModuleHandleA(kEngineModule);
    if (!module) return {};
    const auto base = reinterpret_cast<const unsigned char*>(module);
    const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto first = reinterpret_cast<uintptr_t>(base);
    return {first, first + nt->OptionalHeader.SizeOfImage};
}

// Suspends `thread` at a moment it runs the engine's own code; false when it never did.
bool SuspendInsideEngine(HANDLE thread)
{
    const TAddressRange engine = EngineCode();
    for (int attempt = 0; attempt < kSuspendAttempts; ++attempt) {
        if (::SuspendThread(thread) == static_cast<DWORD>(-1)) return false;
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        if (::GetThreadContext(thread, &context) && engine.Contains(InstructionPointer(context))) return true;
        ::ResumeThread(thread);
        ::Sleep(1);
    }
    return false;
}

TScriptError TimeoutError(int32_t timeout)
{
    TScriptError error;
    error.Number = static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    error.Source = "VBScript time-out";
    error.Description = "The script ran longer than its time-out of " + IntToStr(timeout) + " milliseconds and was ended.";
    return error;
}

TScriptError EngineLostError()
{
    TScriptError error;
    error.Number = static_cast<int32_t>(E_FAIL);
    error.Source = "VBScript";
    error.Description = "The script engine could not be started again.";
    return error;
}

// One engine thread and the control it owns.
class TEngine {
public:
    explicit TEngine(HWND site) : shared_(std::make_shared<TEngineShared>()) { shared_->Site = site; }

    // Starts the thread and waits until it has created its control; none when it could not.
    static std::unique_ptr<TEngine> Start(HWND site)
    {
        auto engine = std::make_unique<TEngine>(site);
        TEngineShared& shared = *engine->shared_;
        if (!shared.CallReady || !shared.CallDone) return nullptr;
        engine->thread_.Reset(::CreateThread(nullptr, 0, EngineThreadMain, &shared, 0, nullptr));
        if (!engine->thread_) return nullptr;
        WaitForEngine(shared.CallDone.Get(), INFINITE);
        if (!shared.Created) return nullptr;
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

    // Carries out `call` on the engine thread; false when it ran past its time-out and the thread
    // was left behind (this engine is then spent).
    bool Perform(TEngineCall& call)
    {
        const DWORD limit = WaitLimit(call.Timeout);
        shared_->Call = std::move(call);
        ::SetEvent(shared_->CallReady.Get());
        const bool done = WaitForEngine(shared_->CallDone.Get(), limit);
        if (!done) {
            LeaveBehind();
            return false;
        }
        call = std::move(shared_->Call);
        return true;
    }

private:
    void LeaveBehind()
    {
        shared_->LeftBehind = true;
        SuspendInsideEngine(thread_.Get());
        thread_.Reset();
    }

    std::shared_ptr<TEngineShared> shared_;
    TKernelHandle thread_;
};

class TVBScriptControl : public ScriptControl {
public:
    TVBScriptControl(HWND site, std::unique_ptr<TEngine> engine)
        : site_(site), engine_(std::move(engine)), timeout_(engine_->ControlTimeout())
    {
    }

    void SetTimeout(int32_t milliseconds) override { timeout_ = milliseconds; }

    std::optional<TScriptError> AddCode(const std::string& code) override
    {
        TEngineCall call{TCallKind::AddCode, timeout_, code, {}, std::nullopt, {}};
        std::optional<TScriptError> error = Perform(call);
        if (!error) addedCode_.push_back(code);
        return error;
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
        if (!engine_ && !StartAgain()) return EngineLostError();
        const int32_t timeout = call.Timeout;
        if (engine_->Perform(call)) return std::move(call.Error);
        engine_.reset();
        return TimeoutError(timeout);
    }

    // A new engine after a time-out, given the code the spent one had been given.
    bool StartAgain()
    {
        engine_ = TEngine::Start(site_);
        if (!engine_) return false;
        for (const std::string& code : addedCode_) {
            TEngineCall call{TCallKind::AddCode, timeout_, code, {}, std::nullopt, {}};
            if (!engine_->Perform(call)) {
                engine_.reset();
                return false;
            }
        }
        return true;
    }

    HWND site_;
    std::unique_ptr<TEngine> engine_;
    int32_t timeout_;
    std::vector<std::string> addedCode_;
};

} // namespace

std::unique_ptr<ScriptControl> CreateVBScriptControl(HWND site)
{
    std::unique_ptr<TEngine> engine = TEngine::Start(site);
    if (!engine) return nullptr;
    return std::make_unique<TVBScriptControl>(site, std::move(engine));
}
