// WaitFor: polls a condition until it holds or the time is up, for tests that watch another program or thread.
#pragma once

#include <chrono>
#include <thread>

// True once `condition()` holds; false when `timeout` passed first. Asks again every `step`.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20),
             std::chrono::milliseconds step = std::chrono::milliseconds(50))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}
