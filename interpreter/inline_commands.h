// The dispatcher's own commands that need no Windows call: Wait, the date and time parts, Assigned, the Message settings and the VBScript guard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CommandDispatcher;
struct TRunContext;

void BindInlineCommands(CommandDispatcher& dispatcher);

// ---- Wait ----

// The longest wait, about 24.8 days: longer waits are cut to it.
inline constexpr int64_t kLongestWaitMilliseconds = 2147483647;
// The milliseconds a Wait of `seconds` (the resolved argument) waits: the leading decimal number
// times 1000 to the nearest whole number (ties to even), 0 for a text without one and for a
// negative number, at most kLongestWaitMilliseconds.
int64_t WaitMillisecondsOf(std::string_view seconds);

void Wait(TRunContext& ctx, const std::string& argument, int32_t extra);

// ---- Date and time parts: each sets the variable the argument names ----

void GetDate(TRunContext& ctx, const std::string& argument, int32_t extra);
void GetTime(TRunContext& ctx, const std::string& argument, int32_t extra);
void Year(TRunContext& ctx, const std::string& argument, int32_t extra);
void Month(TRunContext& ctx, const std::string& argument, int32_t extra);
void Day(TRunContext& ctx, const std::string& argument, int32_t extra);
// 1 for Sunday to 7 for Saturday.
void DayOfWeek(TRunContext& ctx, const std::string& argument, int32_t extra);
void Hour(TRunContext& ctx, const std::string& argument, int32_t extra);
void Min(TRunContext& ctx, const std::string& argument, int32_t extra);
void Sec(TRunContext& ctx, const std::string& argument, int32_t extra);

// ---- Assigned ----

// "name,result": result is "TRUE" when the run has a variable of that name or the program a
// "/name=value" parameter, otherwise "FALSE".
void Assigned(TRunContext& ctx, const std::string& argument, int32_t extra);

// ---- Message and MessageModal ----

// What the message settings give one call of the message windows.
struct TMessageWindowCall {
    bool NewWindow = false;     // MSG_MULTI is "1": a new window for this call
    std::string Text;           // the resolved argument
    std::string Width;          // MSG_WIDTH
    bool KeepPosition = false;  // MSG_MEMPOS is "1"
    bool Centered = false;      // MSG_CENTERED is "1"
    bool StayOnTop = false;     // MSG_STAYONTOP is "1"
    bool Modal = false;         // MessageModal
    std::string Top;            // MSG_YPOS
    std::string Left;           // MSG_XPOS
    std::string Height;         // MSG_HEIGHT
};

TMessageWindowCall ReadMessageWindowCall(TRunContext& ctx, const std::string& argument, bool modal);

void Message(TRunContext& ctx, const std::string& argument, int32_t extra);
void MessageModal(TRunContext& ctx, const std::string& argument, int32_t extra);

// ---- VBRun and VBEval: handed over while VBScript is available, else the box that says it is not ----

void VBRunCommand(TRunContext& ctx, const std::string& argument, int32_t extra);
void VBEvalCommand(TRunContext& ctx, const std::string& argument, int32_t extra);
