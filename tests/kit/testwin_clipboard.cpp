// testwin's clipboard holder: the clipboard stays open (owned by a message-only window of the peer) for a while.
#include <cstdio>
#include <cstdlib>

#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

// Holds the clipboard open from the peer's start until a timer fires. Note stores the time, Start
// opens the clipboard and sets the timer, and HolderProc closes it again when the peer's message
// loop delivers WM_TIMER. All of this runs on one thread, as the clipboard must be closed by the
// thread that opened it.
constexpr const char* kHolderClass = "KolvexTestWinClipboard";
constexpr UINT_PTR kCloseTimer = 1;

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A timer repeats until it is killed, so it is stopped at its first message.
    if (message == WM_TIMER && wParam == kCloseTimer) {
        ::KillTimer(window, kCloseTimer);
        ::CloseClipboard();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

class TClipboardHolder final : public TPeerFeature {
public:
    bool Takes(const std::string& option, bool& needsValue) const override
    {
        // Set even for options not taken; the caller looks at it only after a true result.
        needsValue = true;
        return option == "--hold-clipboard";
    }
    bool Note(const std::string&, const std::string& value) override
    {
        // Text that is no number gives 0, which SetTimer raises to its minimum.
        holdMs_ = static_cast<UINT>(std::strtoul(value.c_str(), nullptr, 10));
        wanted_ = true;
        return true;
    }
    bool Start(TPeerWindows&) override
    {
        // Without the option there is nothing to hold, and the peer starts normally.
        if (!wanted_) return true;
        RegisterPeerWindowClass(kHolderClass, HolderProc);
        window_.Reset(::CreateWindowExA(0, kHolderClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr));
        // Another program may hold it for a moment.
        for (int attempt = 0; window_ && attempt < 100; ++attempt) {
            // Opening it for this window makes GetOpenClipboardWindow lead back to the peer's
            // process.
            if (::OpenClipboard(window_.Get())) {
                ::SetTimer(window_.Get(), kCloseTimer, holdMs_, nullptr);
                return true;
            }
            ::Sleep(20);
        }
        // Reached after 100 tries 20 ms apart, about two seconds, or at once without a window. The
        // false result stops the peer before READY.
        std::fputs("testwin: cannot open the clipboard\n", stderr);
        return false;
    }
    const char* Usage() const override { return "  --hold-clipboard MS   keeps the clipboard open for MS milliseconds\n"; }

private:
    bool wanted_ = false;
    UINT holdMs_ = 0;
    TWindowHandle window_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeClipboardHolder() { return std::make_unique<TClipboardHolder>(); }
