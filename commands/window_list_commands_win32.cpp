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
#include "desktop/window_reads.h"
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
int32_t HandleNumber(intptr_t window) { return static_cast<int32_t>(window); }

// The desktop read for one command, window by window as its walk asks. It ends early on a stop,
// and lets the run's messages run on a time slice while it goes.
class TDesktopReader final : public TWindowSource {
public:
    explicit TDesktopReader(TRunContext& ctx)
        : ctx_(ctx), messenger_(DesktopOf(ctx).WindowMessenger()), lastMessages_(std::chrono::steady_clock::now())
    {
    }

    // False once a stop has arrived; the run's messages run now and then.
    bool GoOn() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastMessages_ >= kMessageSlice) {
            ctx_.Host.ProcessMessages();
            lastMessages_ = std::chrono::steady_clock::now();
        }
        return !ctx_.StopSeen();
    }

    std::vector<int32_t> TopLevelWindows() override
    {
        std::vector<int32_t> handles;
        for (const intptr_t window : ::TopLevelWindows()) handles.push_back(HandleNumber(window));
        return handles;
    }

    std::vector<int32_t> Descendants(int32_t topLevel) override
    {
        descendants_.clear();
        ::EnumChildWindows(AsWindow(topLevel), AddDescendant, reinterpret_cast<LPARAM>(this));
        return std::move(descendants_);
    }

    // The text the system keeps for the window (no message reaches a window of another program);
    // a window that keeps none is asked by message, given up when it does not answer. Once a thread
    // left one window unanswered, its other windows are not asked again during this reading.
    std::string Text(int32_t handle) override
    {
        const HWND window = AsWindow(handle);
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

    std::string ClassName(int32_t window) override { return classNames_.Of(WindowHandleFromNumber(window)); }

    bool Visible(int32_t topLevel) override { return TopLevelWindowVisible(WindowHandleFromNumber(topLevel)); }

private:
    static HWND AsWindow(int32_t handle) { return reinterpret_cast<HWND>(WindowHandleFromNumber(handle)); }

    static BOOL CALLBACK AddDescendant(HWND window, LPARAM data)
    {
        auto& reader = *reinterpret_cast<TDesktopReader*>(data);
        if (!reader.GoOn()) return FALSE;
        reader.descendants_.push_back(HandleNumber(reinterpret_cast<intptr_t>(window)));
        return TRUE;
    }

    TRunContext& ctx_;
    TWindowMessenger& messenger_;
    std::chrono::steady_clock::time_point lastMessages_;
    std::vector<int32_t> descendants_;
    TClassNames classNames_;
    std::vector<DWORD> silentThreads_;
};

} // namespace

void FindWindowWithText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string text = ctx.Resolve(pieces[0]);
    const bool byHandle = SettingIsOn(ctx, "WIN_USEHANDLE");
    TDesktopReader desktop(ctx);
    const std::optional<TOwnerWindow> owner = FindOwnerOfChildText(desktop, text);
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
    TDesktopReader desktop(ctx);
    SetResult(ctx, cut.Rest, CollectChildTexts(desktop, choice));
}

void GetWindowList(TRunContext& ctx, const std::string& argument, int32_t)
{
    TDesktopReader desktop(ctx);
    SetResult(ctx, argument, TitleLines(VisibleTitles(desktop)));
}

} // namespace window_commands
