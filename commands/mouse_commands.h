// The mouse command family: moving the pointer, pressing and releasing its three buttons, reading the pointer and caret positions, and waiting for the foreground cursor to change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace mouse_commands {

// The extra number the dispatcher binds MouseMoveRel with (MouseMove has 0).
inline constexpr int32_t kRelativeMove = 1;
// What GetCaretPos writes into both variables when the foreground thread has no caret.
inline constexpr const char* kNoCaretResult = "NO_CARET";

// ---- Commands that need no Windows header ----

struct TMousePosition {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TMousePosition&, const TMousePosition&) = default;
};

// The x and y of a move: the argument cut at its last comma, both pieces resolved and read strictly
// as whole numbers that fit 32 bits. None without a comma or when a piece is no such number.
std::optional<TMousePosition> ReadMousePosition(TRunContext& ctx, const std::string& argument);

// The position moved by an offset, held at the bounds of 32 bits instead of wrapping.
TMousePosition OffsetPosition(const TMousePosition& position, int64_t dx, int64_t dy);

// ---- Commands that act on Windows ----
#ifdef _WIN32

// MouseMove>x,y (extra 0) and MouseMoveRel>x,y (extra kRelativeMove: relative to the top-left of the
// foreground window's frame): one move input, then the pointer is put at the position. Bad
// numbers show "Invalid Numeric Value for MouseMove command." and nothing moves.
void MouseMove(TRunContext& ctx, const std::string& argument, int32_t extra);
// The move itself, for every command that puts the pointer somewhere: one move input straight to
// the screen position, then the pointer set there and kept there.
void MovePointerTo(TRunContext& ctx, const TMousePosition& position);

// The button commands: after the messages run, the button's events at the pointer, no movement,
// no pause between them; the swapped-buttons setting is not taken into account.
void LClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void RClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void MClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void LDblClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void RDblClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void MDblClick(TRunContext& ctx, const std::string& argument, int32_t extra);
void LDown(TRunContext& ctx, const std::string& argument, int32_t extra);
void RDown(TRunContext& ctx, const std::string& argument, int32_t extra);
void MDown(TRunContext& ctx, const std::string& argument, int32_t extra);
void LUp(TRunContext& ctx, const std::string& argument, int32_t extra);
void RUp(TRunContext& ctx, const std::string& argument, int32_t extra);
void MUp(TRunContext& ctx, const std::string& argument, int32_t extra);

// GetCursorPos>x variable,y variable: the pointer's screen position (names cut at the first comma,
// not resolved).
void GetCursorPos(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetCaretPos>x variable,y variable,relative flag: the screen position of the foreground thread's
// caret; with the flag (resolved) "1", less the left and top of the foreground window's frame;
// NO_CARET in both when that thread has no caret.
void GetCaretPos(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitCursorChanged>seconds: WCC_RESULT "TRUE" once the foreground cursor differs from the one at
// the start, "FALSE" after the time-out (0: none); a stop ends the wait.
void WaitCursorChanged(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds MOU, MMR, the twelve button codes, GCP, GTP and WCC.
void Bind(CommandDispatcher& dispatcher);

#endif

} // namespace mouse_commands
