// CheckTrigger's state machines, the tick's shared answers and the back-off of paths that answer slowly or fail.
#include "manager/scheduling/trigger_check.h"

#include <algorithm>
#include <charconv>

#include "interpreter/script_text.h"

namespace {

// Paths name the same thing in any letter case and with or without a trailing backslash.
std::string PathKey(std::string_view path)
{
    while (path.size() > 1 && path.back() == '\\') path.remove_suffix(1);
    // The key for "c:\logs\" and for "C:\LOGS" is "C:\LOGS"; a lone backslash is kept. It serves
    // for lookups only: the probe is asked with the path as the trigger gives it.
    return UpperCase(path);
}

std::string WithBackslash(const std::string& folder)
{
    return folder.empty() || folder.back() == '\\' ? folder : folder + '\\';
}

// The whole text has to be the number: "12" reads as 12, while "12x", "H", an empty text or a
// number too large for 32 bits gives none, and OnCount then starts counting afresh.
std::optional<int32_t> StoredCount(std::string_view state)
{
    int32_t count = 0;
    const auto [end, error] = std::from_chars(state.data(), state.data() + state.size(), count);
    if (error != std::errc() || end != state.data() + state.size() || state.empty()) return std::nullopt;
    return count;
}

TTriggerCheckResult Keep(std::string_view state) { return {false, std::string(state), false}; }

TTriggerCheckResult Store(std::string_view state, std::string newState, bool fired)
{
    // Compared before the return moves newState away, after which its content can no longer be
    // relied on.
    const bool changed = newState != state;
    return {fired, std::move(newState), changed};
}

// Opened and exists kinds: fire on the change from not holding to holding.
TTriggerCheckResult OnAppearing(bool holds, std::string_view state)
{
    if (!holds) return Store(state, std::string(kTriggerStateFalse), false);
    if (state == kTriggerStateFalse) return Store(state, std::string(kTriggerStateTrue), true);
    // Reached with the state at "V", or with one that is neither letter, such as an empty one. A
    // condition that already holds at the first test therefore does not fire; it must be seen
    // false once, which stores "H".
    return Keep(state);
}

// Closed and missing kinds: fire on the change from there to gone.
TTriggerCheckResult OnVanishing(bool there, std::string_view state)
{
    if (there) return Store(state, std::string(kTriggerStateTrue), false);
    if (state == kTriggerStateTrue) return Store(state, std::string(kTriggerStateFalse), true);
    // Likewise a thing that was never seen there cannot vanish: an empty state stays as it is
    // until the thing appears and "V" is stored.
    return Keep(state);
}

TTriggerCheckResult OnCount(std::optional<int32_t> count, std::string_view state, bool onMore)
{
    if (!count) return Keep(state);
    const std::optional<int32_t> stored = StoredCount(state);
    if (!stored) return Store(state, std::to_string(*count), false);
    const bool fires = onMore ? *stored < *count : *count < *stored;
    // The stored count moves only when the trigger fires. For new files with 5 stored, a count of
    // 7 fires and stores 7; a drop to 4 leaves 7, so a rise to 6 stays quiet and 8 fires again.
    return fires ? Store(state, std::to_string(*count), true) : Keep(state);
}

} // namespace

// ---- The back-off.

int64_t TPathBackOff::PauseOf(const std::string& key) const
{
    const auto found = paused_.find(PathKey(key));
    return found == paused_.end() ? 0 : found->second.Pause;
}

// A path without an entry may be asked at once; a paused one may be asked again from the very
// millisecond its pause ends.
bool TPathBackOff::MayAsk(const std::string& key, int64_t now) const
{
    const auto found = paused_.find(PathKey(key));
    return found == paused_.end() || now >= found->second.NextAsk;
}

void TPathBackOff::NoteAnswer(const std::string& key, int64_t now, int64_t took, bool failed)
{
    const std::string path = PathKey(key);
    // One prompt answer drops the entry, so the next slow one starts again from the first pause.
    // An answer that took exactly the limit counts as slow.
    if (!failed && took < kSlowAnswerMilliseconds) {
        paused_.erase(path);
        return;
    }
    TPaused& paused = paused_[path];
    // Successive slow or failed answers pause 2, 4, 8, 16, 32 and 64 seconds; the next doubling
    // would be 128 and is cut to 120, where it stays.
    paused.Pause = paused.Pause == 0 ? kFirstPauseMilliseconds : std::min(paused.Pause * 2, kLongestPauseMilliseconds);
    // The pause runs from the moment the answer came, so the time spent waiting for it does not
    // use the pause up.
    paused.NextAsk = now + paused.Pause;
}

// ---- One tick's answers.

TTriggerTick::TTriggerTick(TTriggerProbe& probe, TPathBackOff& backOff, std::map<std::string, TPathKind>& lastKinds,
                           std::map<std::string, int32_t>& lastCounts)
    : probe_(probe), backOff_(backOff), lastKinds_(lastKinds), lastCounts_(lastCounts)
{
}

TWindowLook& TTriggerTick::Windows()
{
    // Taken at the first window trigger of the tick, so a tick without one takes no snapshot. The
    // tick owns it, and the reference is good only as long as the tick lives.
    if (!windows_) windows_ = probe_.LookAtWindows();
    return *windows_;
}

bool TTriggerTick::MayAsk(const std::string& key) const { return backOff_.MayAsk(key, probe_.SteadyMilliseconds()); }

void TTriggerTick::Noted(const std::string& key, int64_t startedAt, bool failed)
{
    // startedAt must come from the same probe clock, read just before the question, or the time
    // taken would mean nothing.
    const int64_t now = probe_.SteadyMilliseconds();
    backOff_.NoteAnswer(key, now, now - startedAt, failed);
}

TPathKind TTriggerTick::PathKind(const std::string& path)
{
    const std::string key = PathKey(path);
    if (const auto known = kinds_.find(key); known != kinds_.end()) return known->second;
    TPathKind kind = lastKinds_.contains(key) ? lastKinds_[key] : TPathKind::Missing;
    if (MayAsk(key)) {
        const int64_t startedAt = probe_.SteadyMilliseconds();
        const std::optional<TPathKind> answer = probe_.PathKind(path);
        Noted(key, startedAt, !answer);
        kind = answer.value_or(TPathKind::Missing);
        lastKinds_[key] = kind;
    }
    // Kept even when the path was not asked, so that all records of the tick see one answer
    // although a pause may end midway.
    kinds_[key] = kind;
    return kind;
}

std::optional<int32_t> TTriggerTick::FileCount(const std::string& folder)
{
    const std::string key = PathKey(folder);
    if (const auto known = counts_.find(key); known != counts_.end()) return known->second;
    if (MayAsk(key)) {
        const int64_t startedAt = probe_.SteadyMilliseconds();
        const TFolderCount answer = probe_.CountFiles(WithBackslash(folder));
        Noted(key, startedAt, !answer.Answered);
        // A failed count leaves the last good one in place, so an unreachable folder does not look
        // as if its files had been deleted.
        if (answer.Answered) lastCounts_[key] = answer.Files;
    }
    std::optional<int32_t> files;
    if (const auto last = lastCounts_.find(key); last != lastCounts_.end()) files = last->second;
    // An unknown count is stored as well: an entry holding none means already looked up in this
    // tick, which differs from having no entry.
    counts_[key] = files;
    return files;
}

// ---- The tests.

TTriggerCheckResult CheckTrigger(std::string_view triggerText, std::string_view state, TTriggerTick& tick)
{
    const TTrigger trigger = ReadTrigger(triggerText);
    switch (trigger.Kind) {
    case TTriggerKind::None: return Keep(state);
    case TTriggerKind::WindowOpened:
        return OnAppearing(tick.Windows().HasWindow(trigger.Subject, false), state);
    case TTriggerKind::VisibleWindowOpened: return OnAppearing(tick.Windows().HasWindow(trigger.Subject, true), state);
    case TTriggerKind::VisibleWindowClosed: return OnVanishing(tick.Windows().HasWindow(trigger.Subject, true), state);
    case TTriggerKind::WindowClosed: return OnVanishing(tick.Windows().HasWindow(trigger.Subject, false), state);
    case TTriggerKind::FileExists: return OnAppearing(tick.PathKind(trigger.Subject) == TPathKind::File, state);
    // Anything but a file at the path counts as gone, so a folder that takes the file's name fires
    // this trigger too.
    case TTriggerKind::FileMissing: return OnVanishing(tick.PathKind(trigger.Subject) == TPathKind::File, state);
    case TTriggerKind::FolderExists: return OnAppearing(tick.PathKind(trigger.Subject) == TPathKind::Folder, state);
    case TTriggerKind::FolderMissing:
        return OnVanishing(tick.PathKind(trigger.Subject) == TPathKind::Folder, state);
    case TTriggerKind::FileAdded: return OnCount(tick.FileCount(trigger.Subject), state, true);
    case TTriggerKind::FileDeleted: return OnCount(tick.FileCount(trigger.Subject), state, false);
    }
    return Keep(state);
}
