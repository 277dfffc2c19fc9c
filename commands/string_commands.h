// String, number and date commands: ConCat, MidStr, Position, StringReplace, Length, Separate, Add, Sub, Random, TimeStamp, DateStamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_pattern.h"
#include "interpreter/date_time.h"

class CommandDispatcher;
struct TRunContext;

namespace string_commands {

void Bind(CommandDispatcher& dispatcher);

void ConCat(TRunContext& ctx, const std::string& argument, int32_t extra);
void MidStr(TRunContext& ctx, const std::string& argument, int32_t extra);
void Position(TRunContext& ctx, const std::string& argument, int32_t extra);
void StringReplace(TRunContext& ctx, const std::string& argument, int32_t extra);
void Length(TRunContext& ctx, const std::string& argument, int32_t extra);
void Separate(TRunContext& ctx, const std::string& argument, int32_t extra);
void Add(TRunContext& ctx, const std::string& argument, int32_t extra);
void Sub(TRunContext& ctx, const std::string& argument, int32_t extra);
void Random(TRunContext& ctx, const std::string& argument, int32_t extra);
void TimeStamp(TRunContext& ctx, const std::string& argument, int32_t extra);
void DateStamp(TRunContext& ctx, const std::string& argument, int32_t extra);

// ---- The text and number rules behind the commands ----

// The "piece,name" rest of Crypt and Separate. Written out, it is cut before it is resolved, so that
// a value may hold commas: the piece is resolved; the name, when it holds "%", gets its %name% parts
// expanded as in the resolved rest, but is never read as a variable of its own. A rest without a
// comma is one variable holding both: resolved as a whole, cut at its first comma, the piece
// resolved once more.
TArgumentCut CutRestOfArguments(TRunContext& ctx, const std::string& rest);

// At most `length` characters of `text` from the 1-based `start` (below 1 counts as 1).
std::string SubString(std::string_view text, int64_t start, int64_t length);
// Every occurrence of `search` replaced, left to right, without rescanning replacements; an empty
// search text changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement);
// A sum or difference as Add and Sub write it: two decimals ("." as separator) when it has a
// fractional part, otherwise a whole number digit for digit (the general float text beyond 2^63).
std::string ArithmeticResultText(double value);
// `date` moved by a number of days (fractions of a day cut towards day 0); none outside the years 1 to 9999.
std::optional<TDateTimeParts> DateMovedByDays(const TDateTimeParts& date, double days);
// One step of the run's generator: seed := seed * 134775813 + 1, then the high 32 bits of seed * range.
int32_t NextRandomNumber(uint32_t& seed, int32_t range);
// The lines TimeStamp and DateStamp write, without the line break.
std::string TimeStampLine(const TDateTimeParts& now, std::string_view text);
std::string DateStampLine(const TDateTimeParts& now, std::string_view text);

} // namespace string_commands
