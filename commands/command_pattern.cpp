// Argument cutting, settings, results, error reports and the standard wait of the command routines.
#include "commands/command_pattern.h"

#include <cmath>

#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/translation.h"

// Gives command routines their common steps: cut the raw argument at commas, resolve variables in
// the pieces, read settings, store a result variable, report an error and wait for a condition.
// The plain cutters work on text alone; CutResolvingRest and the setting readers go through the
// run context's Resolve. The timeout readers turn unusable text into 0, which the two wait loops
// take as no limit. Both loops keep handling messages and end early on a stop. A cut without a
// comma gives an empty piece and leaves the whole text as the rest.
TArgumentCut CutFirstPiece(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {std::string(), std::string(text)};
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

TArgumentCut CutAtLastComma(std::string_view text)
{
    const size_t comma = text.rfind(',');
    if (comma == std::string_view::npos) return {std::string(), std::string(text)};
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

// The last piece keeps its commas: "a,b,c" with count 2 gives "a" and "b,c". Too few commas leave
// the front pieces empty: "a" with count 3 gives "", "" and "a".
std::vector<std::string> SplitArguments(std::string_view text, size_t count)
{
    std::vector<std::string> pieces;
    if (count == 0) return pieces;
    std::string rest(text);
    while (pieces.size() + 1 < count) {
        TArgumentCut cut = CutFirstPiece(rest);
        pieces.push_back(std::move(cut.Piece));
        rest = std::move(cut.Rest);
    }
    pieces.push_back(std::move(rest));
    return pieces;
}

std::string ReadSetting(TRunContext& ctx, std::string_view name)
{
    return ctx.Resolve("%" + std::string(name) + "%");
}

bool SettingIsOn(TRunContext& ctx, std::string_view name) { return ReadSetting(ctx, name) == "1"; }

int32_t NumericSetting(TRunContext& ctx, std::string_view name) { return StrToIntOrZero(ReadSetting(ctx, name)); }

// The rest is resolved after each cut, so commas that come from a variable's value also separate.
// With V holding "a,b", the argument "T,%V%" and count 3 give T, a and b.
std::vector<std::string> CutResolvingRest(TRunContext& ctx, std::string_view argument, size_t count,
                                          std::optional<size_t> asWritten)
{
    std::vector<std::string> pieces;
    if (count == 0) return pieces;
    if (count == 1) return {asWritten == 0 ? std::string(argument) : ctx.Resolve(argument)};
    std::string rest(argument);
    while (pieces.size() + 1 < count) {
        const TArgumentCut cut = CutFirstPiece(rest);
        pieces.push_back(asWritten == pieces.size() ? cut.Piece : ctx.Resolve(cut.Piece));
        rest = ctx.Resolve(cut.Rest);
    }
    // The last piece is the resolved rest.
    pieces.push_back(rest);
    return pieces;
}

int64_t WholeSecondsTimeout(std::string_view text)
{
    const std::optional<int64_t> seconds = TryStrToInt64(text);
    if (!seconds || *seconds <= 0) return 0;
    return *seconds;
}

double TimeoutSeconds(TRunContext& ctx, std::string_view text)
{
    const std::optional<double> seconds = TryStrToFloatWithSeparator(text, ctx.Host.FormatSettings().DecimalSeparator);
    if (!seconds || !std::isfinite(*seconds)) return 0;
    return *seconds;
}

bool IgnoreErrors(TRunContext& ctx) { return SettingIsOn(ctx, "IGNOREERRORS"); }

void SetResult(TRunContext& ctx, std::string_view name, std::string value) { SetVariable(name, std::move(value), ctx.Vars); }

// True means the script may go on; only Abort gives false.
bool ReportCommandError(TRunContext& ctx, const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return ShowScriptError(ctx, message, type, buttons) != TModalResult::mrAbort;
}

bool ReportWindowNotPresent(TRunContext& ctx, const std::string& title, const std::string& message)
{
    const std::string text = Tr("Specified Window") + " \"" + title + "\" " + Tr(message) + "\r\n" +
                             Tr("Any Subsequent Key Sends In Script May Cause Exceptions.");
    return ReportCommandError(ctx, text, TMsgDlgType::mtWarning, TMsgDlgButtons::AbortIgnore);
}

uint64_t MillisecondClock(TRunContext& ctx) { return ctx.Host.CounterMilliseconds(); }

bool WaitWithTimeout(TRunContext& ctx, const std::string& resultVariable, double timeoutSeconds,
                     const std::function<bool()>& condition, int32_t sleepMilliseconds)
{
    // Set before the wait, so a stop leaves TRUE in the variable; only the time-out writes FALSE.
    // Callers tell a stop from success by the return value.
    SetResult(ctx, resultVariable, "TRUE");
    const bool limited = timeoutSeconds > 0;
    const double limitMs = limited ? timeoutSeconds * 1000.0 : 0.0;
    const uint64_t start = MillisecondClock(ctx);
    while (true) {
        if (condition()) return true;
        if (ctx.StopSeen()) return false;
        ctx.Host.ProcessMessages();
        if (limited && static_cast<double>(MillisecondClock(ctx) - start) >= limitMs) {
            // What came true while the time ran out is what the wait saw.
            if (condition()) return true;
            SetResult(ctx, resultVariable, "FALSE");
            return false;
        }
        ctx.Host.WaitMilliseconds(sleepMilliseconds);
    }
}

// The caller gives the start, so several waits can share one time limit; a limit of zero or less
// waits without end. The three ends are kept apart for the caller, and no result variable is set.
TWaitEnd WaitUntil(TRunContext& ctx, uint64_t start, int64_t timeoutMilliseconds, const std::function<bool()>& condition)
{
    while (true) {
        if (condition()) return TWaitEnd::ConditionMet;
        if (ctx.StopSeen()) return TWaitEnd::Stopped;
        if (timeoutMilliseconds > 0 && MillisecondClock(ctx) - start >= static_cast<uint64_t>(timeoutMilliseconds))
            return TWaitEnd::TimedOut;
        ctx.Host.ProcessMessages();
        ctx.Host.WaitMilliseconds(1);
    }
}
