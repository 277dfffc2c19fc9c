// The commands that read the whole desktop: the window list of FindWindowWithText and GetWindowText, and GetWindowList.
#include "commands/window_commands.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
// The family's GetWindowText is no name of the system's (its "A" function is called by name).
#undef GetWindowText

#include "commands/command_pattern.h"
#include "commands/window_list.h"
#include "desktop/desktop_services.h"
#include "desktop/window_search.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace window_commands {

namespace {

// Texts are read up to this many characters.
constexpr int kNameLength = 255;
// While the desktop is read, the run's messages run at most this often.
constexpr auto kMessageSlice = std::chrono::milliseconds(10);

// A handle as scripts write it: the 32 bits the system keeps.
int32_t HandleNumber(HWND window) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window)); }

// One reading of the desktop's windows, in the system's order. It ends early on a stop, and lets the
// run's messages run on a time slice while it goes.
class TDesktopReader {
public:
    explicit TDesktopReader(TRunContext& ctx)
        : ctx_(ctx), messenger_(DesktopOf(ctx).WindowMessenger()), lastMessages_(std::chrono::steady_clock::now())
    {
    }

    // Every top-level window followed by all windows below it.
    std::vector<TListedWindow> WindowList()
    {
        ::EnumWindows(ListTopLevel, reinterpret_cast<LPARAM>(this));
        return std::move(windows_);
    }

    // The texts of the visible top-level windows that have one.
    std::vector<std::string> VisibleTitles()
    {
        ::EnumWindows(ListVisibleTitle, reinterpret_cast<LPARAM>(this));
        return std::move(titles_);
    }

private:
    static BOOL CALLBACK ListTopLevel(HWND window, LPARAM data)
    {
        auto& reader = *reinterpret_cast<TDesktopReader*>(data);
        if (!reader.GoOn()) return FALSE;
        reader.Add(window, true);
        ::EnumChildWindows(window, ListDescendant, data);
        return reader.GoOn() ? TRUE : FALSE;
    }

    static BOOL CALLBACK ListDescendant(HWND window, LPARAM data)
    {
        auto& reader = *reinterpret_cast<TDesktopReader*>(data);
        if (!reader.GoOn()) return FALSE;
        reader.Add(window, false);
        return TRUE;
    }

    static BOOL CALLBACK ListVisibleTitle(HWND window, LPARAM data)
    {
        auto& reader = *reinterpret_cast<TDesktopReader*>(data);
        if (!reader.GoOn()) return FALSE;
        if (!::IsWindowVisible(window)) return TRUE;
        std::string title = reader.TextOf(window);
        if (!title.empty()) reader.titles_.push_back(std::move(title));
        return TRUE;
    }

    // False once a stop has arrived; the run's messages run now and then.
    bool GoOn()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastMessages_ >= kMessageSlice) {
            ctx_.Host.ProcessMessages();
            lastMessages_ = std::chrono::steady_clock::now();
        }
        return !ctx_.StopSeen();
    }

    void Add(HWND window, bool topLevel)
    {
        windows_.push_back({HandleNumber(window), topLevel, WindowClassName(reinterpret_cast<intptr_t>(window)), TextOf(window)});
    }

    // The text the system keeps for the window (no message reaches a window of another program);
    // a window that keeps none is asked by message, given up when it does not answer. Once a thread
    // left one window unanswered, its other windows are not asked again during this reading.
    std::string TextOf(HWND window)
    {
        char buffer[kNameLength + 1];
        const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
        if (length > 0) return std::string(buffer, static_cast<size_t>(length));
        const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
        if (std::find(silentThreads_.begin(), silentThreads_.end(), thread) != silentThreads_.end()) return {};
        const std::optional<LRESULT> answered = messenger_.Ask(window, WM_GETTEXTLENGTH);
        if (!answered) {
            silentThreads_.push_back(thread);
            return {};
        }
        return *answered > 0 ? messenger_.Text(window) : std::string();
    }

    TRunContext& ctx_;
    TWindowMessenger& messenger_;
    std::chrono::steady_clock::time_point lastMessages_;
    std::vector<TListedWindow> windows_;
    std::vector<std::string> titles_;
    std::vector<DWORD> silentThreads_;
};

} // namespace

void FindWindowWithText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string text = ctx.Resolve(pieces[0]);
    const bool byHandle = SettingIsOn(ctx, "WIN_USEHANDLE");
    const std::optional<TOwnerWindow> owner = FindOwnerOfChildText(TDesktopReader(ctx).WindowList(), text);
    if (!owner) {
        SetResult(ctx, pieces[2], byHandle ? "0" : "NOT FOUND");
        return;
    }
    SetResult(ctx, pieces[2], byHandle ? IntToStr(owner->Handle) : owner->Title);
    if (pieces[1] == "1") ForceForeground(WindowHandleFromNumber(owner->Handle));
}

void GetWindowText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string window = ctx.Resolve(cut.Piece);
    TOwnerChoice choice;
    choice.ByHandle = SettingIsOn(ctx, "WIN_USEHANDLE");
    if (choice.ByHandle)
        choice.Handle = StrToIntOrZero(window);
    else
        choice.Title = window;
    SetResult(ctx, cut.Rest, CollectChildTexts(TDesktopReader(ctx).WindowList(), choice));
}

void GetWindowList(TRunContext& ctx, const std::string& argument, int32_t)
{
    SetResult(ctx, argument, TitleLines(TDesktopReader(ctx).VisibleTitles()));
}

} // namespace window_commands
