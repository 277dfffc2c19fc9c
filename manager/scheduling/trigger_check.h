// CheckTrigger: the edge-triggered test of one record's trigger, over one tick's shared look at the system (one window snapshot, one answer per path) with a back-off for paths that answer slowly or not at all.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "manager/scheduling/trigger_probe.h"
#include "manager/scheduling/trigger_text.h"

// Trigger states: the condition last seen false or true; the counting triggers store a file count.
inline constexpr std::string_view kTriggerStateFalse = "H";
inline constexpr std::string_view kTriggerStateTrue = "V";

// An answer that takes at least this long counts as slow: its path is asked again only after a pause.
inline constexpr int64_t kSlowAnswerMilliseconds = 250;
// The first pause after a slow or failed answer; each further one doubles it, up to the longest.
inline constexpr int64_t kFirstPauseMilliseconds = 2'000;
inline constexpr int64_t kLongestPauseMilliseconds = 120'000;

// The paths that answered slowly or failed, kept from tick to tick: when each may be asked again,
// the pause that led there, and what it last answered.
class TPathBackOff {
public:
    // The pause now held for the path; 0 when it answers well.
    int64_t PauseOf(const std::string& key) const;
    // Whether the path may be asked at `now`.
    bool MayAsk(const std::string& key, int64_t now) const;
    // Notes an answer that came at `now` after `took` milliseconds; `failed` when none came.
    void NoteAnswer(const std::string& key, int64_t now, int64_t took, bool failed);

private:
    struct TPaused {
        int64_t NextAsk = 0;
        int64_t Pause = 0;
    };
    std::map<std::string, TPaused> paused_;
};

// One tick's look at the system, shared by every record tested in it: the window snapshot is taken
// once, and each path or folder is asked once. A path held back by the back-off answers with what
// it answered last (missing, or no files, when it never did).
class TTriggerTick {
public:
    TTriggerTick(TTriggerProbe& probe, TPathBackOff& backOff, std::map<std::string, TPathKind>& lastKinds,
                 std::map<std::string, int32_t>& lastCounts);

    TWindowLook& Windows();
    TPathKind PathKind(const std::string& path);
    // The folder's file count; none when it cannot be read and never could (a folder that could is
    // taken at the count it last gave). The folder is given a trailing backslash.
    std::optional<int32_t> FileCount(const std::string& folder);

private:
    // Whether the path may be asked now; then `Noted` records how its answer went.
    bool MayAsk(const std::string& key) const;
    void Noted(const std::string& key, int64_t startedAt, bool failed);

    TTriggerProbe& probe_;
    TPathBackOff& backOff_;
    std::map<std::string, TPathKind>& lastKinds_;
    std::map<std::string, int32_t>& lastCounts_;
    std::unique_ptr<TWindowLook> windows_;
    std::map<std::string, TPathKind> kinds_;
    std::map<std::string, std::optional<int32_t>> counts_;
};

// The trigger tests of the scheduler, kept from tick to tick: each tick begins a fresh shared look.
class TTriggerWatch {
public:
    explicit TTriggerWatch(TTriggerProbe& probe) : probe_(probe) {}
    TTriggerTick BeginTick() { return TTriggerTick(probe_, backOff_, lastKinds_, lastCounts_); }
    const TPathBackOff& BackOff() const { return backOff_; }

private:
    TTriggerProbe& probe_;
    TPathBackOff backOff_;
    std::map<std::string, TPathKind> lastKinds_;
    std::map<std::string, int32_t> lastCounts_;
};

// The result of one test: whether the trigger fired, and the state to store (the one given when it
// did not change).
struct TTriggerCheckResult {
    bool Fired = false;
    std::string State;
    bool StateChanged = false;

    bool operator==(const TTriggerCheckResult&) const = default;
};

// Tests a record's trigger (its text, colons as themselves or as 0x87) against its stored state.
// An empty text never fires and keeps the state. Opened and exists kinds fire when the condition
// holds while the state is "H" and store "V"; they store "H" while it does not hold. Closed and
// missing kinds store "V" while the watched thing is there and fire when it is gone while the state
// is "V", storing "H". The counting kinds store the first count (state "H", "V" or no number) without
// firing, then fire on a count above (new file) or below (file deleted) the stored one and store it;
// any other count, or a folder that cannot be read, leaves the stored one.
TTriggerCheckResult CheckTrigger(std::string_view triggerText, std::string_view state, TTriggerTick& tick);
