// Value nodes of an expression tree and the per-parse context they report through.
#pragma once

#include "interpreter/expression.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Operators in the order of their numbers; the names in messages come from OperatorName.
enum class TOperator {
    opNot, opExp, opMult, opDivide, opDiv, opMod, opAnd, opShl, opShr,
    opPlus, opMinus, opOr, opXor, opEq, opNEq, opLT, opGT, opLTE, opGTE
};

// "NOT", "^", "*", ... ">=".
std::string_view OperatorName(TOperator op);
bool IsRelationalOperator(TOperator op);
bool IsUnaryOperator(TOperator op);

// Replaces each "%s" or "%d" of `pattern`, in order, by the next of `args`.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// What one parse shares with every node of its tree: the host and the line that messages name.
class ExpressionContext {
public:
    ExpressionContext(ExpressionHost& host, int32_t lineNumber) : host_(host), lineNumber_(lineNumber) {}

    // Shows "Line: n message".
    void Report(std::string_view message) const;
    char DecimalSeparator() const { return host_.DecimalSeparator(); }

private:
    ExpressionHost& host_;
    int32_t lineNumber_;
};

using ContextPtr = std::shared_ptr<const ExpressionContext>;

// A value of kind `from` can be read as kind `to`.
bool CanReadKindAs(TValueKind from, TValueKind to);

// Base of all nodes. Its readers convert from the node's own kind where the language allows it and
// report the rest; a faulty node (its fault already reported) reads as "", 0, false or null.
class TExpression : public IValue {
public:
    explicit TExpression(ContextPtr context) : context_(std::move(context)) {}

    bool CheckParameters() override { return true; }
    bool CanConvertTo(TValueKind kind) override { return CanReadKindAs(ValueKind(), kind); }
    std::string ValueTypeInfo() override;
    std::string AsString() override;
    double AsFloat() override;
    int64_t AsInteger() override;
    bool AsBoolean() override;
    IValue* AsObject() override;
    std::string ValueTypeName() override { return ValueTypeInfo(); }

protected:
    const ExpressionContext& Context() const { return *context_; }
    void Report(std::string_view message) const { context_->Report(message); }
    void ReportKind(std::string_view pattern, TValueKind kind) const;
    void MarkFaulty() { faulty_ = true; }
    bool MarkedFaulty() const { return faulty_; }
    // Asks the kind first, as settling it may find the node faulty.
    bool IsFaulty() { ValueKind(); return faulty_; }
    // Whether this node computes readings of `kind` itself.
    bool Reads(TValueKind kind) { return ValueKind() == kind && !IsFaulty(); }

private:
    ContextPtr context_;
    bool faulty_ = false;
};

class TStringLiteral final : public TExpression {
public:
    TStringLiteral(ContextPtr context, std::string text) : TExpression(std::move(context)), text_(std::move(text)) {}
    std::string AsString() override { return text_; }
    TValueKind ValueKind() override { return TValueKind::vkString; }

private:
    std::string text_;
};

class TFloatLiteral final : public TExpression {
public:
    TFloatLiteral(ContextPtr context, double value) : TExpression(std::move(context)), value_(value) {}
    double AsFloat() override { return value_; }
    TValueKind ValueKind() override { return TValueKind::vkFloat; }

private:
    double value_;
};

class TIntegerLiteral final : public TExpression {
public:
    TIntegerLiteral(ContextPtr context, int64_t value) : TExpression(std::move(context)), value_(value) {}
    int64_t AsInteger() override { return value_; }
    TValueKind ValueKind() override { return TValueKind::vkInteger; }

private:
    int64_t value_;
};

class TBooleanLiteral final : public TExpression {
public:
    TBooleanLiteral(ContextPtr context, bool value) : TExpression(std::move(context)), value_(value) {}
    bool AsBoolean() override { return value_; }
    TValueKind ValueKind() override { return TValueKind::vkBoolean; }

private:
    bool value_;
};

// "NOT", "+" or "-" applied to one operand; its kind is settled (and a bad pairing reported) once.
class TUnaryOp final : public TExpression {
public:
    TUnaryOp(ContextPtr context, TOperator op, ValuePtr operand);
    double AsFloat() override;
    int64_t AsInteger() override;
    bool AsBoolean() override;
    TValueKind ValueKind() override;

private:
    static std::optional<TValueKind> ResultKind(TOperator op, TValueKind operandKind);

    TOperator op_;
    ValuePtr operand_;
    std::optional<TValueKind> kind_;
};

// Shared by the two-operand nodes: the operands and their common kind, computed when built.
class TOperandPair : public TExpression {
protected:
    TOperandPair(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right);

    TOperator op_;
    ValuePtr left_;
    ValuePtr right_;
    TValueKind commonKind_ = TValueKind::vkObject;
};

// Arithmetic, logical and shift operators; "AND" and "OR" of Booleans read the right side only when needed.
class TBinaryOp final : public TOperandPair {
public:
    TBinaryOp(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right);
    std::string AsString() override;
    double AsFloat() override;
    int64_t AsInteger() override;
    bool AsBoolean() override;
    TValueKind ValueKind() override;

private:
    std::optional<TValueKind> ResultKind() const;
    double FloatResult(double left, double right) const;
    int64_t IntegerResult(int64_t left, int64_t right) const;

    std::optional<TValueKind> kind_;
};

// Comparisons: always Boolean, compared by the operands' common kind.
class TRelationalOp final : public TOperandPair {
public:
    TRelationalOp(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right);
    bool AsBoolean() override;
    TValueKind ValueKind() override { return TValueKind::vkBoolean; }

private:
    bool CompareBooleans();
    template <typename T>
    bool Holds(const T& left, const T& right) const;
};

// The arguments of a function, in call order.
using TParameterList = std::vector<ValuePtr>;

// Function nodes are read only once CheckParameters has accepted their arguments.
class TFunction : public TExpression {
public:
    TFunction(ContextPtr context, TParameterList parameters)
        : TExpression(std::move(context)), parameters_(std::move(parameters)) {}

protected:
    IValue& Parameter(size_t index) const { return *parameters_[index]; }
    size_t ParameterCount() const { return parameters_.size(); }
    // Exactly `count` parameters, each readable as `kind`.
    bool ParametersReadableAs(size_t count, TValueKind kind) const;

private:
    TParameterList parameters_;
};

// "OBJECT", "STRING", "FLOAT", "INTEGER", "ENUMERATED" or "BOOLEAN" of one argument.
class TTypeCast final : public TFunction {
public:
    TTypeCast(ContextPtr context, TValueKind target, TParameterList parameters);
    std::string AsString() override;
    double AsFloat() override;
    int64_t AsInteger() override;
    bool AsBoolean() override;
    IValue* AsObject() override;
    TValueKind ValueKind() override { return target_; }

private:
    TValueKind target_;
};

enum class TMathFunction { Trunc, Round, Abs, ArcTan, Cos, Sin, Exp, Ln, Sqrt, Frac, Int, Sqr, Pi, Power };

class TMathExpression final : public TFunction {
public:
    TMathExpression(ContextPtr context, TMathFunction function, TParameterList parameters)
        : TFunction(std::move(context), std::move(parameters)), function_(function) {}
    bool CheckParameters() override;
    double AsFloat() override;
    int64_t AsInteger() override;
    TValueKind ValueKind() override;

private:
    TMathFunction function_;
};

enum class TStringFunction { Upper, Lower, Copy, Pos, Length };

class TStringExpression final : public TFunction {
public:
    TStringExpression(ContextPtr context, TStringFunction function, TParameterList parameters)
        : TFunction(std::move(context), std::move(parameters)), function_(function) {}
    bool CheckParameters() override;
    std::string AsString() override;
    int64_t AsInteger() override;
    TValueKind ValueKind() override;

private:
    std::string Copy();
    TStringFunction function_;
};

// "IF" (condition, value when true, value when false): only the chosen branch is read. Its kind is
// that of the value when true (String when there is none).
class TConditional final : public TFunction {
public:
    TConditional(ContextPtr context, TParameterList parameters);
    std::string AsString() override;
    double AsFloat() override;
    int64_t AsInteger() override;
    bool AsBoolean() override;
    IValue* AsObject() override;
    TValueKind ValueKind() override;

private:
    IValue& ChosenBranch() { return Parameter(Parameter(0).AsBoolean() ? 1 : 2); }
};

// x "^" y and "POWER" (x, y): exp(ln(x) * y) in extended precision; EInvalidOp unless x > 0.
double Power(double base, double exponent);
