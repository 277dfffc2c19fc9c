// TScheduledRuns: the runs as the scheduler hands its due records over; the program wires it over the run dispatch.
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
