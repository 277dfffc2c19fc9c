// TTimer: SetTimer on a message-only window of its own; the window procedure calls OnTimer.
#include "ui/timer.h"

#include "ui/window.h"

namespace {
// Timer ids need to differ only within one window, and each TTimer has its own.
constexpr UINT_PTR kTimerId = 1;
}

class TTimer::TTimerWindow : public TWindow {
public:
    explicit TTimerWindow(TTimer& owner) : owner_(owner)
    {
        CreateMessageOnlyWindow("KolvexTimer");
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TIMER || wParam != kTimerId) return TWindow::HandleMessage(message, wParam, lParam);
        RunGuarded("timer", [this] { owner_.Tick(); });
        return 0;
    }

private:
    TTimer& owner_;
};

// The interval and the switch already have their defaults here, and Restart needs the window to
// exist.
TTimer::TTimer() : window_(std::make_unique<TTimerWindow>(*this)) { Restart(); }

TTimer::~TTimer() { ::KillTimer(window_->Handle(), kTimerId); }

void TTimer::SetInterval(UINT milliseconds)
{
    interval_ = milliseconds;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Restart();
}

// Stops the timer before setting it again, so any call starts a full interval anew; disabled or
// with an interval of 0 it stays stopped.
void TTimer::Restart()
{
    ::KillTimer(window_->Handle(), kTimerId);
    if (enabled_ && interval_ > 0) ::SetTimer(window_->Handle(), kTimerId, interval_, nullptr);
}

void TTimer::Tick()
{
    // KillTimer leaves a WM_TIMER already in the queue, so a tick can still arrive after
    // SetEnabled(false).
    if (enabled_ && OnTimer) OnTimer();
}
