// The window commands that act on one window: bringing it to the front, its handle, the foreground window, its position, closing, showing, moving and sizing it, and its process.
#include "commands/window_commands.h"

#include <vector>

#include <windows.h>
// The family's GetWindowText is no name of the system's (its "A" function is called by name).
#undef GetWindowText

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "desktop/window_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "ui/handles.h"

namespace window_commands {

namespace {

// Child texts are read up to this many characters.
constexpr int kChildTextLength = 255;
// Executable paths are read up to this many characters.
constexpr DWORD kPathLength = 32768;
// WindowAction's actions.
constexpr int32_t kActionRestore = 0;
constexpr int32_t kActionMaximize = 1;
constexpr int32_t kActionMinimize = 2;
constexpr int32_t kActionClose = 3;

HWND AsWindow(intptr_t handle) { return reinterpret_cast<HWND>(handle); }

// The window a (resolved) window argument names, and how it was named.
struct TTargetWindow {
    HWND Window = nullptr;  // null: no window of that title
    bool ByHandle = false;

    bool Present() const { return Window && ::IsWindow(Window); }
};

TTargetWindow TargetWindow(TRunContext& ctx, const std::string& window)
{
    if (SettingIsOn(ctx, "WIN_USEHANDLE")) return {AsWindow(WindowHandleFromNumber(StrToIntOrZero(window))), true};
    return {AsWindow(FindNamedWindow(WindowSearchFor(ctx), window)), false};
}

// The not-present box; a search that a stop request cut short reports nothing.
void ReportMissingWindow(TRunContext& ctx, const std::string& window, const std::string& message = "Not Present.")
{
    if (ctx.StopSeen()) return;
    ReportWindowNotPresent(ctx, window, message);
}

// A window of another thread is changed without waiting for it, so that a hung program cannot hold the run.
bool OfAnotherThread(HWND window) { return ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId(); }

void ShowWindowState(HWND window, int command)
{
    if (OfAnotherThread(window))
        ::ShowWindowAsync(window, command);
    else
        ::ShowWindow(window, command);
}

void SetWindowBounds(HWND window, int x, int y, int width, int height, UINT keep)
{
    UINT flags = keep | SWP_NOZORDER | SWP_NOACTIVATE;
    if (OfAnotherThread(window)) flags |= SWP_ASYNCWINDOWPOS;
    ::SetWindowPos(window, nullptr, x, y, width, height, flags);
}

// MoveWindow's and ResizeWindow's arguments: the window, and the two numbers of the rest resolved as
// a whole, each piece resolved once more.
struct TWindowNumbers {
    std::string Window;
    int32_t First = 0;
    int32_t Second = 0;
};

TWindowNumbers CutWindowNumbers(TRunContext& ctx, const std::string& argument)
{
    const TArgumentCut window = CutFirstPiece(argument);
    const TArgumentCut numbers = CutFirstPiece(ctx.Resolve(window.Rest));
    return {ctx.Resolve(window.Piece), StrToIntOrZero(ctx.Resolve(numbers.Piece)),
            StrToIntOrZero(ctx.Resolve(numbers.Rest))};
}

// The path of the executable of the process, empty when the process cannot be opened or read.
std::string ExecutablePath(DWORD processId)
{
    const TKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return {};
    std::string path(kPathLength, '\0');
    DWORD length = kPathLength;
    if (!::QueryFullProcessImageNameA(process.Get(), 0, path.data(), &length)) return {};
    path.resize(length);
    return path;
}

struct TActiveWindowVariables {
    std::string Title;
    std::string X;
    std::string Y;
    std::string Width;   // empty: not written
    std::string Height;  // empty: not written
};

// Title, x and the rest; a rest holding a comma is cut again into y, width and height.
TActiveWindowVariables CutActiveWindowVariables(const std::string& argument)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    TActiveWindowVariables names{pieces[0], pieces[1], pieces[2], {}, {}};
    if (pieces[2].find(',') == std::string::npos) return names;
    const std::vector<std::string> rest = SplitArguments(pieces[2], 3);
    names.Y = rest[0];
    names.Width = rest[1];
    names.Height = rest[2];
    return names;
}

// A result under a name the script gave; an empty name writes nothing.
void SetNamedResult(TRunContext& ctx, const std::string& name, std::string value)
{
    if (!name.empty()) SetResult(ctx, name, std::move(value));
}

void WriteWindowResults(TRunContext& ctx, const TActiveWindowVariables& names, std::string title, HWND window)
{
    RECT bounds{};
    if (!window || !::GetWindowRect(window, &bounds)) bounds = RECT{};
    SetNamedResult(ctx, names.Title, std::move(title));
    SetNamedResult(ctx, names.X, IntToStr(bounds.left));
    SetNamedResult(ctx, names.Y, IntToStr(bounds.top));
    SetNamedResult(ctx, names.Width, IntToStr(bounds.right - bounds.left));
    SetNamedResult(ctx, names.Height, IntToStr(bounds.bottom - bounds.top));
}

// The window's text asked by message, as long as the system says the window keeps it (a length
// read without asking a window of another program); a window that does not answer gives none.
std::string TextByMessage(TRunContext& ctx, HWND window)
{
    if (!window) return {};
    const int length = ::GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::string text = DesktopOf(ctx).WindowMessenger().Text(window);
    if (text.size() > static_cast<size_t>(length)) text.resize(static_cast<size_t>(length));
    return text;
}

struct TVisibleChildWithText {
    HWND Window = nullptr;
    std::string Text;
};

BOOL CALLBACK FindVisibleChildWithText(HWND window, LPARAM data)
{
    if (!::IsWindowVisible(window)) return TRUE;
    char buffer[kChildTextLength + 1];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    if (length <= 0) return TRUE;
    auto& found = *reinterpret_cast<TVisibleChildWithText*>(data);
    found.Window = window;
    found.Text.assign(buffer, static_cast<size_t>(length));
    return FALSE;
}

} // namespace

void SetFocus(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string target = ctx.Resolve(argument);
    if (SettingIsOn(ctx, "WIN_USEHANDLE")) {
        ForceForeground(WindowHandleFromNumber(StrToIntOrZero(target)));
        return;
    }
    if (const intptr_t window = FindNamedWindow(WindowSearchFor(ctx), target)) {
        ForceForeground(window);
        return;
    }
    ReportMissingWindow(ctx, target);
}

void GetWindowHandle(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    if (const intptr_t window = FindNamedWindow(WindowSearchFor(ctx), ctx.Resolve(cut.Piece)))
        SetResult(ctx, cut.Rest, WindowHandleText(window));
}

void GetActiveWindow(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    if (SettingIsOn(ctx, "GAW_TYPE")) {
        GetActiveChildWindow(ctx, argument, extra);
        return;
    }
    const TActiveWindowVariables names = CutActiveWindowVariables(argument);
    HWND foreground = ::GetForegroundWindow();
    std::string title = SettingIsOn(ctx, "WIN_USEHANDLE") ? WindowHandleText(reinterpret_cast<intptr_t>(foreground))
                                                          : TextByMessage(ctx, foreground);
    WriteWindowResults(ctx, names, std::move(title), foreground);
}

void GetActiveChildWindow(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TActiveWindowVariables names = CutActiveWindowVariables(argument);
    TVisibleChildWithText child;
    if (HWND foreground = ::GetForegroundWindow())
        ::EnumChildWindows(foreground, FindVisibleChildWithText, reinterpret_cast<LPARAM>(&child));
    WriteWindowResults(ctx, names, std::move(child.Text), child.Window);
}

void GetWindowPos(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string window = ctx.Resolve(pieces[0]);
    const TTargetWindow target = TargetWindow(ctx, window);
    if (!target.ByHandle && !target.Window) {
        ReportMissingWindow(ctx, window, "in GetWindowPosition Not Present.");
        return;
    }
    RECT bounds{};
    if (!target.Present() || !::GetWindowRect(target.Window, &bounds)) bounds = RECT{};
    SetNamedResult(ctx, pieces[1], IntToStr(bounds.left));
    SetNamedResult(ctx, pieces[2], IntToStr(bounds.top));
}

void CloseWindow(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string window = ctx.Resolve(argument);
    const TTargetWindow target = TargetWindow(ctx, window);
    if (!target.Present()) {
        ReportMissingWindow(ctx, window);
        return;
    }
    ::PostMessageA(target.Window, WM_CLOSE, 0, 0);
}

void WindowAction(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const int32_t action = StrToIntOrZero(ctx.Resolve(cut.Piece));
    const std::string window = ctx.Resolve(cut.Rest);
    const TTargetWindow target = TargetWindow(ctx, window);
    if (!target.ByHandle) {
        if (!target.Window) {
            ReportMissingWindow(ctx, window);
            return;
        }
        ForceForeground(reinterpret_cast<intptr_t>(target.Window));
    }
    if (!target.Present()) return;
    switch (action) {
    case kActionRestore: ShowWindowState(target.Window, SW_RESTORE); break;
    case kActionMaximize: ShowWindowState(target.Window, SW_SHOWMAXIMIZED); break;
    case kActionMinimize: ShowWindowState(target.Window, SW_MINIMIZE); break;
    case kActionClose: ::PostMessageA(target.Window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void MoveWindow(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TWindowNumbers numbers = CutWindowNumbers(ctx, argument);
    const TTargetWindow target = TargetWindow(ctx, numbers.Window);
    if (target.Present()) SetWindowBounds(target.Window, numbers.First, numbers.Second, 0, 0, SWP_NOSIZE);
}

void ResizeWindow(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TWindowNumbers numbers = CutWindowNumbers(ctx, argument);
    const TTargetWindow target = TargetWindow(ctx, numbers.Window);
    if (target.Present()) SetWindowBounds(target.Window, 0, 0, numbers.First, numbers.Second, SWP_NOMOVE);
}

void GetWindowProcess(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const TTargetWindow target = TargetWindow(ctx, ctx.Resolve(pieces[0]));
    DWORD processId = 0;
    if (target.Present()) ::GetWindowThreadProcessId(target.Window, &processId);
    SetNamedResult(ctx, pieces[1], IntToStr(processId));
    SetNamedResult(ctx, pieces[2], processId ? ExecutablePath(processId) : std::string());
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("SET", SetFocus);
    dispatcher.Bind("GWH", GetWindowHandle);
    dispatcher.Bind("GAW", GetActiveWindow);
    dispatcher.Bind("GAC", GetActiveChildWindow);
    dispatcher.Bind("GWP", GetWindowPos);
    dispatcher.Bind("CLO", CloseWindow);
    dispatcher.Bind("WIN", WindowAction);
    dispatcher.Bind("MVW", MoveWindow);
    dispatcher.Bind("RSW", ResizeWindow);
    dispatcher.Bind("GPW", GetWindowProcess);
    dispatcher.Bind("WWO", WaitWindowOpen);
    dispatcher.Bind("WWC", WaitWindowClosed);
    dispatcher.Bind("WWX", WaitWindowChanged);
    dispatcher.Bind("FIN", FindWindowWithText);
    dispatcher.Bind("GWT", GetWindowText);
    dispatcher.Bind("GWL", GetWindowList);
}

} // namespace window_commands
