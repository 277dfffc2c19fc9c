// The script events' view of the desktop through the window search, the file search and the thread's keyboard.
#include "desktop/event_probe.h"

#include <utility>
#include <vector>

#include <windows.h>

#include "desktop/desktop_services.h"
#include "interpreter/conditions.h"
#include "interpreter/run_dialogs.h"

namespace {

// The windows of one read (kept for the polls after it), searched with the window search's title rules.
class TSnapshotEventWindows final : public TEventWindows {
public:
    explicit TSnapshotEventWindows(TSearchSnapshot windows) : windows_(std::move(windows)) {}

    // The windows do not change, so each search is made once and its answer given again.
    TEventWindowMatch Match(const std::string& title, int32_t mode) override
    {
        for (const TAnswer& answer : answers_)
            if (answer.Mode == mode && answer.Title == title) return answer.Match;
        std::string matched;
        const intptr_t window = FindNamedWindowIn(windows_, mode, title, &matched);
        // A match always names a title; the window of that title may still be gone.
        answers_.push_back({title, mode, {!matched.empty(), window}});
        return answers_.back().Match;
    }

private:
    struct TAnswer {
        std::string Title;
        int32_t Mode;
        TEventWindowMatch Match;
    };

    TSearchSnapshot windows_;
    std::vector<TAnswer> answers_;
};

} // namespace

uint32_t WindowProcessId(intptr_t window)
{
    if (!window) return 0;
    DWORD processId = 0;
    if (!::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &processId)) return 0;
    return processId;
}

uint64_t TDesktopEventProbe::WindowChangeCount()
{
    if (!watch_) watch_ = std::make_unique<TWindowChangeWatch>();
    const TWindowExclusions exclusions = desktop_.WindowExclusions();
    if (exclusions != exclusions_) {
        exclusions_ = exclusions;
        ++exclusionChanges_;
    }
    return watch_->Count() + exclusionChanges_;
}

std::unique_ptr<TEventWindows> TDesktopEventProbe::TakeWindows(int32_t highestMode)
{
    return std::make_unique<TSnapshotEventWindows>(
        TakeSearchSnapshot(WindowSearchOf(host_, desktop_.WindowExclusions(), highestMode)));
}

bool TDesktopEventProbe::FileOrMaskExists(const std::string& pathOrMask) { return ::FileOrMaskExists(pathOrMask); }

intptr_t TDesktopEventProbe::ForegroundWindow() { return reinterpret_cast<intptr_t>(::GetForegroundWindow()); }

bool TDesktopEventProbe::IsOwnProcessWindow(intptr_t window)
{
    return window != 0 && WindowProcessId(window) == ::GetCurrentProcessId();
}

std::optional<int32_t> TDesktopEventProbe::KeyOfCharacter(char character)
{
    const std::optional<TKeyboardLayout::TCharacterKey> key = layout_.KeyOfCharacter(character);
    if (!key) return std::nullopt;
    return key->VirtualKey;
}

bool TDesktopEventProbe::KeyIsDown(int32_t virtualKey) { return (::GetKeyState(virtualKey) & 0x8000) != 0; }

std::optional<std::string> TDesktopEventProbe::DialogAction(TRunContext& ctx, const std::string& dialogName)
{
    return RunDialogAction(ctx, dialogName);
}
