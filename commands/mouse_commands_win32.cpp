// The mouse commands on Windows: pointer moves and button events as synthesized input, the pointer and caret positions, and the wait for the foreground cursor to change.
#include "commands/mouse_commands.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "ui/thread_input.h"

namespace mouse_commands {

namespace {

// Absolute input positions run from 0 to 65535 across the virtual screen.
constexpr int64_t kInputScale = 65536;
// How often, and how long apart, a move looks whether the pointer stayed where it was put.
constexpr int kPointerChecks = 3;
constexpr int kPointerCheckMs = 3;

enum class TButton { Left, Right, Middle };
enum class TPress { Click, DoubleClick, Down, Up };

struct TButtonFlags {
    DWORD Down;
    DWORD Up;
};

TButtonFlags FlagsOf(TButton button)
{
    switch (button) {
    case TButton::Left: return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    case TButton::Right: return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
    case TButton::Middle: return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    }
    return {0, 0};
}

// The button flags of one press, in the order they are sent.
std::vector<DWORD> PressFlags(TButton button, TPress press)
{
    const TButtonFlags flags = FlagsOf(button);
    switch (press) {
    case TPress::Click: return {flags.Down, flags.Up};
    case TPress::DoubleClick: return {flags.Down, flags.Up, flags.Down, flags.Up};
    case TPress::Down: return {flags.Down};
    case TPress::Up: return {flags.Up};
    }
    return {};
}

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

void SendInputs(std::span<INPUT> inputs)
{
    if (inputs.empty()) return;
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// One press's events in one batch, so that nothing comes between them.
void PressButton(TRunContext& ctx, TButton button, TPress press)
{
    ctx.Host.ProcessMessages();
    std::vector<INPUT> inputs;
    for (const DWORD flags : PressFlags(button, press)) inputs.push_back(MouseInput(flags));
    SendInputs(inputs);
}

// A move input to the position in the 0..65535 scale of the virtual screen: the scale value whose
// pixel (the scale value times the width, over 65536) is the position's.
INPUT MoveInputTo(const TMousePosition& position)
{
    const int64_t left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int64_t top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int64_t width = std::max(1, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const int64_t height = std::max(1, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const auto scaled = [](int64_t offset, int64_t extent) {
        return static_cast<LONG>(std::clamp<int64_t>((offset * kInputScale + extent - 1) / extent, 0, kInputScale - 1));
    };
    return MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, scaled(position.X - left, width),
                      scaled(position.Y - top, height));
}

bool PointerIsAt(const TMousePosition& position)
{
    POINT pointer{};
    return ::GetCursorPos(&pointer) && pointer.x == position.X && pointer.y == position.Y;
}

// Sets the pointer and makes it stay: under Wine another program may report an earlier pointer
// position a moment after the move, so the position is checked a few times and set again.
void PlacePointer(TRunContext& ctx, const TMousePosition& position)
{
    ::SetCursorPos(position.X, position.Y);
    for (int check = 0; check < kPointerChecks && !ctx.StopSeen(); ++check) {
        // Lets the new position reach the display (Wine hands it on lazily), then looks again.
        ctx.Host.ProcessMessages();
        ctx.Host.WaitMilliseconds(kPointerCheckMs);
        if (!PointerIsAt(position)) ::SetCursorPos(position.X, position.Y);
    }
}

// The top-left of the foreground window's frame; (0, 0) without a foreground window.
POINT ForegroundFrameOrigin()
{
    RECT frame{};
    if (!::GetWindowRect(::GetForegroundWindow(), &frame)) return POINT{0, 0};
    return POINT{frame.left, frame.top};
}

// The caret of the foreground window's thread in screen coordinates; none when that thread has no caret.
// The thread's own record is read, so no input needs attaching; the caret's position is in the client
// coordinates of the window that holds it, which is often a child of the foreground window.
std::optional<POINT> ForegroundCaret()
{
    const DWORD thread = ForegroundThread();
    if (thread == 0) return std::nullopt;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(thread, &info) || !info.hwndCaret) return std::nullopt;
    POINT caret{info.rcCaret.left, info.rcCaret.top};
    if (!::ClientToScreen(info.hwndCaret, &caret)) return std::nullopt;
    return caret;
}

// The cursor of the foreground window's thread: the program's own when that thread is its own,
// otherwise read with the input attached to that thread for the reading alone; 0 without one.
HCURSOR ForegroundCursor()
{
    const DWORD thread = ForegroundThread();
    if (thread == 0) return nullptr;
    const TAttachedThreadInput attached(thread);
    return ::GetCursor();
}

} // namespace

void MouseMove(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    std::optional<TMousePosition> position = ReadMousePosition(ctx, argument);
    if (!position) {
        ReportCommandError(ctx, "Invalid Numeric Value for MouseMove command.");
        return;
    }
    if (extra == kRelativeMove) {
        const POINT origin = ForegroundFrameOrigin();
        position = OffsetPosition(*position, origin.x, origin.y);
    }
    MovePointerTo(ctx, *position);
}

void MovePointerTo(TRunContext& ctx, const TMousePosition& position)
{
    // Programs watching the input see one move, straight to the position; setting the pointer then
    // puts it on the exact pixel whatever the system made of the move.
    std::array<INPUT, 1> move{MoveInputTo(position)};
    SendInputs(move);
    PlacePointer(ctx, position);
}

void LClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Left, TPress::Click); }
void RClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Right, TPress::Click); }
void MClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Middle, TPress::Click); }
void LDblClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Left, TPress::DoubleClick); }
void RDblClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Right, TPress::DoubleClick); }
void MDblClick(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Middle, TPress::DoubleClick); }
void LDown(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Left, TPress::Down); }
void RDown(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Right, TPress::Down); }
void MDown(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Middle, TPress::Down); }
void LUp(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Left, TPress::Up); }
void RUp(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Right, TPress::Up); }
void MUp(TRunContext& ctx, const std::string&, int32_t) { PressButton(ctx, TButton::Middle, TPress::Up); }

void GetCursorPos(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut names = CutFirstPiece(argument);
    POINT pointer{};
    if (!::GetCursorPos(&pointer)) pointer = POINT{0, 0};
    SetResult(ctx, names.Piece, IntToStr(pointer.x));
    SetResult(ctx, names.Rest, IntToStr(pointer.y));
}

void GetCaretPos(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const bool relative = ctx.Resolve(pieces[2]) == "1";
    const std::optional<POINT> caret = ForegroundCaret();
    if (!caret) {
        SetResult(ctx, pieces[0], kNoCaretResult);
        SetResult(ctx, pieces[1], kNoCaretResult);
        return;
    }
    const POINT origin = relative ? ForegroundFrameOrigin() : POINT{0, 0};
    SetResult(ctx, pieces[0], IntToStr(int64_t{caret->x} - origin.x));
    SetResult(ctx, pieces[1], IntToStr(int64_t{caret->y} - origin.y));
}

void WaitCursorChanged(TRunContext& ctx, const std::string& argument, int32_t)
{
    const double seconds = TimeoutSeconds(ctx, ctx.Resolve(argument));
    const HCURSOR first = ForegroundCursor();
    WaitWithTimeout(ctx, "WCC_RESULT", seconds, [first] {
        const HCURSOR now = ForegroundCursor();
        return now != nullptr && now != first;
    });
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("MOU", MouseMove);
    dispatcher.Bind("MMR", MouseMove);
    dispatcher.Bind("LCL", LClick);
    dispatcher.Bind("RCL", RClick);
    dispatcher.Bind("MCL", MClick);
    dispatcher.Bind("LDB", LDblClick);
    dispatcher.Bind("RDB", RDblClick);
    dispatcher.Bind("MDB", MDblClick);
    dispatcher.Bind("LDO", LDown);
    dispatcher.Bind("RDO", RDown);
    dispatcher.Bind("MDO", MDown);
    dispatcher.Bind("LUP", LUp);
    dispatcher.Bind("RUP", RUp);
    dispatcher.Bind("MUP", MUp);
    dispatcher.Bind("GCP", GetCursorPos);
    dispatcher.Bind("GTP", GetCaretPos);
    dispatcher.Bind("WCC", WaitCursorChanged);
}

} // namespace mouse_commands
