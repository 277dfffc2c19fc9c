// Flow commands of the runner (jumps, conditions, blocks, loops, subroutines), the If condition and Let.
#include "interpreter/flow_commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "interpreter/command_names.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"

namespace {

using TLines = std::vector<std::string>;

// ---- Text helpers ----

// A value that the resolution reads as a decimal number ("." as separator).
std::optional<double> ReadDecimalNumber(const std::string& value)
{
    if (!ReadsAsDecimalNumber(value)) return std::nullopt;
    return TryStrToFloat(value);
}

// ---- Run state ----

// A failed search ends the run: the line index stands past the last line.
void EndRun(TRunContext& ctx) { ctx.LineIndex = ctx.Lines.size(); }

// ---- Line shapes ----

bool BeginsBlockComment(std::string_view line) { return TrimLeftView(line).starts_with("/*"); }
bool EndsBlockComment(std::string_view line) { return TrimRightView(line).ends_with("*/"); }

// The index of the next line to read after `line`, which was read just before `next`: past the
// block comment that `line` opens, when it opens one.
size_t IndexAfterBlockComment(const TLines& lines, std::string_view line, size_t next)
{
    if (!BeginsBlockComment(line) || EndsBlockComment(line)) return next;
    for (; next < lines.size(); ++next)
        if (EndsBlockComment(lines[next])) return next + 1;
    return lines.size();
}

// The name a line of the shape keyword ">" name carries, or none when it is no such line.
std::optional<std::string_view> NamedLineName(std::string_view line, std::string_view keyword, size_t nameStart)
{
    const std::string_view trimmed = TrimLeftView(line);
    if (!StartsWithText(trimmed, keyword)) return std::nullopt;
    return trimmed.size() > nameStart ? trimmed.substr(nameStart) : std::string_view();
}

// A line of the shape keyword ">" name whose name equals `name` exactly; the line's name is
// trimmed first when `trimLineName` is set.
bool IsNamedLine(std::string_view line, std::string_view keyword, size_t nameStart, std::string_view name,
                 bool trimLineName)
{
    const std::optional<std::string_view> lineName = NamedLineName(line, keyword, nameStart);
    if (!lineName) return false;
    return (trimLineName ? TrimView(*lineName) : *lineName) == name;
}

bool IsLabelLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "LABEL", 6, name, trim);
}

bool IsSubroutineStartLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "SRT", 4, name, trim);
}

bool IsLoopStartLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "REPEAT", 7, name, trim);
}

// An End line that marks a block or dialog end is never a subroutine end.
bool IsBlockOrDialogEndMarker(std::string_view line)
{
    return ContainsText(line, "ENDDIA") || ContainsText(line, "ENDIF");
}

bool IsSubroutineEndLine(std::string_view line, std::string_view name, bool trim)
{
    return !IsBlockOrDialogEndMarker(line) && IsNamedLine(line, "END", 4, name, trim);
}

bool IsBlockEndLine(std::string_view line) { return StartsWithText(TrimLeftView(line), "ENDIF"); }
bool IsElseLine(std::string_view line) { return StartsWithText(TrimLeftView(line), "ELSE"); }

bool IsIfFamilyLine(std::string_view line)
{
    const std::string_view trimmed = TrimLeftView(line);
    return StartsWithText(trimmed, "IFW") || StartsWithText(trimmed, "IFE") || StartsWithText(trimmed, "IFD") ||
           StartsWithText(trimmed, "IFC") || StartsWithText(trimmed, "IFF");
}

// ---- Scans ----

// The first line from `start` on for which `matches` holds, lines inside block comments passed over.
template <typename Matches>
std::optional<size_t> ScanForward(const TLines& lines, size_t start, Matches matches)
{
    size_t index = start;
    while (index < lines.size()) {
        const std::string& line = lines[index];
        if (matches(line)) return index;
        index = IndexAfterBlockComment(lines, line, index + 1);
    }
    return std::nullopt;
}

std::optional<size_t> FindLabelLine(TRunContext& ctx, std::string_view name, bool trimLineNames)
{
    return ctx.JumpTargets.Label(ctx.Lines, name, trimLineNames);
}

std::optional<size_t> FindSubroutineStart(TRunContext& ctx, std::string_view name, bool trimLineNames)
{
    return ctx.JumpTargets.SubroutineStart(ctx.Lines, name, trimLineNames);
}

std::optional<size_t> FindSubroutineEnd(const TLines& lines, size_t start, std::string_view name, bool trimLineNames)
{
    return ScanForward(lines, start,
                       [&](std::string_view line) { return IsSubroutineEndLine(line, name, trimLineNames); });
}

// The line that opens the block comment which the line at `closing` ends.
std::optional<size_t> FindBlockCommentStart(const TLines& lines, size_t closing)
{
    for (size_t index = closing + 1; index-- > 0;)
        if (BeginsBlockComment(lines[index])) return index;
    return std::nullopt;
}

// Backwards from `from` (the Until line) to the first line; a line ending a block comment moves the
// scan to the line that opens it.
std::optional<size_t> FindLoopStart(const TLines& lines, size_t from, std::string_view name, bool trimLineNames)
{
    for (size_t index = std::min(from + 1, lines.size()); index-- > 0;) {
        const std::string& line = lines[index];
        if (EndsBlockComment(line) && !BeginsBlockComment(line)) {
            if (const auto opening = FindBlockCommentStart(lines, index)) {
                index = *opening;
                continue;
            }
        }
        if (IsLoopStartLine(line, name, trimLineNames)) return index;
    }
    return std::nullopt;
}

// The Else or EndIf line that ends a block whose condition was false; nested blocks counted by the
// If lines that have no labels.
std::optional<size_t> FindFalseBlockEnd(TRunContext& ctx)
{
    int32_t nesting = 0;
    return ScanForward(ctx.Lines, ctx.LineIndex, [&](const std::string& line) {
        if (IsIfFamilyLine(line)) {
            const std::string argument = ArgumentText(line);
            if (!Contains(argument, ",") || argument.ends_with(",,")) ++nesting;
        } else if (StartsWithText(TrimLeftView(line), "IF>")) {
            TConditionLabels labels;
            EvaluateCondition(ArgumentText(line), labels, false, ctx);
            if (labels.First.empty()) ++nesting;
        }
        const bool blockEnd = IsBlockEndLine(line);
        if (!blockEnd && !IsElseLine(line)) return false;
        if (nesting == 0) return true;
        if (blockEnd) --nesting;
        return false;
    });
}

// The EndIf line after an Else; nested blocks counted by every "IF" line whose argument has no comma.
std::optional<size_t> FindElseBlockEnd(const TLines& lines, size_t start)
{
    int32_t nesting = 0;
    return ScanForward(lines, start, [&](const std::string& line) {
        if (StartsWithText(TrimLeftView(line), "IF") && !Contains(ArgumentText(line), ",")) ++nesting;
        if (!IsBlockEndLine(line)) return false;
        if (nesting == 0) return true;
        --nesting;
        return false;
    });
}

// ---- Conditions ----

// The label part: the first label up to its first comma, the second after it.
TConditionLabels SplitLabels(std::string_view labelPart)
{
    const size_t comma = labelPart.find(',');
    if (comma == std::string_view::npos) return {std::string(labelPart), {}};
    return {std::string(labelPart.substr(0, comma)), std::string(labelPart.substr(comma + 1))};
}

// The text after the position `pos` and one more character (the comma after a closing brace).
std::string_view TextAfterBraceAndComma(std::string_view text, size_t closeBrace)
{
    return closeBrace + 2 <= text.size() ? text.substr(closeBrace + 2) : std::string_view();
}

// An expression's text for the evaluator: its value, or its variables expanded with quotes.
std::string ExpressionText(std::string_view expression, TRunContext& ctx)
{
    return Contains(expression, "%") ? ctx.Resolver.ExpandVarsQuoted(expression) : ctx.Resolve(expression);
}

// The operator of a comparison, chosen by presence: "=", else "<" or ">" unless "<>" occurs, else "<>".
std::string_view ComparisonOperator(std::string_view text)
{
    const bool notEqual = Contains(text, "<>");
    if (Contains(text, "=")) return "=";
    if (!notEqual && Contains(text, "<")) return "<";
    if (!notEqual && Contains(text, ">")) return ">";
    if (notEqual) return "<>";
    return {};
}

int32_t CompareSides(const std::string& left, const std::string& right)
{
    const auto leftNumber = ReadDecimalNumber(left);
    const auto rightNumber = leftNumber ? ReadDecimalNumber(right) : std::nullopt;
    if (leftNumber && rightNumber) return *leftNumber < *rightNumber ? -1 : (*leftNumber > *rightNumber ? 1 : 0);
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool ComparisonHolds(std::string_view op, int32_t order)
{
    if (op == "=") return order == 0;
    if (op == "<") return order < 0;
    if (op == ">") return order > 0;
    return order != 0;
}

bool EvaluateExpressionCondition(const std::string& condition, size_t closeBrace, TConditionLabels& labels,
                                 bool evaluate, TRunContext& ctx)
{
    labels = SplitLabels(TextAfterBraceAndComma(condition, closeBrace));
    if (!evaluate) return false;
    const std::string text = ExpressionText(std::string_view(condition).substr(1, closeBrace - 1), ctx);
    const ValuePtr value = ParseScriptExpression(text, ctx.LineNumber(), ctx.Host);
    if (!value) {
        ctx.Host.StopMacro();
        return false;
    }
    return value->AsBoolean();
}

bool EvaluateComparison(std::string text, TConditionLabels& labels, bool evaluate, TRunContext& ctx)
{
    if (!Contains(text, ",")) text += ',';
    const std::string_view op = ComparisonOperator(text);
    if (op.empty()) {
        labels = SplitLabels(std::string_view(text).substr(text.find(',') + 1));
        if (evaluate) ShowScriptError(ctx, "Missing =,<,> or <> in If Statement.", TMsgDlgType::mtWarning);
        return false;
    }

    const size_t opPos = text.find(op);
    const size_t rightStart = opPos + op.size();
    const std::string_view afterOp = std::string_view(text).substr(rightStart);
    const size_t rightBrace = afterOp.find('}');
    std::string_view rightText;
    if (afterOp.starts_with("{") && rightBrace != std::string_view::npos) {
        rightText = afterOp.substr(0, rightBrace + 1);
        labels = SplitLabels(TextAfterBraceAndComma(afterOp, rightBrace));
    } else {
        const size_t comma = text.find(',');
        if (comma > rightStart) rightText = std::string_view(text).substr(rightStart, comma - rightStart);
        labels = SplitLabels(std::string_view(text).substr(comma + 1));
    }
    const std::string left = ctx.Resolve(std::string_view(text).substr(0, opPos));
    const std::string right = ctx.Resolve(rightText);
    if (!evaluate) return false;
    return ComparisonHolds(op, CompareSides(left, right));
}

// ---- Jumps and blocks ----

void RunGoSub(const std::string& argument, TRunContext& ctx);

// Goes on after the label, or calls the subroutine of that name when no label has it.
void JumpToLabelOrCall(const std::string& label, TRunContext& ctx)
{
    if (const auto found = FindLabelLine(ctx, label, false)) {
        ctx.LineIndex = *found + 1;
        return;
    }
    RunGoSub(label, ctx);
}

void RunGoto(const std::string& argument, TRunContext& ctx)
{
    const std::string target = ctx.Resolve(argument);
    if (const auto found = FindLabelLine(ctx, target, IgnoreSpacesOn(ctx.Vars))) {
        ctx.LineIndex = *found + 1;
        return;
    }
    ShowScriptError(ctx, "Error - Label" + std::string(" ") + target + " " + "Not Found!");
    EndRun(ctx);
}

void RunIf(const std::string& argument, TRunContext& ctx)
{
    TConditionLabels labels;
    const bool holds = EvaluateCondition(argument, labels, true, ctx);
    const std::string& target = holds ? labels.First : labels.Second;
    if (!target.empty()) {
        JumpToLabelOrCall(target, ctx);
        return;
    }
    if (holds || !labels.First.empty()) return;
    if (const auto end = FindFalseBlockEnd(ctx)) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, "Error - missing ELSE/ENDIF");
    EndRun(ctx);
}

void RunElse(TRunContext& ctx)
{
    if (const auto end = FindElseBlockEnd(ctx.Lines, ctx.LineIndex)) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, "Error - missing IF/ENDIF");
    EndRun(ctx);
}

// ---- The If family ----

struct TCommaParts {
    std::string_view Head;
    std::string_view Rest;
    bool HasComma = false;
};

TCommaParts SplitAtComma(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {text, {}, false};
    return {text.substr(0, comma), text.substr(comma + 1), true};
}

// The labels after the subject, taken as written (or resolved).
TConditionLabels FamilyLabels(std::string_view afterSubject, bool resolve, TRunContext& ctx)
{
    const TCommaParts labels = SplitAtComma(afterSubject);
    auto take = [&](std::string_view label) {
        return resolve && !label.empty() ? ctx.Resolve(label) : std::string(label);
    };
    return {take(labels.Head), take(labels.Rest)};
}

int64_t DateNumber(int64_t year, int64_t month, int64_t day) { return year * 10000 + month * 100 + day; }

// yyyymmdd of the day `daysBack` days before `today`.
int64_t DateNumberDaysBefore(const TDateTimeParts& today, int32_t daysBack)
{
    using namespace std::chrono;
    const sys_days todayDays = year{today.Year} / month{static_cast<unsigned>(today.Month)} /
                               day{static_cast<unsigned>(today.Day)};
    const year_month_day past{todayDays - days{daysBack}};
    return DateNumber(static_cast<int>(past.year()), static_cast<unsigned>(past.month()),
                      static_cast<unsigned>(past.day()));
}

// IfFileChanged: file, condition ("<n", "=n", ">n" or n days back), first label, second label.
bool IfFileChanged(const std::string& argument, TConditionLabels& labels, TRunContext& ctx)
{
    const TCommaParts file = SplitAtComma(argument);
    const TCommaParts condition = SplitAtComma(file.Rest);
    labels = FamilyLabels(condition.Rest, true, ctx);

    const std::string path = ctx.Resolve(file.Head);
    const std::string test = condition.Head.empty() ? std::string() : ctx.Resolve(condition.Head);
    const bool marked = !test.empty() && (test[0] == '<' || test[0] == '=' || test[0] == '>');
    const char op = marked ? test[0] : '=';
    const int32_t daysBack = StrToIntOrZero(marked ? std::string_view(test).substr(1) : std::string_view(test));

    const auto written = FileLastWriteLocalTime(path);
    if (!written) {
        ShowScriptError(ctx, "File specifed in IfFileChangedSince is not valid.");
        return false;
    }
    const int64_t fileDate = DateNumber(written->Year, written->Month, written->Day);
    const int64_t since = DateNumberDaysBefore(ctx.Host.Now(), daysBack);
    if (op == '<') return fileDate > since;
    if (op == '>') return fileDate < since;
    return fileDate == since;
}

bool WindowOpen(const std::string& subject, TRunContext& ctx)
{
    if (ctx.Resolve("%WIN_USEHANDLE%") == "1") return ctx.Host.IsWindowHandle(StrToIntOrZero(subject));
    return ctx.Host.WindowTitleExists(subject, ctx.Resolve("%WF_TYPE%"));
}

bool FamilyTestHolds(const std::string& code, const std::string& argument, TConditionLabels& labels, TRunContext& ctx)
{
    if (code == "IFC") return IfFileChanged(argument, labels, ctx);
    const TCommaParts parts = SplitAtComma(argument);
    labels = FamilyLabels(parts.Rest, false, ctx);
    const std::string subject = ctx.Resolve(parts.Head);
    if (code == "IFW") return WindowOpen(subject, ctx);
    if (code == "IFE") return FileOrMaskExists(subject);
    return DirectoryExists(subject);
}

// The If> argument a family test stands for.
std::string RewrittenCondition(bool holds, const TConditionLabels& labels)
{
    if (!holds && !labels.Second.empty()) return "{true}," + labels.Second;
    std::string condition = holds ? "{true}" : "{false}";
    if (!labels.First.empty()) condition += "," + labels.First;
    return condition;
}

void RunIfFamily(const std::string& code, const std::string& argument, TRunContext& ctx)
{
    TConditionLabels labels;
    const bool holds = FamilyTestHolds(code, argument, labels, ctx);
    RunIf(RewrittenCondition(holds, labels), ctx);
}

// ---- Loops ----

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The condition of Until and its loop name; a later operator replaces what an earlier one built.
std::string UntilCondition(const std::string& argument, std::string& loopName, TRunContext& ctx)
{
    static constexpr std::string_view kOperators[] = {",", "=", ">", "<", "<>"};
    const char separator = ctx.Host.DecimalSeparator();
    std::string condition = "1=0";
    loopName = argument;
    for (const std::string_view op : kOperators) {
        const size_t pos = argument.find(op);
        if (pos == std::string::npos) continue;
        loopName = argument.substr(0, pos);
        const std::string left = ctx.Resolve(loopName);
        const std::string right = ctx.Resolve(std::string_view(argument).substr(pos + op.size()));
        const std::string written(op == "," ? "=" : op);
        const bool numbers = TryStrToFloatWithSeparator(left, separator) && TryStrToFloatWithSeparator(right, separator);
        condition = numbers ? left + written + right : Quoted(left) + written + Quoted(right);
    }
    loopName = Trim(loopName);
    return condition;
}

// An evaluator that fails ends the loop.
bool UntilConditionHolds(const std::string& condition, TRunContext& ctx)
{
    try {
        const ValuePtr value = ParseScriptExpression(condition, ctx.LineNumber(), ctx.Host);
        return !value || value->AsBoolean();
    } catch (const EExpression&) {
        return true;
    } catch (const EDivByZero&) {
        return true;
    } catch (const EInvalidOp&) {
        return true;
    }
}

void RunUntil(const std::string& argument, TRunContext& ctx)
{
    std::string loopName;
    const std::string condition = UntilCondition(argument, loopName, ctx);
    if (UntilConditionHolds(condition, ctx)) return;
    if (ctx.LineIndex > 0) {
        if (const auto start = FindLoopStart(ctx.Lines, ctx.LineIndex - 1, loopName, IgnoreSpacesOn(ctx.Vars))) {
            ctx.LineIndex = *start;
            return;
        }
    }
    ShowScriptError(ctx, "Error - Repeat>" + loopName + " " + "Not Found!");
    EndRun(ctx);
}

// ---- Subroutines ----

// Each comma-separated piece after the name, resolved, into NAME_var_1, NAME_var_2, ...
void SetSubroutineArguments(const std::string& name, std::string_view pieces, TRunContext& ctx)
{
    int64_t number = 0;
    for (;;) {
        const TCommaParts piece = SplitAtComma(pieces);
        SetVariable(name + "_var_" + IntToStr(++number), ctx.Resolve(piece.Head), ctx.Vars);
        if (!piece.HasComma) return;
        pieces = piece.Rest;
    }
}

bool EventCallOnStack(const TRunContext& ctx)
{
    return std::any_of(ctx.SubStack.begin(), ctx.SubStack.end(),
                       [](const TSubNestTable& entry) { return entry.StartedByEvent; });
}

void RunGoSub(const std::string& argument, TRunContext& ctx)
{
    if (ctx.DebugModeValue() != kDebugRun && ctx.Args.ContinueCell && *ctx.Args.ContinueCell == kContinueStepOver)
        ctx.StepOver = true;

    const TCommaParts parts = SplitAtComma(argument);
    const std::string name = ctx.Resolve(parts.Head);
    if (parts.HasComma) SetSubroutineArguments(name, parts.Rest, ctx);

    // The event poll marks the run before the call it puts in place of a line.
    const bool startedByEvent = ctx.EventSubRunning && !EventCallOnStack(ctx);
    ctx.SubStack.push_back({name, ctx.LineIndex, startedByEvent});
    if (const auto start = FindSubroutineStart(ctx, name, IgnoreSpacesOn(ctx.Vars))) {
        ctx.LineIndex = *start + 1;
        return;
    }
    ctx.SubStack.pop_back();
    ShowScriptError(ctx, "Error - Subroutine/Label" + std::string(" ") + argument + " " + "Not Found!");
    EndRun(ctx);
}

// A subroutine start reached in sequence: its body is passed over.
void RunSubroutineStart(const std::string& argument, TRunContext& ctx)
{
    const std::string name = ctx.Resolve(argument);
    if (const auto end = FindSubroutineEnd(ctx.Lines, ctx.LineIndex, name, IgnoreSpacesOn(ctx.Vars))) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, "Error - ENDSUB For Subroutine" + std::string(" ") + argument + " " + "Not Found!");
    EndRun(ctx);
}

void RunSubroutineEnd(const std::string& argument, const std::string& line, TRunContext& ctx)
{
    if (ctx.SubStack.empty() || IsBlockOrDialogEndMarker(line)) return;
    ctx.StepOver = false;
    if (ctx.Resolve(argument) != ctx.SubStack.back().Name) return;
    const TSubNestTable call = std::move(ctx.SubStack.back());
    ctx.SubStack.pop_back();
    ctx.LineIndex = call.ReturnIndex;
    if (!call.StartedByEvent) return;
    ctx.EventSubRunning = false;
    ctx.SkipNextEventPoll = true;
}

// ---- Let ----

// The first of "+", "-", "*", "/" that occurs in the text (searched in that order).
std::optional<char> FirstArithmeticOperator(std::string_view text)
{
    for (const char op : {'+', '-', '*', '/'})
        if (text.find(op) != std::string_view::npos) return op;
    return std::nullopt;
}

// A division by zero gives the IEEE result without raising: +-INF, or NAN for 0/0.
double Divide(double left, double right)
{
    if (right != 0) return left / right;
    if (left == 0 || std::isnan(left)) return std::numeric_limits<double>::quiet_NaN();
    const bool negative = std::signbit(left) != std::signbit(right);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

double Calculate(char op, double left, double right)
{
    switch (op) {
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    default: return Divide(left, right);
    }
}

// Both operands as numbers: as decimal numbers first, else in the user's notation.
std::optional<double> Arithmetic(char op, const std::string& left, const std::string& right, char separator)
{
    auto leftNumber = ReadDecimalNumber(left);
    auto rightNumber = ReadDecimalNumber(right);
    if (!leftNumber || !rightNumber) {
        leftNumber = TryStrToFloatWithSeparator(left, separator);
        rightNumber = TryStrToFloatWithSeparator(right, separator);
    }
    if (!leftNumber || !rightNumber) return std::nullopt;
    return Calculate(op, *leftNumber, *rightNumber);
}

bool IsBraced(std::string_view text) { return text.starts_with("{") && text.ends_with("}"); }

void LetExpression(TRunContext& ctx, const std::string& name, std::string_view valueText)
{
    const IgnoreSpacesSuspended spacesOff(ctx.Vars);
    const std::string text = ExpressionText(valueText.substr(1, valueText.size() - 2), ctx);
    const ValuePtr value = ParseScriptExpression(text, ctx.LineNumber(), ctx.Host);
    if (!value) {
        ctx.Host.StopMacro();
        return;
    }
    SetVariable(name, value->AsString(), ctx.Vars);
}

void LetValue(TRunContext& ctx, const std::string& argument, size_t equals, std::string name,
              const std::string& valueText)
{
    if (Contains(name, "%")) name = ctx.Resolve(name, false);
    const auto op = FirstArithmeticOperator(argument);
    if (!op) {
        SetVariable(name, ctx.Resolve(valueText), ctx.Vars);
        return;
    }
    const size_t opPos = argument.find(*op);
    const std::string_view leftText =
        opPos > equals ? std::string_view(argument).substr(equals + 1, opPos - equals - 1) : std::string_view();
    const std::string left = ctx.Resolve(leftText);
    const std::string right = ctx.Resolve(std::string_view(argument).substr(opPos + 1));
    const char separator = ctx.Host.DecimalSeparator();
    if (const auto result = Arithmetic(*op, left, right, separator)) {
        SetVariable(name, FloatToStr(*result, separator), ctx.Vars);
        return;
    }
    SetVariable(name, ctx.Resolve(valueText), ctx.Vars);
}

} // namespace

void SkipBlockCommentForward(std::string_view line, TRunContext& ctx)
{
    ctx.LineIndex = IndexAfterBlockComment(ctx.Lines, line, ctx.LineIndex);
}

bool EvaluateCondition(const std::string& condition, TConditionLabels& labels, bool evaluate, TRunContext& ctx)
{
    labels = {};
    const size_t closeBrace = condition.find('}');
    if (closeBrace != std::string::npos && condition.starts_with("{"))
        return EvaluateExpressionCondition(condition, closeBrace, labels, evaluate, ctx);
    return EvaluateComparison(condition, labels, evaluate, ctx);
}

void Let(TRunContext& ctx, const std::string& argument, int32_t)
{
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        ShowScriptError(ctx, "Error with Let>" + argument + ", = " + "missing.", TMsgDlgType::mtWarning);
        return;
    }
    const bool ignoreSpaces = IgnoreSpacesOn(ctx.Vars);
    const std::string writtenName = argument.substr(0, equals);
    const std::string name = ignoreSpaces ? Trim(writtenName) : writtenName;
    const std::string valueText = ignoreSpaces ? Trim(argument.substr(equals + 1)) : argument.substr(equals + 1);

    if (IsBraced(valueText))
        LetExpression(ctx, name, valueText);
    else
        LetValue(ctx, argument, equals, name, valueText);

    if (writtenName == "RND_SEED") ctx.Host.SeedRandom(StrToIntOrZero(ctx.Resolve(valueText)));
}

bool FileOrMaskExists(const std::string& pathOrMask) { return FileSearchFindsAny(pathOrMask); }

void RunFlowCommand(const std::string& code, const std::string& argument, const std::string& line, TRunContext& ctx)
{
    if (code == "GOT") return RunGoto(argument, ctx);
    if (code == "IF>") return RunIf(argument, ctx);
    if (code == "IFW" || code == "IFE" || code == "IFD" || code == "IFC") return RunIfFamily(code, argument, ctx);
    if (code == "ELS") return RunElse(ctx);
    if (code == "UNT") return RunUntil(argument, ctx);
    if (code == "GOS") return RunGoSub(argument, ctx);
    if (code == "SRT") return RunSubroutineStart(argument, ctx);
    if (code == "END") return RunSubroutineEnd(argument, line, ctx);
    // CAS, and any other code, does nothing. DIA and VBS open the blocks that the runner reads itself.
}

// ---- Jump index ----

std::optional<size_t> ScanForLabel(const std::vector<std::string>& lines, std::string_view name, bool trimLineNames)
{
    return ScanForward(lines, 0, [&](std::string_view line) { return IsLabelLine(line, name, trimLineNames); });
}

std::optional<size_t> ScanForSubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                             bool trimLineNames)
{
    return ScanForward(lines, 0,
                       [&](std::string_view line) { return IsSubroutineStartLine(line, name, trimLineNames); });
}

void TJumpIndex::Build(const std::vector<std::string>& lines)
{
    labels_.clear();
    trimmedLabels_.clear();
    subroutines_.clear();
    trimmedSubroutines_.clear();
    // Visits the lines as a forward scan from the first line does; the first visit of a name wins.
    auto note = [](Positions& positions, std::string_view name, size_t index) {
        positions.try_emplace(std::string(name), index);
    };
    size_t index = 0;
    while (index < lines.size()) {
        const std::string& line = lines[index];
        if (const auto name = NamedLineName(line, "LABEL", 6)) {
            note(labels_, *name, index);
            note(trimmedLabels_, TrimView(*name), index);
        }
        if (const auto name = NamedLineName(line, "SRT", 4)) {
            note(subroutines_, *name, index);
            note(trimmedSubroutines_, TrimView(*name), index);
        }
        index = IndexAfterBlockComment(lines, line, index + 1);
    }
    built_ = true;
}

std::optional<size_t> TJumpIndex::Lookup(const Positions& positions, std::string_view name)
{
    const auto found = positions.find(std::string(name));
    if (found == positions.end()) return std::nullopt;
    return found->second;
}

std::optional<size_t> TJumpIndex::Label(const std::vector<std::string>& lines, std::string_view name,
                                        bool trimLineNames)
{
    if (!built_) Build(lines);
    return Lookup(trimLineNames ? trimmedLabels_ : labels_, name);
}

std::optional<size_t> TJumpIndex::SubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                                  bool trimLineNames)
{
    if (!built_) Build(lines);
    return Lookup(trimLineNames ? trimmedSubroutines_ : subroutines_, name);
}
