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
std::optional<double> Arithmetic(char op, std::string_view left, TResolvedText& leftReading, std::string_view right,
                                 TResolvedText& rightReading, char separator)
{
    auto leftNumber = leftReading.DecimalNumber(left);
    auto rightNumber = rightReading.DecimalNumber(right);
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

// The target of an assignment: a name written with "%" is resolved (without the recursion flag) at
// every pass, one without it keeps its place in the table.
class TLetTarget {
public:
    TLetTarget(TRunContext& ctx, std::string_view name, TVariablePlace& place)
        : ctx_(ctx), indirect_(Contains(name, "%")), name_(indirect_ ? ctx.Resolve(name, false) : std::string()),
          written_(name), place_(place)
    {
    }

    void Store(std::string_view value)
    {
        if (indirect_) SetVariableText(name_, value, ctx_.Vars);
        else SetVariableText(written_, value, ctx_.Vars, place_);
    }

private:
    TRunContext& ctx_;
    bool indirect_;
    std::string name_;
    std::string_view written_;
    TVariablePlace& place_;
};

void LetValue(TRunContext& ctx, std::string_view argument, TLetForm& form, std::string_view name,
              std::string_view valueText)
{
    TLetTarget target(ctx, name, form.Target);
    if (!form.Operator) {
        target.Store(ctx.Resolver.ResolveCached(valueText, form.Value));
        return;
    }
    const size_t equals = form.Equals;
    const size_t opPos = form.OperatorAt;
    const std::string_view leftText =
        opPos > equals ? argument.substr(equals + 1, opPos - equals - 1) : std::string_view();
    // Both views hold until the table changes: the result is worked out before it is stored.
    const std::string_view left = ctx.Resolver.ResolveCached(leftText, form.Left);
    const std::string_view right = ctx.Resolver.ResolveCached(argument.substr(opPos + 1), form.Right);
    const char separator = ctx.Host.DecimalSeparator();
    if (const auto result = Arithmetic(*form.Operator, left, form.Left, right, form.Right, separator)) {
        TWholeNumberText digits;
        std::string other;
        target.Store(FloatToText(*result, separator, digits, other));
        return;
    }
    target.Store(ctx.Resolver.ResolveCached(valueText, form.Value));
}

} // namespace

TLetForm::TLetForm(std::string_view argument)
    : Equals(argument.find('=')), Operator(FirstArithmeticOperator(argument))
{
    if (Operator) OperatorAt = argument.find(*Operator);
}

void Let(TRunContext& ctx, std::string_view argument, TLetForm& form)
{
    const size_t equals = form.Equals;
    if (equals == std::string_view::npos) {
        ShowScriptError(ctx, "Error with Let>" + std::string(argument) + ", = " + "missing.", TMsgDlgType::mtWarning);
        return;
    }
    // Views of the argument: it is a line's text or a copy, never a value of the table that Let changes.
    const bool ignoreSpaces = IgnoreSpacesOn(ctx.Vars);
    const std::string_view writtenName = argument.substr(0, equals);
    const std::string_view valueWritten = argument.substr(equals + 1);
    const std::string_view name = ignoreSpaces ? TrimView(writtenName) : writtenName;
    const std::string_view valueText = ignoreSpaces ? TrimView(valueWritten) : valueWritten;

    if (IsBraced(valueText))
        LetExpression(ctx, name, valueText);
    else
        LetValue(ctx, argument, form, name, valueText);

    if (writtenName == "RND_SEED") ctx.Host.SeedRandom(StrToIntOrZero(ctx.Resolve(valueText)));
}

void Let(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (TLetForm* form = ctx.LetFormOf(argument)) return Let(ctx, argument, *form);
    TLetForm form(argument);
    Let(ctx, argument, form);
}
