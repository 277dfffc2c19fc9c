// Script events: OnEvent registers, PollEvents tests the registrations before a line.
#include "interpreter/script_events.h"

#include <algorithm>
#include <array>
#include <utility>

#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace {

// The virtual keys of the modifiers.
constexpr int32_t kShiftKey = 0x10;
constexpr int32_t kControlKey = 0x11;
constexpr int32_t kAltKey = 0x12;
constexpr int32_t kLeftWinKey = 0x5B;
constexpr int32_t kRightWinKey = 0x5C;
// Key codes the thread's key state holds.
constexpr int32_t kFirstKey = 1;
constexpr int32_t kLastKey = 255;
// How long kept windows answer while the count of window changes stands: the system does not
// report every change (under Wine only windows made), so a change it keeps quiet about is seen
// within this time, besides the read itself.
constexpr uint64_t kKeptWindowsSliceMs = 20;
// A poll answered from the kept windows alone lets messages run at most this often, as the run's
// own message turns do: one turn costs as much as many polls.
constexpr uint64_t kMessageSliceMs = 1;
// The codes of the lines that cannot look at the desktop: between them the run learns nothing of
// the windows the kept ones may miss.
constexpr std::array<std::string_view, 9> kQuietCodes = {"LET", "IF>", "GOT", "LAB", "GOS", "SRT", "END", "ELS", "CAS"};

struct TKindName {
    std::string_view Type;
    TEventKind Kind;
};

constexpr std::array kKindNames = std::to_array<TKindName>({
    {"DIALOG_CHANGE", TEventKind::DialogChange},
    {"DIALOG_EVENT", TEventKind::DialogEvent},
    {"WINDOW_OPEN", TEventKind::WindowOpen},
    {"WINDOW_NOTOPEN", TEventKind::WindowNotOpen},
    {"FILE_EXISTS", TEventKind::FileExists},
    {"FILE_NOTEXISTS", TEventKind::FileNotExists},
    {"WINDOW_NEWACTIVE", TEventKind::WindowNewActive},
    {"KEY_DOWN", TEventKind::KeyDown},
});

bool IsWindowKind(TEventKind kind) { return kind == TEventKind::WindowOpen || kind == TEventKind::WindowNotOpen; }

bool IsQuietCode(std::string_view code)
{
    return code.empty() || code.starts_with("//") ||
           std::find(kQuietCodes.begin(), kQuietCodes.end(), code) != kQuietCodes.end();
}

// The line the runner is about to run (the one after the poll); false when there is none.
bool LineAboutToRunIsQuiet(TRunContext& ctx)
{
    if (ctx.LineIndex == 0 || ctx.LineIndex > ctx.Lines.size()) return false;
    return IsQuietCode(ctx.Lines.Command(ctx.LineIndex - 1).Code);
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What one poll shares among its registrations: the windows, taken at the first window test, and
// the answer for each file text, probed at its first test.
class TEventPoll {
public:
    TEventPoll(TRunContext& ctx, TEventProbe* probe) : ctx_(ctx), probe_(probe) {}

    // Whether a test asked the desktop anything (the kept windows are not asked).
    bool AskedTheDesktop() const { return asked_; }

    bool Fires(const TEventRegistration& event)
    {
        switch (event.Kind) {
        case TEventKind::DialogChange: return TakeDialogRecord(event);
        case TEventKind::DialogEvent: return probe_ && DialogActionIs(event);
        case TEventKind::WindowOpen: return probe_ && WindowOpen(event);
        case TEventKind::WindowNotOpen: return probe_ && !Windows().Match(event.First, event.SearchMode).Matched;
        case TEventKind::FileExists: return probe_ && FileFound(event.First);
        case TEventKind::FileNotExists: return probe_ && !FileFound(event.First);
        case TEventKind::WindowNewActive: return probe_ && NewActiveWindow();
        case TEventKind::KeyDown: return probe_ && KeyDown(event);
        case TEventKind::Unknown: break;
        }
        return false;
    }

private:
    // Each record of a control event is delivered once: the first equal one goes.
    bool TakeDialogRecord(const TEventRegistration& event)
    {
        std::vector<std::string>& records = ctx_.State.DialogEvents;
        const std::string wanted = event.First + ":" + event.Second;
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&wanted](const std::string& text) { return SameText(text, wanted); });
        if (record == records.end()) return false;
        records.erase(record);
        return true;
    }

    // The probe for a question to the desktop.
    TEventProbe& Ask()
    {
        asked_ = true;
        return *probe_;
    }

    bool DialogActionIs(const TEventRegistration& event)
    {
        const std::optional<std::string> action = Ask().DialogAction(ctx_, event.First);
        return action && *action == event.Second;
    }

    TEventWindows& Windows()
    {
        if (!windows_) windows_ = &KeptOrFreshWindows();
        return *windows_;
    }

    TEventWindows& KeptOrFreshWindows()
    {
        TKeptEventWindows& kept = ctx_.Events.KeptWindows;
        const int32_t mode = HighestWindowMode();
        // Read before the windows: a change during the read makes the next poll read again.
        const uint64_t changes = probe_->WindowChangeCount();
        if (!KeptWindowsServe(kept, mode, changes)) {
            kept.Windows = Ask().TakeWindows(mode);
            kept.HighestMode = mode;
            kept.ChangeCount = changes;
            kept.ReadAt = ctx_.Host.TickCount();
        }
        return *kept.Windows;
    }

    bool KeptWindowsServe(const TKeptEventWindows& kept, int32_t mode, uint64_t changes) const
    {
        if (!kept.Windows || kept.HighestMode < mode || kept.ChangeCount != changes) return false;
        return ctx_.Events.QuietSinceLastPoll && ctx_.Host.TickCount() - kept.ReadAt < kKeptWindowsSliceMs;
    }

    int32_t HighestWindowMode() const
    {
        int32_t highest = 0;
        for (const TEventRegistration& event : ctx_.Events.Registrations)
            if (IsWindowKind(event.Kind)) highest = std::max(highest, event.SearchMode);
        return highest;
    }

    // The window found by its full title must not be one of the program's own.
    bool WindowOpen(const TEventRegistration& event)
    {
        const TEventWindowMatch match = Windows().Match(event.First, event.SearchMode);
        return match.Matched && !Ask().IsOwnProcessWindow(match.Window);
    }

    bool FileFound(const std::string& pathOrMask)
    {
        const auto known = std::find_if(files_.begin(), files_.end(),
                                        [&pathOrMask](const auto& file) { return file.first == pathOrMask; });
        if (known != files_.end()) return known->second;
        const bool found = Ask().FileOrMaskExists(pathOrMask);
        files_.emplace_back(pathOrMask, found);
        return found;
    }

    // One remembered window for the run: every test of this kind updates it.
    bool NewActiveWindow()
    {
        if (!foreground_) foreground_ = Ask().ForegroundWindow();
        std::optional<intptr_t>& last = ctx_.Events.LastForeground;
        const intptr_t seen = last.value_or(ctx_.StartForegroundWindow);
        last = *foreground_;
        return *foreground_ != seen && !probe_->IsOwnProcessWindow(*foreground_);
    }

    bool KeyDown(const TEventRegistration& event)
    {
        const std::optional<TEventKey> key = ParseEventKey(event.First);
        if (!key) return false;
        TEventProbe& probe = Ask();
        const std::optional<int32_t> virtualKey =
            key->Character ? probe.KeyOfCharacter(*key->Character) : std::optional<int32_t>(key->VirtualKey);
        if (!virtualKey || *virtualKey < kFirstKey || *virtualKey > kLastKey) return false;
        return ModifierConditionHolds(event.Second, probe) && probe.KeyIsDown(*virtualKey);
    }

    TRunContext& ctx_;
    TEventProbe* probe_;
    bool asked_ = false;
    TEventWindows* windows_ = nullptr;  // the windows of this poll, once a test asked for them
    std::vector<std::pair<std::string, bool>> files_;
    std::optional<intptr_t> foreground_;
};

// Once per poll, not after each registration's test: under Wine one turn of the message queue
// costs about as much as a hundred script lines.
void LetMessagesRun(TRunContext& ctx, bool askedTheDesktop)
{
    const uint64_t now = ctx.Host.TickCount();
    std::optional<uint64_t>& last = ctx.Events.LastMessageTurn;
    if (!askedTheDesktop && last && now - *last < kMessageSliceMs) return;
    last = now;
    ctx.Host.ProcessMessages();
}

} // namespace

TEventKind EventKindOf(std::string_view type)
{
    const std::string upper = UpperCase(type);
    for (const TKindName& name : kKindNames)
        if (upper == name.Type) return name.Kind;
    return TEventKind::Unknown;
}

std::optional<TEventKey> ParseEventKey(std::string_view text)
{
    if (text.size() == 1) return TEventKey{text[0], 0};
    if (!StartsWithText(text, "VK") || !AllDigits(text.substr(2))) return std::nullopt;
    return TEventKey{std::nullopt, StrToIntOrZero(text.substr(2))};
}

bool ModifierConditionHolds(std::string_view code, TEventProbe& probe)
{
    if (code.size() != 1) return false;
    const auto down = [&probe](int32_t key) { return probe.KeyIsDown(key); };
    switch (code[0]) {
    case '0':
        return !down(kShiftKey) && !down(kControlKey) && !down(kAltKey) && !down(kLeftWinKey) && !down(kRightWinKey);
    case '1': return down(kShiftKey);
    case '2': return down(kControlKey);
    case '3': return down(kAltKey);
    case '4': return down(kShiftKey) && down(kAltKey);
    case '5': return down(kControlKey) && down(kAltKey);
    case '6': return down(kShiftKey) && down(kControlKey);
    case '7': return down(kShiftKey) && down(kControlKey) && down(kAltKey);
    case '8': return down(kLeftWinKey) || down(kRightWinKey);
    default: return false;
    }
}

void OnEvent(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TCommaParts type = SplitAtComma(argument);
    const TCommaParts first = SplitAtComma(type.Rest);
    const TCommaParts second = SplitAtComma(first.Rest);
    TEventRegistration event;
    event.Type = ctx.Resolve(type.Head);
    event.First = ctx.Resolve(first.Head);
    event.Second = ctx.Resolve(second.Head);
    event.Subroutine = ctx.Resolve(second.Rest);
    event.Kind = EventKindOf(event.Type);
    event.SearchMode = StrToIntOrZero(event.Second);
    ctx.Events.Registrations.push_back(std::move(event));
}

std::optional<std::string> PollEvents(TRunContext& ctx)
{
    const std::vector<TEventRegistration>& registrations = ctx.Events.Registrations;
    if (registrations.empty()) return std::nullopt;
    TEventPoll poll(ctx, ctx.Host.EventProbe());
    std::optional<std::string> fired;
    for (const TEventRegistration& event : registrations)
        if (poll.Fires(event)) fired = event.Subroutine;
    // The lines of a subroutine that fired run unpolled: the poll after them reads afresh.
    ctx.Events.QuietSinceLastPoll = !fired && LineAboutToRunIsQuiet(ctx);
    LetMessagesRun(ctx, poll.AskedTheDesktop());
    return fired;
}
