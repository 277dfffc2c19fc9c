// The window commands: SetFocus and GetWindowHandle on the window search; the foreground window, or its first visible child with a text, written into script variables.
#include "commands/window_commands.h"

#include <algorithm>
#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "desktop/window_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace window_commands {

namespace {

// Child texts are read up to this many characters.
constexpr int kChildTextLength = 255;
// A window that does not answer the text message within this time gives no text.
constexpr UINT kTextMessageTimeoutMs = 2000;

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

// The window's text asked by message, as long as the system says the window keeps it.
std::string TextByMessage(HWND window)
{
    const int length = ::GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                               kTextMessageTimeoutMs, &copied))
        return {};
    text.resize(std::min(static_cast<size_t>(copied), static_cast<size_t>(length)));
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
    // A search that a stop request cut short reports nothing.
    if (ctx.StopSeen()) return;
    ReportWindowNotPresent(ctx, target);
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
                                                          : TextByMessage(foreground);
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

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("SET", SetFocus);
    dispatcher.Bind("GWH", GetWindowHandle);
    dispatcher.Bind("GAW", GetActiveWindow);
    dispatcher.Bind("GAC", GetActiveChildWindow);
}

} // namespace window_commands
