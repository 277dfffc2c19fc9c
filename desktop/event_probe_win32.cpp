// The script events' view of the desktop through the window search, the file search and the thread's keyboard.
#include "desktop/event_probe.h"

#include <utility>

#include <windows.h>

#include "desktop/desktop_services.h"
#include "desktop/window_search.h"
#include "interpreter/conditions.h"
#include "interpreter/run_dialogs.h"

namespace {

// The windows of one poll, searched with the window search's title rules.
class TSnapshotEventWindows final : public TEventWindows {
public:
    explicit TSnapshotEventWindows(TSearchSnapshot windows) : windows_(std::move(windows)) {}

    TEventWindowMatch Match(const std::string& title, int32_t mode) override
    {
        std::string matched;
        const intptr_t window = FindNamedWindowIn(windows_, mode, title, &matched);
        // A match always names a title; the window of that title may still be gone.
        return {!matched.empty(), window};
    }

private:
    TSearchSnapshot windows_;
};

} // namespace

uint32_t WindowProcessId(intptr_t window)
{
    if (!window) return 0;
    DWORD processId = 0;
    if (!::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &processId)) return 0;
    return processId;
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
