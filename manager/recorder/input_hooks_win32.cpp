// The journal-record hook and the low-level keyboard and mouse hooks, each event handed to the recording's sink as the journal's record of it.
#include "manager/recorder/input_hooks_win32.h"

#include <versionhelpers.h>

namespace {

// The sink of the recording under way. A hook procedure gets no context of its own, and only one
// recording runs at a time.
TInputSink* activeSink = nullptr;

uint32_t WindowNumber(HWND window) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)); }

// No exception may leave a hook procedure: the system called it, not our code.
template <typename Delivery>
void Deliver(Delivery&& delivery) noexcept
{
    if (!activeSink) return;
    try {
        delivery(*activeSink);
    } catch (...) {
        // The event is lost; the recording goes on.
    }
}

LRESULT CALLBACK JournalRecordProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_SYSMODALON || code == HC_SYSMODALOFF) {
        Deliver([code](TInputSink& sink) { sink.SystemModal(code == HC_SYSMODALON); });
        ::CallNextHookEx(nullptr, code, wParam, lParam);
        return 0;
    }
    if (code < 0) return ::CallNextHookEx(nullptr, code, wParam, lParam);
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const EVENTMSG*>(lParam);
        Deliver([message](TInputSink& sink) {
            sink.InputEvent({message->message, message->paramL, message->paramH, static_cast<uint32_t>(message->time),
                             WindowNumber(message->hwnd)});
        });
    }
    return 0;
}

// The journal gives Shift, Ctrl and Alt without their side; so do the records made here.
uint32_t SidelessKey(DWORD virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey & 0xFF;
    }
}

uint32_t EventTime(DWORD time) { return time != 0 ? time : ::GetTickCount(); }

LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        // As the journal holds it: the scan code above the key, the repeat count and the extended bit.
        const uint32_t paramL = SidelessKey(key->vkCode) | ((key->scanCode & 0xFF) << 8);
        const uint32_t paramH = 1u | ((key->flags & LLKHF_EXTENDED) != 0 ? 0x8000u : 0u);
        Deliver([&](TInputSink& sink) {
            sink.InputEvent({static_cast<uint32_t>(wParam), paramL, paramH, EventTime(key->time),
                             WindowNumber(::GetForegroundWindow())});
        });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        Deliver([&](TInputSink& sink) {
            sink.InputEvent({static_cast<uint32_t>(wParam), static_cast<uint32_t>(mouse->pt.x),
                             static_cast<uint32_t>(mouse->pt.y), EventTime(mouse->time),
                             WindowNumber(::WindowFromPoint(mouse->pt))});
        });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

TSystemHookSource::~TSystemHookSource() { static_cast<void>(Stop()); }

bool TSystemHookSource::Start(TInputSink& sink)
{
    if (activeSink) {
        lastError_ = ERROR_ALREADY_EXISTS;
        return false;
    }
    activeSink = &sink;
    if (SetHooks()) return true;
    lastError_ = ::GetLastError();
    hooks_.clear();
    activeSink = nullptr;
    return false;
}

bool TSystemHookSource::Stop()
{
    if (hooks_.empty()) return true;
    bool removed = true;
    for (THookHandle& hook : hooks_)
        if (!::UnhookWindowsHookEx(hook.Release())) removed = false;
    hooks_.clear();
    activeSink = nullptr;
    return removed;
}

bool TJournalHookSource::SetHooks()
{
    const HHOOK hook = ::SetWindowsHookExA(WH_JOURNALRECORD, JournalRecordProc, ::GetModuleHandleA(nullptr), 0);
    if (!hook) return false;
    Keep(hook);
    return true;
}

bool TLowLevelHookSource::SetHooks()
{
    for (const auto& [kind, procedure] : {std::pair{WH_KEYBOARD_LL, &LowLevelKeyboardProc},
                                          std::pair{WH_MOUSE_LL, &LowLevelMouseProc}}) {
        const HHOOK hook = ::SetWindowsHookExA(kind, procedure, ::GetModuleHandleA(nullptr), 0);
        if (!hook) return false;
        Keep(hook);
    }
    return true;
}

std::unique_ptr<TInputEventSource> CreateSystemEventSource()
{
    if (::IsWindowsVistaOrGreater()) return std::make_unique<TLowLevelHookSource>();
    return std::make_unique<TJournalHookSource>();
}
