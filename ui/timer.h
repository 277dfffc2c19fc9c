// TTimer: a window timer with an interval, an enabled switch and an OnTimer handler.
#pragma once

#include <functional>
#include <memory>

#include <windows.h>

class TTimer {
public:
    // Enabled with an interval of 1000 milliseconds until told otherwise.
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    UINT Interval() const { return interval_; }
    void SetInterval(UINT milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Called on every tick, in the GUI thread, while messages run; exceptions are swallowed.
    std::function<void()> OnTimer;

private:
    class TTimerWindow;
    void Restart();
    void Tick();

    UINT interval_ = 1000;
    bool enabled_ = true;
    std::unique_ptr<TTimerWindow> window_;
};
