// TScheduledRuns and TSchedulerPause: the runs as the scheduler hands its due records over (the program wires them over the run dispatch), and the scheduler held still while the runs ask the user.
#pragma once

#include <cstdint>
#include <string>

class TScheduledRuns {
public:
    virtual ~TScheduledRuns() = default;
    // A scheduled run of the record at `index`; the index is checked, it may have gone stale.
    virtual void RunScheduled(int32_t index) = 0;
    // The start-up catch-up's run of a missed macro; true when it ran.
    virtual bool RunCaughtUp(const std::string& name) = 0;
};

// The scheduler's timer held still, while a password prompt is open; holds nest, and the timer runs
// again when the last is released (unless it was stopped meanwhile).
class TSchedulerPause {
public:
    virtual ~TSchedulerPause() = default;
    virtual void Hold() = 0;
    virtual void Release() = 0;
};

// Holds the scheduler for its lifetime.
class TSchedulerHoldScope {
public:
    explicit TSchedulerHoldScope(TSchedulerPause& pause) : pause_(pause) { pause_.Hold(); }
    ~TSchedulerHoldScope() { pause_.Release(); }
    TSchedulerHoldScope(const TSchedulerHoldScope&) = delete;
    TSchedulerHoldScope& operator=(const TSchedulerHoldScope&) = delete;

private:
    TSchedulerPause& pause_;
};
