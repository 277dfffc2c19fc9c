// The visible top-level windows' titles: kept titles read without messages, WM_GETTEXT only where a late answer cannot write into this process.
#include "manager/code_builder/window_titles.h"

#include <cstring>

#include "desktop/ansi_text.h"
#include "desktop/window_reads.h"
#include "ui/window.h"

namespace {

// Titles are read up to this many characters.
constexpr int kTitleLength = 255;

// The title the system keeps for the window; it sends the window nothing.
std::string KeptTitle(HWND window)
{
    wchar_t buffer[kTitleLength + 1] = {};
    const int length = ::InternalGetWindowText(window, buffer, kTitleLength + 1);
    return length > 0 ? AnsiFromWide(buffer, static_cast<size_t>(length)) : std::string();
}

// The window's answer to WM_GETTEXT, for a window of another process: the system copies its text back
// only while this thread still waits, so an answer after the time-out writes nowhere. A hung thread gives
// none at once.
std::string AnsweredTitle(HWND window)
{
    char buffer[kTitleLength + 1] = {};
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutA(window, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, kWindowTextAnswerMs, &copied))
        return {};
    return std::string(buffer, strnlen(buffer, sizeof(buffer)));
}

} // namespace

std::string TitleWithoutWaiting(HWND window)
{
    DWORD process = 0;
    const DWORD thread = ::GetWindowThreadProcessId(window, &process);
    if (thread == 0) return {};
    if (thread == ::GetCurrentThreadId()) return WindowText(window);
    const std::string kept = KeptTitle(window);
    // A window of another thread of this process would write its late answer into this thread's memory.
    if (!kept.empty() || process == ::GetCurrentProcessId()) return kept;
    return AnsweredTitle(window);
}

std::vector<std::string> VisibleWindowTitles()
{
    std::vector<std::string> titles;
    for (const intptr_t handle : TopLevelWindows()) {
        if (!TopLevelWindowVisible(handle)) continue;
        std::string title = TitleWithoutWaiting(reinterpret_cast<HWND>(handle));
        if (!title.empty()) titles.push_back(std::move(title));
    }
    return titles;
}
