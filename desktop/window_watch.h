// TWindowChangeWatch: a thread of its own that counts the system's reports of windows made, destroyed, shown, hidden, renamed, reordered or given another parent.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// Counts, for every process of the desktop, what the system reports of its windows through window
// event hooks held by a thread of the watch's own: that thread takes the reports as they come, so the
// count can be read at any time without a call into the system. A report the system does not send
// never moves the count (Wine 8 reports only windows made), and where the hooks cannot be set it
// stays at 0: readers bound how long they trust an unchanged count.
class TWindowChangeWatch {
public:
    // Starts the thread and returns once its hooks are set (or could not be).
    TWindowChangeWatch();
    // Ends the thread and waits for it.
    ~TWindowChangeWatch();
    TWindowChangeWatch(const TWindowChangeWatch&) = delete;
    TWindowChangeWatch& operator=(const TWindowChangeWatch&) = delete;

    // The number of reports so far.
    uint64_t Count() const { return count_.load(std::memory_order_acquire); }
    // Whether the system took the hooks.
    bool Hooked() const { return hooked_; }

private:
    class TThread;
    std::atomic<uint64_t> count_{0};  // before the thread, which moves it until it ends
    bool hooked_ = false;
    std::unique_ptr<TThread> thread_;
};
