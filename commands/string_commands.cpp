// The string, number and date commands, and the text and number rules behind them.
#include "commands/string_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/errors.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace string_commands {

namespace {

constexpr uint32_t kRandomMultiplier = 134775813u;
// Far beyond the day numbers of the years 1 to 9999, and well inside int64.
constexpr double kDayNumberLimit = 1e9;
// 2^63: whole results below it in magnitude are written digit for digit, larger ones in the general float text.
constexpr double kWholeNumbersWrittenOut = 9223372036854775808.0;

// ---- Variable arguments of ConCat, Add and Sub ----

struct TVariableArgument {
    std::string Name;
    std::string Value;
};

// "%NAME%" (any piece holding "%") is resolved as written and names what lies between its first and
// last characters; a bare name is read as "%NAME%".
TVariableArgument ReadVariableArgument(TRunContext& ctx, const std::string& piece)
{
    if (piece.find('%') != std::string::npos) {
        std::string name = piece.size() >= 2 ? piece.substr(1, piece.size() - 2) : std::string();
        return {std::move(name), ctx.Resolve(piece)};
    }
    return {piece, ctx.Resolve("%" + piece + "%")};
}

// ---- Add and Sub ----

enum class TArithmetic { Add, Subtract };

std::string NumberOrDateFormatMessage(TArithmetic operation, const std::string& argument)
{
    const char* word = operation == TArithmetic::Add ? "Add>" : "Sub>";
    return "Invalid Numeric or Date Format In \"" + std::string(word) + argument + "\"";
}

// The moved date in the short date format, or none when it falls outside the calendar.
std::optional<std::string> MovedDateText(TRunContext& ctx, const TDateTimeParts& date, double days)
{
    const std::optional<TDateTimeParts> moved = DateMovedByDays(date, days);
    if (!moved) return std::nullopt;
    return ShortDateText(*moved, ctx.Host.FormatSettings());
}

void AddOrSubtract(TRunContext& ctx, const std::string& argument, TArithmetic operation)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const TVariableArgument variable = ReadVariableArgument(ctx, cut.Piece);
    const double amount = TryStrToFloat(ctx.Resolve(cut.Rest)).value_or(0.0);
    const double signedAmount = operation == TArithmetic::Add ? amount : -amount;
    // Shown whatever IGNOREERRORS holds.
    const auto showFormatBox = [&] { ctx.Host.ShowExpressionMessage(NumberOrDateFormatMessage(operation, argument)); };

    if (const std::optional<double> number = TryStrToFloat(variable.Value)) {
        const double result = *number + signedAmount;
        if (std::isfinite(result))
            SetResult(ctx, variable.Name, ArithmeticResultText(result));
        else
            showFormatBox();
        return;
    }
    const TFormatSettings& settings = ctx.Host.FormatSettings();
    if (const std::optional<TDateTimeParts> date = TryReadShortDate(variable.Value, settings, ctx.Host.Now().Year)) {
        if (std::optional<std::string> moved = MovedDateText(ctx, *date, signedAmount))
            SetResult(ctx, variable.Name, std::move(*moved));
        else
            showFormatBox();
        return;
    }
    showFormatBox();
    // Neither number nor date: the day the amount lies from day 0.
    if (std::optional<std::string> fallback = MovedDateText(ctx, TDateTimeParts{}, signedAmount))
        SetResult(ctx, variable.Name, std::move(*fallback));
}

// ---- Position ----

struct TPositionTarget {
    std::string Variable;
    bool Relative = true;
};

// The result variable and the relative flag: "VAR" alone, or "VAR,flag" with the flag resolved.
TPositionTarget ReadPositionTarget(TRunContext& ctx, const std::string& rest)
{
    const size_t comma = rest.find(',');
    if (comma == std::string::npos) return {rest, true};
    const std::string flag = UpperCase(ctx.Resolve(rest.substr(comma + 1)));
    return {rest.substr(0, comma), flag != "FALSE"};
}

// ---- TimeStamp and DateStamp ----

std::string Padded(int32_t value, size_t width)
{
    std::string digits = IntToStr(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Appends one line and CR LF, creating the file when it does not exist; failures reach the runner.
void AppendLineToFile(const std::string& path, const std::string& line)
{
    const bool existed = FileExists(path);
    std::error_code error;
    TFileStream file = OpenFileStream(path, "ab", error);
    if (!file) {
        if (existed) throw EFOpenError(path, error.message());
        throw EFCreateError(path, error.message());
    }
    const bool written = WriteToStream(file.get(), line + "\r\n");
    if (!CloseFileStream(file) || !written) throw EWriteError();
}

void StampCommand(TRunContext& ctx, const std::string& argument, bool withDate)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string file = ctx.Resolve(cut.Piece);
    const std::string text = ctx.Resolve(cut.Rest);
    const TDateTimeParts now = ctx.Host.Now();
    AppendLineToFile(file, withDate ? DateStampLine(now, text) : TimeStampLine(now, text));
}

} // namespace

// ---- The rules ----

TArgumentCut CutRestOfArguments(TRunContext& ctx, const std::string& rest)
{
    if (rest.find(',') != std::string::npos) {
        TArgumentCut cut = CutFirstPiece(rest);
        cut.Piece = ctx.Resolve(cut.Piece);
        // The name as the resolved rest holds it: behind a comma its %name% parts are expanded, but
        // what they give is never looked up once more as a variable, expression or parameter.
        if (cut.Rest.find('%') != std::string::npos) {
            const std::string behindComma = ctx.Resolve("," + cut.Rest);
            cut.Rest = behindComma.starts_with(',') ? behindComma.substr(1) : behindComma;
        }
        return cut;
    }
    TArgumentCut cut = CutFirstPiece(ctx.Resolve(rest));
    cut.Piece = ctx.Resolve(cut.Piece);
    return cut;
}

std::string SubString(std::string_view text, int64_t start, int64_t length)
{
    const int64_t first = std::max<int64_t>(start, 1) - 1;
    const int64_t size = static_cast<int64_t>(text.size());
    if (first >= size || length <= 0) return {};
    const int64_t count = std::min(length, size - first);
    return std::string(text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement)
{
    if (search.empty()) return std::string(text);
    std::string result;
    size_t from = 0;
    for (size_t found = text.find(search); found != std::string_view::npos; found = text.find(search, from)) {
        result.append(text, from, found - from);
        result.append(replacement);
        from = found + search.size();
    }
    result.append(text, from);
    return result;
}

std::string ArithmeticResultText(double value)
{
    if (value == std::trunc(value)) {
        // A double is exact up to 2^53 and whole beyond: its own digits, as far as 64-bit whole
        // numbers go, read back as they were written.
        if (std::fabs(value) < kWholeNumbersWrittenOut) return IntToStr(static_cast<int64_t>(value));
        return FloatToStr(value);
    }
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string text(buffer, written.ptr);
    // A tiny negative remainder rounds to zero, which has no sign.
    if (text == "-0.00") return "0.00";
    return text;
}

std::optional<TDateTimeParts> DateMovedByDays(const TDateTimeParts& date, double days)
{
    const double moved = static_cast<double>(DaySerialOf(date)) + days;
    if (!std::isfinite(moved) || std::fabs(moved) > kDayNumberLimit) return std::nullopt;
    return DateOfDaySerial(static_cast<int64_t>(std::trunc(moved)));
}

int32_t NextRandomNumber(uint32_t& seed, int32_t range)
{
    seed = seed * kRandomMultiplier + 1u;
    const int64_t product = static_cast<int64_t>(seed) * static_cast<int64_t>(range);
    // Signed, so that a negative range draws from range to -1 (0 after a seed of 0) instead of wrapping.
    return static_cast<int32_t>(product >> 32);
}

std::string TimeStampLine(const TDateTimeParts& now, std::string_view text)
{
    return LogTimeText(now) + " - " + std::string(text);
}

std::string DateStampLine(const TDateTimeParts& now, std::string_view text)
{
    return IntToStr(now.Year) + "-" + Padded(now.Month, 2) + "-" + Padded(now.Day, 2) + ":" +
           TimeStampLine(now, text);
}

// ---- The commands ----

void ConCat(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const TVariableArgument variable = ReadVariableArgument(ctx, cut.Piece);
    SetResult(ctx, variable.Name, variable.Value + ctx.Resolve(cut.Rest));
}

void MidStr(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    const std::string text = ctx.Resolve(pieces[0]);
    const std::optional<int64_t> start = TryStrToInt64(ctx.Resolve(pieces[1]));
    const std::optional<int64_t> length = TryStrToInt64(ctx.Resolve(pieces[2]));
    const std::string& resultVariable = pieces[3];
    if (text.empty() || !start || !length || resultVariable.empty()) {
        ReportCommandError(ctx, "Error in SubString Command.");
        return;
    }
    SetResult(ctx, resultVariable, SubString(text, *start, *length));
}

void Position(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    const std::string substring = ctx.Resolve(pieces[0]);
    const std::string text = ctx.Resolve(pieces[1]);
    const std::string startText = ctx.Resolve(pieces[2]);
    const TPositionTarget target = ReadPositionTarget(ctx, pieces[3]);

    if (text.empty() || static_cast<int64_t>(text.size()) < StrToIntOrZero(startText)) {
        SetResult(ctx, target.Variable, "0");
        return;
    }
    const std::optional<int64_t> start = TryStrToInt64(startText);
    if (!start || substring.empty() || target.Variable.empty()) {
        ReportCommandError(ctx, "Error in Position Command.");
        return;
    }
    // A start below 1 searches the whole text, as a start of 1 does.
    const int64_t size = static_cast<int64_t>(text.size());
    const size_t from = static_cast<size_t>(std::clamp<int64_t>(*start, 1, size + 1) - 1);
    const size_t found = text.find(substring, from);
    if (found == std::string::npos) {
        SetResult(ctx, target.Variable, "0");
        return;
    }
    const size_t position = target.Relative ? found - from + 1 : found + 1;
    SetResult(ctx, target.Variable, IntToStr(static_cast<int64_t>(position)));
}

void StringReplace(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    const std::string text = ctx.Resolve(pieces[0]);
    const std::string search = ctx.Resolve(pieces[1]);
    const std::string replacement = ctx.Resolve(pieces[2]);
    SetResult(ctx, pieces[3], ReplaceAll(text, search, replacement));
}

void Length(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    SetResult(ctx, cut.Rest, IntToStr(static_cast<int64_t>(ctx.Resolve(cut.Piece).size())));
}

void Separate(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut textCut = CutFirstPiece(argument);
    const std::string text = ctx.Resolve(textCut.Piece);
    const TArgumentCut rest = CutRestOfArguments(ctx, textCut.Rest);
    const std::string& delimiter = rest.Piece;
    const std::string& name = rest.Rest;

    int64_t count = 0;
    if (!TrimView(text).empty() && !delimiter.empty()) {
        const std::string walked = text + delimiter;
        size_t from = 0;
        for (size_t found = walked.find(delimiter); found != std::string::npos;
             found = walked.find(delimiter, from)) {
            ++count;
            SetResult(ctx, name + "_" + IntToStr(count), walked.substr(from, found - from));
            from = found + delimiter.size();
        }
    }
    SetResult(ctx, name + "_count", IntToStr(count));
}

void Add(TRunContext& ctx, const std::string& argument, int32_t) { AddOrSubtract(ctx, argument, TArithmetic::Add); }

void Sub(TRunContext& ctx, const std::string& argument, int32_t)
{
    AddOrSubtract(ctx, argument, TArithmetic::Subtract);
}

void Random(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const int32_t range = StrToIntOrZero(ctx.Resolve(cut.Piece));
    SetResult(ctx, cut.Rest, IntToStr(NextRandomNumber(ctx.State.RandSeed, range)));
}

void TimeStamp(TRunContext& ctx, const std::string& argument, int32_t) { StampCommand(ctx, argument, false); }

void DateStamp(TRunContext& ctx, const std::string& argument, int32_t) { StampCommand(ctx, argument, true); }

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("CON", ConCat);
    dispatcher.Bind("MID", MidStr);
    dispatcher.Bind("POS", Position);
    dispatcher.Bind("STR", StringReplace);
    dispatcher.Bind("RPL", StringReplace);
    dispatcher.Bind("LEN", Length);
    dispatcher.Bind("SEP", Separate);
    dispatcher.Bind("ADD", Add);
    dispatcher.Bind("SUB", Sub);
    dispatcher.Bind("RAN", Random);
    dispatcher.Bind("TIM", TimeStamp);
    dispatcher.Bind("DAT", DateStamp);
}

} // namespace string_commands
