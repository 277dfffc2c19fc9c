// Window search through the system's top-level and child window enumerations, and ForceForeground.
#include "desktop/window_search.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include <windows.h>

#include "desktop/desktop_services.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "ui/thread_input.h"

namespace {

// Titles and class names are read up to this many characters.
constexpr int kNameLength = 254;
// The comparisons of the collected titles let messages run at most this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

HWND AsWindow(intptr_t handle) { return reinterpret_cast<HWND>(handle); }

std::string WindowTitle(HWND window)
{
    char buffer[kNameLength + 1];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

std::string ClassNameOf(HWND window)
{
    char buffer[kNameLength + 1];
    const int length = ::GetClassNameA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// A task-bar thumbnail: class "ThumbnailClass" under a window of class "Shell_TrayWnd".
bool IsTaskBarThumbnail(HWND window)
{
    if (ClassNameOf(window) != "ThumbnailClass") return false;
    HWND parent = ::GetParent(window);
    return parent && ClassNameOf(parent) == "Shell_TrayWnd";
}

// The top-level task-bar thumbnails, found by their class: a few calls instead of reading the class
// of every top-level window. (A top-level window's parent is its owner.)
std::vector<HWND> TopLevelThumbnails()
{
    std::vector<HWND> thumbnails;
    for (HWND window = nullptr; (window = ::FindWindowExA(nullptr, window, "ThumbnailClass", nullptr)) != nullptr;) {
        HWND parent = ::GetParent(window);
        if (parent && ClassNameOf(parent) == "Shell_TrayWnd") thumbnails.push_back(window);
    }
    return thumbnails;
}

bool IsOneOf(const std::vector<HWND>& windows, HWND window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool IsExcludedWindow(const TWindowExclusions& exclusions, HWND window)
{
    if (!exclusions.Active) return false;
    const auto handle = reinterpret_cast<intptr_t>(window);
    return (exclusions.First != 0 && handle == exclusions.First) ||
           (exclusions.Second != 0 && handle == exclusions.Second);
}

// Neither the window nor anything below it takes part.
bool LeavesOutSubtree(const TWindowSearch& search, HWND window)
{
    return IsExcludedWindow(search.Exclusions, window) || IsTaskBarThumbnail(window);
}

bool SearchStopped(const TWindowSearch& search)
{
    if (!search.Host) return false;
    const TInterpreterState& state = search.Host->State();
    return !state.ActiveRuns.empty() && StopRequestedForCurrentRun(state);
}

// Visibility counts from mode 2 on; it is read only then.
bool ModeReadsVisibility(int32_t mode) { return mode >= 2; }

bool TopLevelTakesPartWhen(int32_t mode, bool visible) { return mode < 2 || (mode == 2 && visible); }
bool TopLevelTakesPart(int32_t mode, HWND window)
{
    return TopLevelTakesPartWhen(mode, mode == 2 && ::IsWindowVisible(window));
}

// The visibility rule of descendants, and of the window the exact test finds, in every mode.
bool VisibleEnoughWhen(int32_t mode, bool visible) { return !ModeReadsVisibility(mode) || visible; }
bool VisibleEnough(int32_t mode, HWND window)
{
    return VisibleEnoughWhen(mode, ModeReadsVisibility(mode) && ::IsWindowVisible(window));
}

bool DescendantTakesPart(int32_t mode, HWND window) { return VisibleEnough(mode, window); }

bool BelowAnyOf(const std::vector<HWND>& roots, HWND window)
{
    return std::any_of(roots.begin(), roots.end(), [window](HWND root) { return ::IsChild(root, window) != FALSE; });
}

// Visits a window that takes part, with its title; false ends the walk.
using TWindowVisitor = std::function<bool(HWND window, const std::string& title)>;

// One walk over the windows of a search, in the system's order: each top-level window, then its descendants.
struct TWindowWalk {
    const TWindowSearch& Search;
    const TWindowVisitor& Visit;
    std::vector<HWND> Thumbnails;  // the top-level ones
    bool Ended = false;
    // Descendants whose subtree takes no part, found during the current top-level window.
    std::vector<HWND> LeftOutRoots;

    bool Offer(HWND window)
    {
        const std::string title = WindowTitle(window);
        if (title.empty()) return true;
        Ended = !Visit(window, title);
        return !Ended;
    }

    bool BelowLeftOutRoot(HWND window) const { return BelowAnyOf(LeftOutRoots, window); }
};

BOOL CALLBACK WalkDescendant(HWND window, LPARAM data)
{
    auto& walk = *reinterpret_cast<TWindowWalk*>(data);
    if (walk.Ended || SearchStopped(walk.Search)) return FALSE;
    if (walk.BelowLeftOutRoot(window)) return TRUE;
    if (LeavesOutSubtree(walk.Search, window)) {
        walk.LeftOutRoots.push_back(window);
        return TRUE;
    }
    if (!DescendantTakesPart(walk.Search.Mode, window)) return TRUE;
    return walk.Offer(window) ? TRUE : FALSE;
}

BOOL CALLBACK WalkTopLevel(HWND window, LPARAM data)
{
    auto& walk = *reinterpret_cast<TWindowWalk*>(data);
    if (walk.Ended || SearchStopped(walk.Search)) return FALSE;
    if (IsExcludedWindow(walk.Search.Exclusions, window) || IsOneOf(walk.Thumbnails, window)) return TRUE;
    if (TopLevelTakesPart(walk.Search.Mode, window) && !walk.Offer(window)) return FALSE;
    if (walk.Search.Mode > 0) {
        walk.LeftOutRoots.clear();
        ::EnumChildWindows(window, WalkDescendant, data);
    }
    return walk.Ended ? FALSE : TRUE;
}

void WalkWindows(const TWindowSearch& search, const TWindowVisitor& visit)
{
    TWindowWalk walk{search, visit, TopLevelThumbnails(), false, {}};
    ::EnumWindows(WalkTopLevel, reinterpret_cast<LPARAM>(&walk));
}

// The top-level window of exactly this title, letter case aside (the system's own test). An empty
// title or one holding NUL names no window.
HWND ExactTitleWindow(const std::string& title)
{
    if (title.empty() || title.find('\0') != std::string::npos) return nullptr;
    return ::FindWindowA(nullptr, title.c_str());
}

// What the exact test finds counts in modes 0 and 1 always, above only when visible.
bool ExactMatchCounts(int32_t mode, HWND window) { return VisibleEnough(mode, window); }

// Lets messages run at most once per interval, between comparisons.
class TMessagePump {
public:
    explicit TMessagePump(InterpreterHost* host) : host_(host), last_(std::chrono::steady_clock::now()) {}
    void AfterComparison()
    {
        if (!host_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kPumpInterval) return;
        host_->ProcessMessages();
        last_ = std::chrono::steady_clock::now();
    }

private:
    InterpreterHost* host_;
    std::chrono::steady_clock::time_point last_;
};

bool FindTitleContaining(const TWindowSearch& search, const std::string& text, std::string& matchedTitle)
{
    std::vector<std::string> titles;
    WalkWindows(search, [&titles](HWND, const std::string& title) {
        titles.push_back(title);
        return true;
    });
    const std::string wanted = UpperCase(text);
    TMessagePump pump(search.Host);
    for (const std::string& title : titles) {
        const bool found = UpperCase(title).find(wanted) != std::string::npos;
        pump.AfterComparison();
        if (found) {
            matchedTitle = title;
            return true;
        }
    }
    return false;
}

// ---- One snapshot for several searches ----

// One walk in the widest way any mode walks (descendants from mode 1 on), noting of each titled
// window what the modes ask; excluded top-level windows are noted for the exact test alone.
struct TSnapshotWalk {
    const TWindowSearch& Search;
    std::vector<HWND> Thumbnails;  // the top-level ones
    TSearchSnapshot Windows;
    // Descendants whose subtree takes no part, found during the current top-level window.
    std::vector<HWND> LeftOutRoots;

    void Note(HWND window, bool topLevel, bool leftOut)
    {
        std::string title = WindowTitle(window);
        if (title.empty()) return;
        const bool visible = ModeReadsVisibility(Search.Mode) && ::IsWindowVisible(window);
        Windows.push_back({reinterpret_cast<intptr_t>(window), std::move(title), topLevel, visible, leftOut});
    }
};

BOOL CALLBACK SnapDescendant(HWND window, LPARAM data)
{
    auto& listing = *reinterpret_cast<TSnapshotWalk*>(data);
    if (SearchStopped(listing.Search)) return FALSE;
    if (BelowAnyOf(listing.LeftOutRoots, window)) return TRUE;
    if (LeavesOutSubtree(listing.Search, window)) {
        listing.LeftOutRoots.push_back(window);
        return TRUE;
    }
    listing.Note(window, false, false);
    return TRUE;
}

BOOL CALLBACK SnapTopLevel(HWND window, LPARAM data)
{
    auto& listing = *reinterpret_cast<TSnapshotWalk*>(data);
    if (SearchStopped(listing.Search)) return FALSE;
    const bool leftOut = IsExcludedWindow(listing.Search.Exclusions, window) || IsOneOf(listing.Thumbnails, window);
    listing.Note(window, true, leftOut);
    if (leftOut || listing.Search.Mode <= 0) return TRUE;
    listing.LeftOutRoots.clear();
    ::EnumChildWindows(window, SnapDescendant, data);
    return TRUE;
}

bool SnapshotTakesPart(int32_t mode, const TSearchSnapshotWindow& window)
{
    if (window.LeftOut) return false;
    if (window.TopLevel) return TopLevelTakesPartWhen(mode, window.Visible);
    return mode > 0 && VisibleEnoughWhen(mode, window.Visible);
}

// Equal titles with letter case aside, by the system's upper-casing, as its exact window test compares.
bool SameTitleCaseAside(const std::string& first, const std::string& second)
{
    if (first.size() != second.size()) return false;
    std::string a = first;
    std::string b = second;
    ::CharUpperBuffA(a.data(), static_cast<DWORD>(a.size()));
    ::CharUpperBuffA(b.data(), static_cast<DWORD>(b.size()));
    return a == b;
}

// The exact test over a list: the first top-level window of the title, excluded ones included.
const TSearchSnapshotWindow* ExactTitleIn(const TSearchSnapshot& windows, const std::string& title)
{
    if (title.empty() || title.find('\0') != std::string::npos) return nullptr;
    for (const TSearchSnapshotWindow& window : windows)
        if (window.TopLevel && SameTitleCaseAside(window.Title, title)) return &window;
    return nullptr;
}

// MatchWindowTitle over a list.
bool MatchTitleIn(const TSearchSnapshot& windows, int32_t mode, const std::string& title, std::string& matchedTitle)
{
    const bool substring = title.ends_with('*');
    const std::string text = substring ? title.substr(0, title.size() - 1) : title;
    if (const TSearchSnapshotWindow* exact = ExactTitleIn(windows, text)) {
        if (!VisibleEnoughWhen(mode, exact->Visible)) return false;
        matchedTitle = text;
        return true;
    }
    if (!substring) return false;
    const std::string wanted = UpperCase(text);
    for (const TSearchSnapshotWindow& window : windows) {
        if (!SnapshotTakesPart(mode, window) || UpperCase(window.Title).find(wanted) == std::string::npos) continue;
        matchedTitle = window.Title;
        return true;
    }
    return false;
}

} // namespace

TWindowSearch WindowSearchOf(InterpreterHost& host, const TWindowExclusions& exclusions, int32_t mode)
{
    TWindowSearch search;
    search.Mode = mode;
    search.Exclusions = exclusions;
    search.Host = &host;
    return search;
}

TWindowSearch WindowSearchFor(TRunContext& ctx)
{
    DesktopServices* desktop = ctx.Host.Desktop();
    const TWindowExclusions exclusions = desktop ? desktop->WindowExclusions() : TWindowExclusions{};
    return WindowSearchOf(ctx.Host, exclusions, StrToIntOrZero(ctx.Resolve("%WF_TYPE%")));
}

bool MatchWindowTitle(const TWindowSearch& search, const std::string& title, std::string& matchedTitle)
{
    const bool substring = title.ends_with('*');
    const std::string text = substring ? title.substr(0, title.size() - 1) : title;
    if (HWND exact = ExactTitleWindow(text)) {
        if (!ExactMatchCounts(search.Mode, exact)) return false;
        matchedTitle = text;
        return true;
    }
    if (!substring) return false;
    return FindTitleContaining(search, text, matchedTitle);
}

intptr_t FindWindowHandle(const TWindowSearch& search, const std::string& exactTitle)
{
    HWND found = nullptr;
    WalkWindows(search, [&](HWND window, const std::string& title) {
        if (title != exactTitle) return true;
        found = window;
        return false;
    });
    return reinterpret_cast<intptr_t>(found);
}

intptr_t FindNamedWindow(const TWindowSearch& search, const std::string& title, std::string* matchedTitle)
{
    std::string matched;
    if (!MatchWindowTitle(search, title, matched)) return 0;
    if (matchedTitle) *matchedTitle = matched;
    if (const intptr_t window = FindWindowHandle(search, matched)) return window;
    HWND exact = ExactTitleWindow(matched);
    return exact && ExactMatchCounts(search.Mode, exact) ? reinterpret_cast<intptr_t>(exact) : 0;
}

TSearchSnapshot TakeSearchSnapshot(const TWindowSearch& search)
{
    TSnapshotWalk listing{search, TopLevelThumbnails(), {}, {}};
    ::EnumWindows(SnapTopLevel, reinterpret_cast<LPARAM>(&listing));
    return std::move(listing.Windows);
}

intptr_t FindNamedWindowIn(const TSearchSnapshot& windows, int32_t mode, const std::string& title, std::string* matchedTitle)
{
    std::string matched;
    if (!MatchTitleIn(windows, mode, title, matched)) return 0;
    if (matchedTitle) *matchedTitle = matched;
    for (const TSearchSnapshotWindow& window : windows)
        if (SnapshotTakesPart(mode, window) && window.Title == matched) return window.Handle;
    const TSearchSnapshotWindow* exact = ExactTitleIn(windows, matched);
    return exact && VisibleEnoughWhen(mode, exact->Visible) ? exact->Handle : 0;
}

void ForceForeground(intptr_t handle)
{
    if (!handle || !::IsWindow(AsWindow(handle))) return;
    // A child window cannot be the foreground window: its top-level window comes to the front.
    HWND window = ::GetAncestor(AsWindow(handle), GA_ROOT);
    if (!window) return;
    if (::IsIconic(window)) {
        ::ShowWindow(window, SW_RESTORE);
        return;
    }
    TAttachedThreadInput attached(::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr));
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(window);
}

bool WindowHandleExists(intptr_t window) { return window != 0 && ::IsWindow(AsWindow(window)) != FALSE; }

std::string WindowHandleText(intptr_t window) { return IntToStr(static_cast<int32_t>(window)); }

intptr_t WindowHandleFromNumber(int32_t number) { return static_cast<intptr_t>(number); }

std::string WindowClassName(intptr_t window)
{
    char buffer[256];
    const int length = ::GetClassNameA(reinterpret_cast<HWND>(window), buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}
