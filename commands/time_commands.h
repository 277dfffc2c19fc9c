// The wait and date-part command family: Wait, and the date and time parts of the current moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CommandDispatcher;
struct TRunContext;

namespace time_commands {

// The longest wait, about 24.8 days: longer waits are cut to it.
inline constexpr int64_t kLongestWaitMilliseconds = 2147483647;
// The milliseconds a Wait of `seconds` (the resolved argument) waits: the leading decimal number
// times 1000 to the nearest whole number (ties to even), 0 for a text without one and for a
// negative number, at most kLongestWaitMilliseconds.
int64_t WaitMillisecondsOf(std::string_view seconds);

void Wait(TRunContext& ctx, const std::string& argument, int32_t extra);

// The date and time parts: each sets the variable the argument names.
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

// Binds WAI, GDT, GTM, YEA, MON, DAY, DOW, HOU, MIN and SEC.
void Bind(CommandDispatcher& dispatcher);

} // namespace time_commands
