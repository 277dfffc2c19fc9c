// Script events: the run's OnEvent registrations, the keys and modifier codes of KEY_DOWN, and the poll before every line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TRunContext;

enum class TEventKind : uint8_t {
    Unknown,  // a type no poll knows: it never fires
    DialogChange,
    DialogEvent,
    WindowOpen,
    WindowNotOpen,
    FileExists,
    FileNotExists,
    WindowNewActive,
    KeyDown,
};

// One registration: its four texts as resolved when OnEvent ran, and what the poll reads of them.
struct TEventRegistration {
    std::string Type;
    std::string First;
    std::string Second;
    std::string Subroutine;
    TEventKind Kind = TEventKind::Unknown;
    int32_t SearchMode = 0;  // of the window kinds: the second text read as a number
};

class TEventWindows;

// The windows a poll read, kept for the polls after it while nothing says the desktop has changed.
struct TKeptEventWindows {
    std::shared_ptr<TEventWindows> Windows;  // none before the first window test
    int32_t HighestMode = 0;                 // searches in this mode and below are answered
    uint64_t ChangeCount = 0;                // the probe's count of window changes before the read
    uint64_t ReadAt = 0;                     // the host's tick count when the read ended
};

// The events of one run: registered until the run ends, never removed.
struct TScriptEvents {
    std::vector<TEventRegistration> Registrations;
    // The foreground window the last WINDOW_NEWACTIVE test saw; none before the first test, which
    // starts from the foreground window of the run's start.
    std::optional<intptr_t> LastForeground;
    TKeptEventWindows KeptWindows;
    // Whether the only line run since the last poll was one that cannot look at the desktop (a Let>,
    // an If>, a jump, a label, a comment): the run then knows nothing of the windows that the kept
    // ones may miss.
    bool QuietSinceLastPoll = false;
    // The host's tick count when a poll last let messages run.
    std::optional<uint64_t> LastMessageTurn;
};

// The window found for a title by the title rules of the window search.
struct TEventWindowMatch {
    bool Matched = false;
    intptr_t Window = 0;  // the window of the full title matched; 0 when none is found
};

// The desktop's windows as one enumeration found them; every window test of one poll is answered from it.
class TEventWindows {
public:
    virtual ~TEventWindows() = default;
    // The title (a trailing "*" for a part of a title) searched in the WF_TYPE mode.
    virtual TEventWindowMatch Match(const std::string& title, int32_t mode) = 0;
};

// What a poll asks of the desktop. The host form hands out the Windows one; tests use a fake.
class TEventProbe {
public:
    // A count that moves whenever the system reports a change of the desktop's windows (one made,
    // destroyed, shown, hidden or renamed, ...) or the windows left out of the searches change. It
    // may stay still through a change the system does not report, so it is trusted for a short time only.
    virtual uint64_t WindowChangeCount() = 0;
    // One enumeration of the windows, enough for searches in every mode up to `highestMode`.
    virtual std::unique_ptr<TEventWindows> TakeWindows(int32_t highestMode) = 0;
    // Whether the file search finds anything for a file name or mask.
    virtual bool FileOrMaskExists(const std::string& pathOrMask) = 0;
    virtual intptr_t ForegroundWindow() = 0;
    // Whether the window belongs to the program's own process (0, no window, does not).
    virtual bool IsOwnProcessWindow(intptr_t window) = 0;
    // The virtual key the current keyboard layout gives a character, without its shift state.
    virtual std::optional<int32_t> KeyOfCharacter(char character) = 0;
    // Whether the key is down in the thread's key state (the state of the messages taken so far).
    virtual bool KeyIsDown(int32_t virtualKey) = 0;
    // The action text of the run's dialog of this name (letter case ignored); none when the run built no such dialog.
    virtual std::optional<std::string> DialogAction(TRunContext& ctx, const std::string& dialogName) = 0;

protected:
    ~TEventProbe() = default;
};

// The kind of an event type (letter case ignored).
TEventKind EventKindOf(std::string_view type);

// The key a KEY_DOWN registration names: one character (its key is the layout's), or "VK" in any
// letter case followed by decimal digits. None for any other text: that event never fires.
struct TEventKey {
    std::optional<char> Character;
    int32_t VirtualKey = 0;  // when no character
};
std::optional<TEventKey> ParseEventKey(std::string_view text);

// Whether the modifier condition of a KEY_DOWN code ("0" to "8") holds; never for another code.
bool ModifierConditionHolds(std::string_view code, TEventProbe& probe);

// OnEvent>type,first,second,subroutine (code ONE): the four parts resolved and registered; the
// subroutine is everything after the third comma, and missing parts are empty.
void OnEvent(TRunContext& ctx, const std::string& argument, int32_t extra);

// Tests every registration of the run in order and gives the subroutine of the last that fired;
// none when none fired. One poll takes the windows at most once and probes each file text once,
// however many registrations ask. The windows of an earlier poll answer again while the probe's count
// of window changes stands, for a short time slice after they were read, when no event fired and the
// one line run since cannot have looked at the desktop. A poll lets messages run once after its
// tests when it asked the desktop anything; answered from the kept windows alone, at most once a
// millisecond. Without a probe on the host only DIALOG_CHANGE can fire.
std::optional<std::string> PollEvents(TRunContext& ctx);
