// The control commands on Windows: the window and its descendants found, their messages sent through the window messenger, the pointer put over a control or a toolbar button, a menu command posted.
#include "commands/control_commands.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "commands/command_pattern.h"
#include "commands/mouse_commands.h"
#include "commands/window_lookup.h"
#include "desktop/desktop_services.h"
#include "desktop/process_memory_win32.h"
#include "desktop/window_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "ui/handles.h"

namespace control_commands {

namespace {

// Window texts are read up to this many characters.
constexpr int kWindowTextLength = 254;
constexpr const char* kToolbarClass = "ToolbarWindow32";
// The block of the toolbar's process that a button's rectangle is asked into, and where in it the answer goes.
constexpr SIZE_T kRemoteBlockSize = 4096;
constexpr SIZE_T kButtonRectOffset = 20;

HWND AsWindow(intptr_t handle) { return reinterpret_cast<HWND>(handle); }

// The text the system keeps for the window (for another program's window, read without a message).
std::string WindowTextOf(HWND window)
{
    char buffer[kWindowTextLength + 1];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// The window text, or when that is empty the text asked by message (controls such as edits keep
// theirs themselves); a control that does not answer gives an empty text.
std::string ControlText(TWindowMessenger& messenger, HWND control)
{
    std::string text = WindowTextOf(control);
    if (!text.empty()) return text;
    return messenger.Text(control);
}

BOOL CALLBACK CollectDescendant(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// Every descendant of the window (children of children too) in the system's order. Handle 0 has
// none (the system would give the top-level windows for it), nor has a handle that is no window.
std::vector<HWND> Descendants(HWND window)
{
    std::vector<HWND> found;
    if (!window || !::IsWindow(window)) return found;
    ::EnumChildWindows(window, CollectDescendant, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<std::string> ClassNamesOf(const std::vector<HWND>& windows)
{
    std::vector<std::string> names;
    names.reserve(windows.size());
    for (HWND window : windows) names.push_back(WindowClassName(reinterpret_cast<intptr_t>(window)));
    return names;
}

// The first descendant whose text matches the caption; null when none does.
HWND FirstCaptionMatch(HWND window, const std::string& caption)
{
    for (HWND control : Descendants(window))
        if (CaptionMatches(WindowTextOf(control), caption)) return control;
    return nullptr;
}

// A variable may hold the name of another variable: the window piece gives the latter's value.
std::string ResolveTwice(TRunContext& ctx, const std::string& piece) { return ctx.Resolve(ctx.Resolve(piece)); }

HWND WindowByTitle(TRunContext& ctx, const std::string& title)
{
    return AsWindow(FindNamedWindow(WindowSearchFor(ctx), title));
}

} // namespace

std::optional<HWND> LookUpWindow(TRunContext& ctx, const std::string& window)
{
    if (SettingIsOn(ctx, "WIN_USEHANDLE")) return AsWindow(WindowHandleFromNumber(StrToIntOrZero(window)));
    if (HWND found = WindowByTitle(ctx, window)) return found;
    return std::nullopt;
}

namespace {

// The pointer moved onto the centre of the rectangle (integer halves).
void PointAtCentre(TRunContext& ctx, const RECT& bounds)
{
    mouse_commands::MovePointerTo(ctx, {bounds.left + (bounds.right - bounds.left) / 2,
                                        bounds.top + (bounds.bottom - bounds.top) / 2});
}

// The screen rectangle of a toolbar button, asked with TB_GETITEMRECT into memory of the toolbar's
// process; none when the block cannot be had, the toolbar does not answer, or has no such button.
std::optional<RECT> ToolbarButtonRect(TWindowMessenger& messenger, HWND toolbar, int32_t button)
{
    std::unique_ptr<TProcessMemMgr> memory;
    uintptr_t block = 0;
    try {
        memory = CreateProcessMemMgrForWindow(toolbar);
        block = memory->AllocMem(kRemoteBlockSize);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::optional<LRESULT> found =
        messenger.Ask(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(button), static_cast<LPARAM>(block + kButtonRectOffset));
    if (!found) {
        memory->LeaveBlocksToTarget();
        return std::nullopt;
    }
    RECT bounds{};
    if (*found == 0) return std::nullopt;
    try {
        memory->Read(block + kButtonRectOffset, &bounds, sizeof(bounds));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The index-th descendant (from 0) of exactly the toolbar class; null at or beyond their number.
HWND NthToolbar(HWND window, int32_t index)
{
    if (index < 0) return nullptr;
    int32_t seen = 0;
    for (HWND control : Descendants(window))
        if (WindowClassName(reinterpret_cast<intptr_t>(control)) == kToolbarClass && seen++ == index) return control;
    return nullptr;
}

uintptr_t SubMenuOf(uintptr_t menu, int32_t position)
{
    return reinterpret_cast<uintptr_t>(::GetSubMenu(reinterpret_cast<HMENU>(menu), position));
}

// The check box pieces: the rest after the window is resolved as a whole, the caption cut from it
// and resolved once more, and the last piece left as it is.
struct TCheckBoxPieces {
    std::string Window;
    std::string Caption;
    std::string Last;
};

TCheckBoxPieces CutCheckBoxPieces(TRunContext& ctx, const std::string& argument)
{
    const TArgumentCut window = CutFirstPiece(argument);
    TCheckBoxPieces pieces;
    pieces.Window = ctx.Resolve(window.Piece);
    const TArgumentCut rest = CutFirstPiece(ctx.Resolve(window.Rest));
    pieces.Caption = ctx.Resolve(rest.Piece);
    pieces.Last = rest.Rest;
    return pieces;
}

// The check box a window piece and a caption name; null when the window or the control is missing.
HWND FindCheckBox(TRunContext& ctx, const TCheckBoxPieces& pieces)
{
    const std::optional<HWND> window = LookUpWindow(ctx, pieces.Window);
    return window ? FirstCaptionMatch(*window, pieces.Caption) : nullptr;
}

// GetControlText's and SetControlText's pieces, cut from the raw text.
struct TClassPieces {
    std::string Window;
    std::string ClassName;
    int32_t Index = 0;
    std::string Last;
};

TClassPieces CutClassPieces(TRunContext& ctx, const std::string& argument)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    return {ResolveTwice(ctx, pieces[0]), ctx.Resolve(pieces[1]), StrToIntOrZero(ctx.Resolve(pieces[2])), pieces[3]};
}

} // namespace

void PushButton(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    HWND window = WindowByTitle(ctx, ctx.Resolve(cut.Piece));
    if (!window) return;
    // A button that opens a modal box answers only once the box closes: the messenger's time-out lets the run go on.
    if (HWND button = FirstCaptionMatch(window, ctx.Resolve(cut.Rest)))
        DesktopOf(ctx).WindowMessenger().Ask(button, BM_CLICK);
}

void MouseOver(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    HWND window = WindowByTitle(ctx, ctx.Resolve(cut.Piece));
    if (!window) return;
    RECT bounds{};
    HWND control = FirstCaptionMatch(window, ctx.Resolve(cut.Rest));
    if (control && ::GetWindowRect(control, &bounds)) PointAtCentre(ctx, bounds);
}

void GetCheckBox(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TCheckBoxPieces pieces = CutCheckBoxPieces(ctx, argument);
    LRESULT state = -1;
    if (HWND box = FindCheckBox(ctx, pieces)) state = DesktopOf(ctx).WindowMessenger().Ask(box, BM_GETCHECK).value_or(0);
    SetResult(ctx, pieces.Last, IntToStr(static_cast<int32_t>(state)));
}

void SetCheckBox(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TCheckBoxPieces pieces = CutCheckBoxPieces(ctx, argument);
    const WPARAM state = UpperCase(ctx.Resolve(pieces.Last)) == "TRUE" ? BST_CHECKED : BST_UNCHECKED;
    // The control's owner is not told, as with the message itself.
    if (HWND box = FindCheckBox(ctx, pieces)) DesktopOf(ctx).WindowMessenger().Ask(box, BM_SETCHECK, state);
}

void GetControlText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TClassPieces pieces = CutClassPieces(ctx, argument);
    const std::optional<HWND> window = LookUpWindow(ctx, pieces.Window);
    if (!window) {
        SetResult(ctx, pieces.Last, kNoSuchWindowResult);
        return;
    }
    TWindowMessenger& messenger = DesktopOf(ctx).WindowMessenger();
    const std::vector<HWND> controls = Descendants(*window);
    const TClassSelection selection = SelectClassEntry(
        ClassNamesOf(controls), pieces.ClassName, pieces.Index,
        [&messenger, &controls](size_t position) { return ControlText(messenger, controls[position]); });
    if (selection.Outcome == TClassOutcome::NoneTakesPart) SetResult(ctx, pieces.Last, kNoSuchObjectResult);
    if (selection.Outcome == TClassOutcome::Selected) SetResult(ctx, pieces.Last, selection.Rest);
}

void SetControlText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TClassPieces pieces = CutClassPieces(ctx, argument);
    const std::optional<HWND> window = LookUpWindow(ctx, pieces.Window);
    if (!window) return;
    const std::vector<HWND> controls = Descendants(*window);
    const TClassSelection selection =
        SelectClassEntry(ClassNamesOf(controls), pieces.ClassName, pieces.Index, [&controls](size_t position) {
            return WindowHandleText(reinterpret_cast<intptr_t>(controls[position]));
        });
    if (selection.Outcome != TClassOutcome::Selected) return;
    // A rest that is not the selected control's own handle (letters of a longer class name, or digits
    // cut from a class name or from the handle) names no control: never some other window.
    HWND control = controls[selection.Position];
    if (!RestIsOwnHandle(selection.Rest, static_cast<int32_t>(reinterpret_cast<intptr_t>(control)))) return;
    DesktopOf(ctx).WindowMessenger().SetText(control, ctx.Resolve(pieces.Last));
}

void Toolbar(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string windowName = ResolveTwice(ctx, pieces[0]);
    const int32_t toolbarIndex = StrToIntOrZero(ctx.Resolve(pieces[1]));
    const int32_t buttonIndex = StrToIntOrZero(ctx.Resolve(pieces[2]));
    const std::optional<HWND> window = LookUpWindow(ctx, windowName);
    if (!window) return;
    HWND toolbar = NthToolbar(*window, toolbarIndex);
    if (!toolbar) return;
    if (const std::optional<RECT> button = ToolbarButtonRect(DesktopOf(ctx).WindowMessenger(), toolbar, buttonIndex))
        PointAtCentre(ctx, *button);
}

void SelectMenu(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::optional<HWND> window = LookUpWindow(ctx, ResolveTwice(ctx, cut.Piece));
    if (!window || !*window) return;
    const std::vector<std::string> positions =
        SplitArguments(cut.Rest, static_cast<size_t>(std::count(cut.Rest.begin(), cut.Rest.end(), ',')) + 1);
    // Menus are read without messages, so a hung window holds nothing up; the command is posted.
    const TMenuChoice choice = WalkMenu(
        reinterpret_cast<uintptr_t>(::GetMenu(*window)), positions.size(),
        [&ctx, &positions](size_t step) { return StrToIntOrZero(ctx.Resolve(positions[step])); }, SubMenuOf);
    const UINT command = ::GetMenuItemID(reinterpret_cast<HMENU>(choice.Menu), choice.Position);
    // No item there, or one that opens a submenu: no command to choose.
    if (command == static_cast<UINT>(-1)) return;
    ::PostMessageA(*window, WM_COMMAND, LOWORD(command), 0);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("PUS", PushButton);
    dispatcher.Bind("MVR", MouseOver);
    dispatcher.Bind("CBX", GetCheckBox);
    dispatcher.Bind("SBX", SetCheckBox);
    dispatcher.Bind("GCT", GetControlText);
    dispatcher.Bind("SCT", SetControlText);
    dispatcher.Bind("TOO", Toolbar);
    dispatcher.Bind("TBR", Toolbar);
    dispatcher.Bind("SEL", SelectMenu);
    dispatcher.Bind("MNU", SelectMenu);
}

} // namespace control_commands
