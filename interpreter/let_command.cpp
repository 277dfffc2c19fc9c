// The Let command: a variable takes a value, an expression's value, or the result of one arithmetic operator.
#include "interpreter/let_command.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "interpreter/expression.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"

namespace {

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

void LetExpression(TRunContext& ctx, std::string_view name, std::string_view valueText)
{
    const IgnoreSpacesSuspended spacesOff(ctx.Vars);
    const std::string text = ctx.Resolver.ExpressionText(valueText.substr(1, valueText.size() - 2));
    const ValuePtr value = ParseScriptExpression(text, ctx.LineNumber(), ctx.Host);
    if (!value) {
        ctx.Host.StopMacro();
        return;
    }
    SetVariable(name, value->AsString(), ctx.Vars);
}

// An indirect name (one with "%") is resolved without the recursion flag.
void LetValue(TRunContext& ctx, std::string_view argument, size_t equals, std::string_view name,
              std::string_view valueText)
{
    const bool indirect = Contains(name, "%");
    const std::string resolvedName = indirect ? ctx.Resolve(name, false) : std::string();
    const std::string_view target = indirect ? std::string_view(resolvedName) : name;
    const auto op = FirstArithmeticOperator(argument);
    if (!op) {
        SetVariable(target, ctx.Resolve(valueText), ctx.Vars);
        return;
    }
    const size_t opPos = argument.find(*op);
    const std::string_view leftText =
        opPos > equals ? argument.substr(equals + 1, opPos - equals - 1) : std::string_view();
    const std::string left = ctx.Resolve(leftText);
    const std::string right = ctx.Resolve(argument.substr(opPos + 1));
    const char separator = ctx.Host.DecimalSeparator();
    if (const auto result = Arithmetic(*op, left, right, separator)) {
        SetVariable(target, FloatToStr(*result, separator), ctx.Vars);
        return;
    }
    SetVariable(target, ctx.Resolve(valueText), ctx.Vars);
}

} // namespace

void Let(TRunContext& ctx, const std::string& argument, int32_t)
{
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        ShowScriptError(ctx, "Error with Let>" + argument + ", = " + "missing.", TMsgDlgType::mtWarning);
        return;
    }
    // Views of the argument: it is a line's text or a copy, never a value of the table that Let changes.
    const bool ignoreSpaces = IgnoreSpacesOn(ctx.Vars);
    const std::string_view writtenName = std::string_view(argument).substr(0, equals);
    const std::string_view valueWritten = std::string_view(argument).substr(equals + 1);
    const std::string_view name = ignoreSpaces ? TrimView(writtenName) : writtenName;
    const std::string_view valueText = ignoreSpaces ? TrimView(valueWritten) : valueWritten;

    if (IsBraced(valueText))
        LetExpression(ctx, name, valueText);
    else
        LetValue(ctx, argument, equals, name, valueText);

    if (writtenName == "RND_SEED") ctx.Host.SeedRandom(StrToIntOrZero(ctx.Resolve(valueText)));
}
