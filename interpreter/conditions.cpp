// The condition of If> and the tests of the If family (window, file, folder, file date) as the If> conditions they stand for.
#include "interpreter/conditions.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "interpreter/expression.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"

namespace {

// ---- If> ----

// The text after the closing brace at `closeBrace` and one more character (the comma after it).
std::string_view TextAfterBraceAndComma(std::string_view text, size_t closeBrace)
{
    // The bound keeps substr from throwing when the brace ends the text: for "{a}" the brace is at
    // 2 and 4 exceeds the size 3, so the result is empty. For "{a},L" it is "L". The skipped
    // character is not checked.
    return closeBrace + 2 <= text.size() ? text.substr(closeBrace + 2) : std::string_view();
}

// The operator of a comparison, chosen by presence: "=", else "<" or ">" unless "<>" occurs, else "<>".
std::string_view ComparisonOperator(std::string_view text)
{
    // Needed before the single signs are tried, because "<>" contains both of them: without it
    // "a<>b" would be taken for "<".
    const bool notEqual = Contains(text, "<>");
    if (Contains(text, "=")) return "=";
    if (!notEqual && Contains(text, "<")) return "<";
    if (!notEqual && Contains(text, ">")) return ">";
    if (notEqual) return "<>";
    return {};
}

// Compares as numbers only when both sides read as numbers, otherwise as text, byte by byte. "10"
// against "9" gives 1, but "10" against "9a" gives -1, since "1" sorts before "9".
int32_t CompareSides(std::string_view left, TResolvedText& leftReading, std::string_view right,
                     TResolvedText& rightReading)
{
    const auto leftNumber = leftReading.DecimalNumber(left);
    const auto rightNumber = leftNumber ? rightReading.DecimalNumber(right) : std::nullopt;
    if (leftNumber && rightNumber) return *leftNumber < *rightNumber ? -1 : (*leftNumber > *rightNumber ? 1 : 0);
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The last line serves "<>", so an empty operator must be ruled out before the call, as
// EvaluateCondition does.
bool ComparisonHolds(std::string_view op, int32_t order)
{
    if (op == "=") return order == 0;
    if (op == "<") return order < 0;
    if (op == ">") return order > 0;
    return order != 0;
}

// "yes,no" gives "yes" and "no". Only the first comma separates, so for "a,b,c" the second label
// is "b,c"; without a comma the whole text is the first label.
void TakeLabels(TConditionForm& form, std::string_view labelPart)
{
    const size_t comma = labelPart.find(',');
    form.First = labelPart.substr(0, comma);
    form.Second = comma == std::string_view::npos ? std::string_view() : labelPart.substr(comma + 1);
}

// A text without a comma is read as if one ended it: its label part is then empty.
void ReadComparison(TConditionForm& form, std::string_view text)
{
    const size_t comma = std::min(text.find(','), text.size());
    const std::string_view labelPart = comma < text.size() ? text.substr(comma + 1) : std::string_view();
    form.Operator = ComparisonOperator(text);
    // The labels are kept even without an operator; the missing operator is reported only when the
    // condition is evaluated.
    if (form.Operator.empty()) {
        TakeLabels(form, labelPart);
        return;
    }
    // For "x=5,yes,no" the operator is at 1, the right side starts at 2 and the comma is at 3:
    // left "x", right "5", labels "yes" and "no".
    const size_t opPos = text.find(form.Operator);
    const size_t rightStart = opPos + form.Operator.size();
    const std::string_view afterOp = text.substr(rightStart);
    const size_t rightBrace = afterOp.find('}');
    // A right side in braces may hold commas, so the brace ends it and not the first comma:
    // "x={a,b},yes" gives "{a,b}", braces included, and the label "yes".
    if (afterOp.starts_with("{") && rightBrace != std::string_view::npos) {
        form.RightText = afterOp.substr(0, rightBrace + 1);
        TakeLabels(form, TextAfterBraceAndComma(afterOp, rightBrace));
    } else {
        // When the comma stands before or right at the start of the right side, as in "x=,yes",
        // there is nothing to take. The test also keeps the unsigned subtraction from wrapping
        // round.
        if (comma > rightStart) form.RightText = text.substr(rightStart, comma - rightStart);
        TakeLabels(form, labelPart);
    }
    form.LeftText = text.substr(0, opPos);
}

// An expression that yields no value stops the macro, and the condition counts as false.
bool EvaluateExpression(const TConditionForm& form, TRunContext& ctx)
{
    const std::string text = ctx.Resolver.ExpressionText(form.Inner);
    const ValuePtr value = ParseScriptExpression(text, ctx.LineNumber(), ctx.Host);
    if (!value) {
        ctx.Host.StopMacro();
        return false;
    }
    return value->AsBoolean();
}

// ---- The If family ----

// The labels after the subject, taken as written (or resolved).
TConditionLabels FamilyLabels(std::string_view afterSubject, bool resolve, TRunContext& ctx)
{
    // An empty label is passed on empty without a call to Resolve, so callers can go on testing
    // for a label that was not given.
    const TCommaParts labels = SplitAtComma(afterSubject);
    auto take = [&](std::string_view label) {
        return resolve && !label.empty() ? ctx.Resolve(label) : std::string(label);
    };
    return {take(labels.Head), take(labels.Rest)};
}

// 5 March 2024 gives 20240305. Numbers of this form sort as the dates do, so plain comparisons
// suffice.
int64_t DateNumber(int64_t year, int64_t month, int64_t day) { return year * 10000 + month * 100 + day; }

// yyyymmdd of the day `daysBack` days before `today`.
int64_t DateNumberDaysBefore(const TDateTimeParts& today, int32_t daysBack)
{
    using namespace std::chrono;
    // Goes through a day count so that months and leap years carry over: one day before 1 March
    // 2024 gives 20240229.
    const sys_days todayDays = year{today.Year} / month{static_cast<unsigned>(today.Month)} /
                               day{static_cast<unsigned>(today.Day)};
    const year_month_day past{todayDays - days{daysBack}};
    return DateNumber(static_cast<int>(past.year()), static_cast<unsigned>(past.month()),
                      static_cast<unsigned>(past.day()));
}

// IfFileChanged: file, condition ("<n", "=n", ">n" or n days back), first label, second label.
bool IfFileChanged(const std::string& argument, TConditionLabels& labels, TRunContext& ctx)
{
    // Splitting comes before resolving, so a comma inside a variable's value cannot shift the
    // parts that follow.
    const TCommaParts file = SplitAtComma(argument);
    const TCommaParts condition = SplitAtComma(file.Rest);
    // Set before the file is looked at, so the caller has its labels even when the file turns out
    // not to be valid.
    labels = FamilyLabels(condition.Rest, true, ctx);

    const std::string path = ctx.Resolve(file.Head);
    const std::string test = condition.Head.empty() ? std::string() : ctx.Resolve(condition.Head);
    // A condition without a sign counts as "=": "3" is read like "=3", and "<3" gives the operator
    // "<" with 3 days.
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
    // "<" means changed less than n days ago, hence the later date. With today 20240310 and "<3",
    // since is 20240307 and a file of 20240309 passes. Times of day play no part.
    if (op == '<') return fileDate > since;
    if (op == '>') return fileDate < since;
    return fileDate == since;
}

// The script's variables are read at every test, so a macro can switch between handles and titles
// as it runs.
bool WindowOpen(const std::string& subject, TRunContext& ctx)
{
    if (ctx.Resolve("%WIN_USEHANDLE%") == "1") return ctx.Host.IsWindowHandle(StrToIntOrZero(subject));
    return ctx.Host.WindowTitleExists(subject, ctx.Resolve("%WF_TYPE%"));
}

// IFC goes first because it has a condition between subject and labels and resolves its labels;
// the other codes share one split and take labels as written. A code that is not IFC, IFW or IFE
// gets the folder test.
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

} // namespace

// Only a condition that begins with "{" and has a "}" is an expression: "{a=b},yes" gives Inner
// "a=b" and the label "yes", and its "=" is not taken as a comparison. Otherwise it is read as a
// comparison.
TConditionForm::TConditionForm(std::string_view condition)
{
    const size_t closeBrace = condition.find('}');
    if (closeBrace == std::string_view::npos || !condition.starts_with("{")) {
        ReadComparison(*this, condition);
        return;
    }
    IsExpression = true;
    Inner = condition.substr(1, closeBrace - 1);
    TakeLabels(*this, TextAfterBraceAndComma(condition, closeBrace));
}

// With evaluate false the result is always false and neither an expression nor a missing operator
// has any effect, yet both sides of a comparison are still resolved.
bool EvaluateCondition(TConditionForm& form, bool evaluate, TRunContext& ctx)
{
    if (form.IsExpression) return evaluate && EvaluateExpression(form, ctx);
    if (form.Operator.empty()) {
        if (evaluate) ShowScriptError(ctx, "Missing =,<,> or <> in If Statement.", TMsgDlgType::mtWarning);
        return false;
    }
    // The left side's view holds while the right side resolves: a resolution writes only the switches,
    // and only while they hold "0" or "1", in place.
    const std::string_view left = ctx.Resolver.ResolveCached(form.LeftText, form.Left);
    const std::string_view right = ctx.Resolver.ResolveCached(form.RightText, form.Right);
    if (!evaluate) return false;
    return ComparisonHolds(form.Operator, CompareSides(left, form.Left, right, form.Right));
}

// Labels are filled in before evaluation, so they are valid whatever the result.
bool EvaluateCondition(const std::string& condition, TConditionLabels& labels, bool evaluate, TRunContext& ctx)
{
    TConditionForm form(condition);
    labels = {std::string(form.First), std::string(form.Second)};
    return EvaluateCondition(form, evaluate, ctx);
}

// With labels "yes" and "no", a test that holds gives "{true},yes" and one that fails gives
// "{true},no".
std::string IfFamilyCondition(const std::string& code, const std::string& argument, TRunContext& ctx)
{
    TConditionLabels labels;
    const bool holds = FamilyTestHolds(code, argument, labels, ctx);
    // A failed test moves the second label to the first place of a true condition. Without a
    // second label it gives "{false}", followed by the first label if there is one.
    if (!holds && !labels.Second.empty()) return "{true}," + labels.Second;
    std::string condition = holds ? "{true}" : "{false}";
    if (!labels.First.empty()) condition += "," + labels.First;
    return condition;
}

bool FileOrMaskExists(const std::string& pathOrMask) { return FileSearchFindsAny(pathOrMask); }
