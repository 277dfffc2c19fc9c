// The pattern every command routine follows: cutting the argument text, reading settings, writing results, reporting errors, waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/interpreter_host.h"

struct TRunContext;

// ---- Cutting the argument text ----

struct TArgumentCut {
    std::string Piece;
    std::string Rest;
};

// The text before the first comma and the text after it; without a comma an empty piece and the whole text as rest.
TArgumentCut CutFirstPiece(std::string_view text);
// The text before the last comma and the text after it; without a comma an empty piece and the whole text as rest.
TArgumentCut CutAtLastComma(std::string_view text);
// `count` pieces cut from the left, the last taking everything left (commas included); a text with
// too few commas yields empty pieces where the commas are missing and the remainder in the last piece.
std::vector<std::string> SplitArguments(std::string_view text, size_t count);

// `count` pieces cut from the left, the rest after each piece resolved as a whole before the next cut
// and each piece resolved (once more, when it came from a resolved rest), so that one variable may hold
// several arguments; the last piece takes what is left. The piece at `asWritten` (a result variable's
// name) is not resolved itself: it stays as the cut gave it.
std::vector<std::string> CutResolvingRest(TRunContext& ctx, std::string_view argument, size_t count,
                                          std::optional<size_t> asWritten = std::nullopt);

// ---- Settings ----

// The resolved text of "%NAME%": the text itself (percent signs included) when the script never set it.
std::string ReadSetting(TRunContext& ctx, std::string_view name);
// A flag setting: on only when it reads exactly "1".
bool SettingIsOn(TRunContext& ctx, std::string_view name);
// A numeric setting through StrToIntOrZero (not set reads 0).
int32_t NumericSetting(TRunContext& ctx, std::string_view name);
// A time-out in seconds in the user's notation; text that does not parse is 0 (no limit).
double TimeoutSeconds(TRunContext& ctx, std::string_view text);
// The whole seconds of a time-out counted in whole seconds: the text must be a whole
// number; anything else (a fraction too) means no limit, and so do 0 and below. 0 for no limit.
int64_t WholeSecondsTimeout(std::string_view text);
bool IgnoreErrors(TRunContext& ctx);

// ---- Results ----

inline const char* BoolText(bool value) { return value ? "TRUE" : "FALSE"; }
// Writes one result variable.
void SetResult(TRunContext& ctx, std::string_view name, std::string value);

// ---- Error reports ----

// An argument or file error: "Line: n message", information, OK and Abort; Abort stops the run.
// Nothing is shown under IGNOREERRORS. True when the run goes on.
bool ReportCommandError(TRunContext& ctx, const std::string& message,
                        TMsgDlgType type = TMsgDlgType::mtInformation,
                        TMsgDlgButtons buttons = TMsgDlgButtons::OkAbort);
// A window that is not present: "Line: n Specified Window "title" message" CR LF "Any Subsequent
// Key Sends In Script May Cause Exceptions.", warning, Abort and Ignore. True when the run goes on.
bool ReportWindowNotPresent(TRunContext& ctx, const std::string& title, const std::string& message = "Not Present.");

// ---- Waits ----

// The millisecond clock every time-out of the command library is measured with.
uint64_t MillisecondClock(TRunContext& ctx);

// The standard wait: sets `resultVariable` to "TRUE", then until `condition` holds or a stop
// arrives, lets messages run and sleeps `sleepMilliseconds`; once `timeoutSeconds` (0: no limit)
// have passed it sets "FALSE" and ends, unless the condition holds by then. True when the condition held.
bool WaitWithTimeout(TRunContext& ctx, const std::string& resultVariable, double timeoutSeconds,
                     const std::function<bool()>& condition, int32_t sleepMilliseconds = 1);

// How a wait without a result variable of its own ended.
enum class TWaitEnd { ConditionMet, Stopped, TimedOut };
// Waits while `condition` does not hold, no stop has arrived and, with `timeoutMilliseconds` above 0,
// the clock has not reached `start` plus the time-out; lets messages run and sleeps 1 millisecond at
// every round.
TWaitEnd WaitUntil(TRunContext& ctx, uint64_t start, int64_t timeoutMilliseconds, const std::function<bool()>& condition);
