// Value nodes of the expression evaluator: kinds, conversions, operators and functions.
#include "interpreter/expression_nodes.h"

#include "interpreter/errors.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

using enum TValueKind;
using enum TOperator;

namespace {

// OperatorName indexes this table with the number of a TOperator, so the entries must keep the
// order of that enum: opNot is 0 and gives "NOT", opGTE is 18 and gives ">=".
constexpr std::array<std::string_view, 19> kOperatorNames = {
    "NOT", "^", "*", "/", "DIV", "MOD", "AND", "SHL", "SHR", "+", "-", "OR", "XOR", "=", "<>", "<", ">", "<=", ">="};

int KindNumber(TValueKind kind) { return static_cast<int>(kind); }

bool IsOneOf(TOperator op, std::initializer_list<TOperator> candidates)
{
    return std::find(candidates.begin(), candidates.end(), op) != candidates.end();
}

// Extended-precision results keep their overflow as an infinity.
double ToDouble(long double value)
{
    // Casting a long double that is beyond the range of double is undefined in C++, so both ends
    // are tested before the cast. A NaN fails both tests and passes through as a NaN.
    constexpr long double kLargest = std::numeric_limits<double>::max();
    if (value > kLargest) return std::numeric_limits<double>::infinity();
    if (value < -kLargest) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(value);
}

// Toward zero; EInvalidOp when the value does not fit 64 bits.
int64_t TruncToInt64(double value)
{
    // 2^63 is exact as a double while the largest int64_t is not, hence the half-open range: -2^63
    // is accepted and 2^63 raises. The negated test also sends a NaN to the exception, which a
    // plain "out of range" comparison would let through to an undefined cast.
    constexpr double kTwoPow63 = 9223372036854775808.0;
    if (!(value >= -kTwoPow63 && value < kTwoPow63)) throw EInvalidOp();
    return static_cast<int64_t>(value);
}

// The nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value)
{
    // floor makes the fraction non-negative for negative values too: 2.5 gives 2, 3.5 gives 4, and
    // -2.5 has floor -3 with fraction 0.5, and as -3 is odd the result is -2. Infinities and NaN
    // come out as non-finite values, which TruncToInt64 then rejects.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double NaturalLog(double value)
{
    // Written as a negation so that a NaN raises as well; zero raises instead of giving minus
    // infinity.
    if (!(value > 0)) throw EInvalidOp();
    return ToDouble(std::log(static_cast<long double>(value)));
}

double SquareRoot(double value)
{
    // Zero is accepted here, unlike in NaturalLog; negatives and NaN raise.
    if (!(value >= 0)) throw EInvalidOp();
    return std::sqrt(value);
}

std::string_view KindName(TValueKind kind) { return ValueKindName(kind); }

} // namespace

std::string_view OperatorName(TOperator op) { return kOperatorNames[static_cast<size_t>(op)]; }

// Relies on the enum order: the six comparisons are the last operators, starting at opEq. An
// operator added after them would count as a comparison.
bool IsRelationalOperator(TOperator op) { return op >= opEq; }

// "+" and "-" are also binary operators, so a true result does not rule out a two-operand use.
bool IsUnaryOperator(TOperator op) { return IsOneOf(op, {opNot, opPlus, opMinus}); }

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the arguments run out, further placeholders are copied as they stand. Inserted text
        // is not scanned again, so a "%s" inside a script's own string shows up literally in the
        // message.
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 's' || pattern[i + 1] == 'd') && arg != args.end();
        if (!placeholder) {
            text += pattern[i];
            continue;
        }
        text += *arg++;
        ++i;
    }
    return text;
}

void ExpressionContext::Report(std::string_view message) const
{
    host_.ShowExpressionMessage("Line: " + IntToStr(lineNumber_) + " " + std::string(message));
}

bool CanReadKindAs(TValueKind from, TValueKind to)
{
    // Objects convert only to objects. Among the other kinds a value can be read as its own kind
    // or one with a lower number: Integer (3) reads as Float (2) or String (1), but Float does not
    // read as Integer.
    if (from == vkObject || to == vkObject) return from == to;
    return KindNumber(from) >= KindNumber(to);
}

double Power(double base, double exponent)
{
    if (!(base > 0)) throw EInvalidOp();
    return ToDouble(std::exp(std::log(static_cast<long double>(base)) * exponent));
}

// ---- TExpression: conversions from the node's own kind.

void TExpression::ReportKind(std::string_view pattern, TValueKind kind) const
{
    Report(FormatMessage(pattern, {KindName(kind)}));
}

std::string TExpression::ValueTypeInfo()
{
    // Object and Enumerated kinds have no type name here: they show a message and yield an empty
    // string.
    const TValueKind kind = ValueKind();
    switch (kind) {
    case vkString: return "string";
    case vkFloat: return "Double";
    case vkInteger: return "Int64";
    case vkBoolean: return "Boolean";
    default: ReportKind("Cannot provide TypeInfo for %s", kind); return {};
    }
}

std::string TExpression::AsString()
{
    // The base readers serve kinds that the derived node does not read itself. AsInteger, AsFloat
    // and AsBoolean below are virtual, so they reach the node's own computation, and its result is
    // then turned into text.
    const TValueKind kind = ValueKind();
    if (IsFaulty()) return {};
    switch (kind) {
    case vkInteger: return IntToStr(AsInteger());
    case vkFloat: return FloatToStr(AsFloat(), Context().DecimalSeparator());
    case vkBoolean: return AsBoolean() ? "TRUE" : "FALSE";
    // The one base reader that throws where the others show a message and return a neutral value.
    // A node of String kind without an AsString of its own also ends up here.
    default: throw EExpression(FormatMessage("Cannot read %s as String", {KindName(kind)}));
    }
}

double TExpression::AsFloat()
{
    // Integers beyond 2^53 may be rounded when widened to double. Strings are not parsed here;
    // that takes a cast to Float.
    const TValueKind kind = ValueKind();
    if (IsFaulty()) return 0;
    switch (kind) {
    case vkInteger: return static_cast<double>(AsInteger());
    case vkBoolean: return AsBoolean() ? 1.0 : 0.0;
    default: ReportKind("Cannot read %s as Float", kind); return 0;
    }
}

int64_t TExpression::AsInteger()
{
    const TValueKind kind = ValueKind();
    if (IsFaulty()) return 0;
    // Only Boolean converts implicitly. A Float is reported instead of being cut off silently, so
    // a script has to choose a cast, truncation or rounding.
    if (kind == vkBoolean) return AsBoolean() ? 1 : 0;
    ReportKind("Cannot read %s as Integer", kind);
    return 0;
}

bool TExpression::AsBoolean()
{
    // No other kind turns into a Boolean implicitly, not even Integer 0 or 1. Nodes of Boolean
    // kind override this reader and come here only when they are faulty.
    const TValueKind kind = ValueKind();
    if (IsFaulty()) return false;
    ReportKind("Cannot read %s as boolean", kind);
    return false;
}

IValue* TExpression::AsObject()
{
    const TValueKind kind = ValueKind();
    if (IsFaulty()) return nullptr;
    ReportKind("Cannot read %s as object", kind);
    return nullptr;
}

// ---- TUnaryOp

TUnaryOp::TUnaryOp(ContextPtr context, TOperator op, ValuePtr operand)
    : TExpression(std::move(context)), op_(op), operand_(std::move(operand))
{
    // Marking the node here also keeps ValueKind from reporting the same operator a second time.
    if (IsUnaryOperator(op_)) return;
    Report(FormatMessage("%s is not simple unary operator", {OperatorName(op_)}));
    MarkFaulty();
}

std::optional<TValueKind> TUnaryOp::ResultKind(TOperator op, TValueKind operandKind)
{
    // "NOT" is bitwise for Integer and logical for Boolean, "-" needs a number, and a String takes
    // only "+". An empty result means that the pairing is not allowed.
    switch (operandKind) {
    case vkString: if (op == opPlus) return vkString; break;
    case vkFloat: if (op == opPlus || op == opMinus) return vkFloat; break;
    case vkInteger: if (IsUnaryOperator(op)) return vkInteger; break;
    case vkBoolean: if (op == opNot) return vkBoolean; break;
    default: break;
    }
    return std::nullopt;
}

TValueKind TUnaryOp::ValueKind()
{
    // The cached kind makes this run once, so a bad pairing shows one message however often the
    // node is read.
    if (kind_) return *kind_;
    const TValueKind operandKind = operand_->ValueKind();
    const auto result = ResultKind(op_, operandKind);
    // MarkedFaulty is used and not IsFaulty, because IsFaulty calls ValueKind and would recurse
    // without end while kind_ is still empty.
    if (!result && !MarkedFaulty()) {
        Report(FormatMessage("Operator %s incompatible with %s", {OperatorName(op_), KindName(operandKind)}));
        MarkFaulty();
    }
    // A bad pairing takes over the operand's kind, so enclosing nodes still have a kind to work
    // with; the faulty mark makes the readings neutral.
    kind_ = result.value_or(operandKind);
    return *kind_;
}

double TUnaryOp::AsFloat()
{
    // An Integer negation read as Float fails this test and goes to the base reader, which calls
    // AsInteger and widens the result.
    if (!Reads(vkFloat)) return TExpression::AsFloat();
    const double value = operand_->AsFloat();
    return op_ == opMinus ? -value : value;
}

int64_t TUnaryOp::AsInteger()
{
    if (!Reads(vkInteger)) return TExpression::AsInteger();
    // Unsigned arithmetic wraps where signed negation would be undefined: negating the smallest
    // int64_t gives the same value back. NOT 5 gives -6.
    const auto value = static_cast<uint64_t>(operand_->AsInteger());
    switch (op_) {
    case opNot: return static_cast<int64_t>(~value);
    case opMinus: return static_cast<int64_t>(uint64_t{0} - value);
    default: return static_cast<int64_t>(value);
    }
}

bool TUnaryOp::AsBoolean()
{
    if (!Reads(vkBoolean)) return TExpression::AsBoolean();
    // ResultKind yields Boolean for opNot only, so the operator needs no test here.
    return !operand_->AsBoolean();
}

// ---- Two-operand nodes

TOperandPair::TOperandPair(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right)
    : TExpression(std::move(context)), op_(op), left_(std::move(left)), right_(std::move(right))
{
    // Asking for the kinds while building settles the operands at once, so faults in their
    // pairings are shown at parse time, before any value is read.
    const TValueKind leftKind = left_->ValueKind();
    const TValueKind rightKind = right_->ValueKind();
    if ((leftKind == vkObject) != (rightKind == vkObject)) {
        Report(FormatMessage("Type %s is incompatible with type %s", {KindName(leftKind), KindName(rightKind)}));
        MarkFaulty();
        return;
    }
    // The lower number wins, as it is the kind both sides can be read as: Integer (3) with Float
    // (2) gives Float, Integer with String (1) gives String. Two objects keep vkObject as their
    // common kind.
    commonKind_ = std::min(leftKind, rightKind, [](TValueKind a, TValueKind b) { return KindNumber(a) < KindNumber(b); });
}

TBinaryOp::TBinaryOp(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right)
    : TOperandPair(std::move(context), op, std::move(left), std::move(right))
{
    // Comparisons belong to TRelationalOp and "NOT" to TUnaryOp; "+" and "-" are valid here as
    // well as in TUnaryOp.
    if (!IsRelationalOperator(op_) && op_ != opNot) return;
    Report(FormatMessage("%s is not a simple binary operator", {OperatorName(op_)}));
    MarkFaulty();
}

std::optional<TValueKind> TBinaryOp::ResultKind() const
{
    switch (commonKind_) {
    case vkString:
        if (op_ == opPlus) return vkString;
        break;
    case vkFloat:
        if (IsOneOf(op_, {opExp, opMult, opDivide, opPlus, opMinus})) return vkFloat;
        break;
    case vkInteger:
        // "/" and "^" leave the integers even for whole operands: 7 / 2 is the Float 3.5, while 7
        // DIV 2 is the Integer 3. DIV, MOD and the bit operators are refused as soon as one
        // operand is a Float.
        if (op_ == opExp || op_ == opDivide) return vkFloat;
        if (IsOneOf(op_, {opMult, opDiv, opMod, opAnd, opShl, opShr, opPlus, opMinus, opOr, opXor})) return vkInteger;
        break;
    case vkBoolean:
        if (IsOneOf(op_, {opAnd, opOr, opXor})) return vkBoolean;
        break;
    default: break;
    }
    return std::nullopt;
}

TValueKind TBinaryOp::ValueKind()
{
    if (kind_) return *kind_;
    const auto result = ResultKind();
    // As in TUnaryOp, the mark is read directly to avoid recursion, and a node already faulty from
    // its constructor shows no second message.
    if (!result && !MarkedFaulty()) {
        Report(FormatMessage("Operator %s incompatible with %s", {OperatorName(op_), KindName(commonKind_)}));
        MarkFaulty();
    }
    kind_ = result.value_or(commonKind_);
    return *kind_;
}

std::string TBinaryOp::AsString()
{
    if (!Reads(vkString)) return TExpression::AsString();
    // Each side converts itself to text, so 1 + "a" has the common kind String and gives "1a".
    std::string text = left_->AsString();
    text += right_->AsString();
    return text;
}

double TBinaryOp::AsFloat()
{
    if (!Reads(vkFloat)) return TExpression::AsFloat();
    // Reading an operand can show messages or raise. The locals fix the order as left, then right,
    // which the order of function arguments in C++ would not guarantee.
    const double left = left_->AsFloat();
    const double right = right_->AsFloat();
    return FloatResult(left, right);
}

double TBinaryOp::FloatResult(double left, double right) const
{
    switch (op_) {
    case opExp: return Power(left, right);
    case opMult: return left * right;
    case opPlus: return left + right;
    case opMinus: return left - right;
    default:
        // Only opDivide arrives here, since ResultKind lets no other operator give a Float. A zero
        // divisor shows a message and reads as 0, while DIV and MOD by zero raise EDivByZero.
        if (right != 0) return left / right;
        Report("Cannot divide by zero");
        return 0;
    }
}

int64_t TBinaryOp::AsInteger()
{
    if (!Reads(vkInteger)) return TExpression::AsInteger();
    const int64_t left = left_->AsInteger();
    const int64_t right = right_->AsInteger();
    return IntegerResult(left, right);
}

// 64-bit arithmetic that wraps on overflow; shifts by 64 or more give 0.
int64_t TBinaryOp::IntegerResult(int64_t left, int64_t right) const
{
    // Working on the unsigned forms gives the wrapping result; overflow of signed operands would
    // be undefined.
    const auto a = static_cast<uint64_t>(left);
    const auto b = static_cast<uint64_t>(right);
    // Only the low byte of the count matters: 257 shifts by 1, and -1 becomes 255, which gives 0.
    // The tests against 64 below are needed because C++ leaves such shifts undefined.
    const uint64_t shift = b & 0xFF;
    switch (op_) {
    case opMult: return static_cast<int64_t>(a * b);
    case opPlus: return static_cast<int64_t>(a + b);
    case opMinus: return static_cast<int64_t>(a - b);
    case opAnd: return static_cast<int64_t>(a & b);
    case opOr: return static_cast<int64_t>(a | b);
    case opXor: return static_cast<int64_t>(a ^ b);
    case opShl: return shift >= 64 ? 0 : static_cast<int64_t>(a << shift);
    // The shift is logical and fills with zeros, so -1 SHR 1 is 9223372036854775807 and not -1.
    case opShr: return shift >= 64 ? 0 : static_cast<int64_t>(a >> shift);
    case opDiv:
        if (right == 0) throw EDivByZero();
        // The smallest int64_t divided by -1 does not fit and would be undefined as a signed
        // division, so it is done as a wrapping negation. Other quotients are cut toward zero: -7
        // DIV 2 is -3.
        if (right == -1) return static_cast<int64_t>(uint64_t{0} - a);
        return left / right;
    default: // opMod
        if (right == 0) throw EDivByZero();
        // The remainder is 0 for every dividend, and the signed operation would be undefined for
        // the smallest int64_t. Otherwise the remainder takes the sign of the dividend: -7 MOD 2
        // is -1.
        if (right == -1) return 0;
        return left % right;
    }
}

bool TBinaryOp::AsBoolean()
{
    if (!Reads(vkBoolean)) return TExpression::AsBoolean();
    switch (op_) {
    // When the left side decides the result, messages and exceptions of the right side do not
    // occur either.
    case opAnd: return left_->AsBoolean() && right_->AsBoolean();
    case opOr: return left_->AsBoolean() || right_->AsBoolean();
    default: {
        // XOR needs both sides; the local makes sure the left one is read first.
        const bool left = left_->AsBoolean();
        return left != right_->AsBoolean();
    }
    }
}

TRelationalOp::TRelationalOp(ContextPtr context, TOperator op, ValuePtr left, ValuePtr right)
    : TOperandPair(std::move(context), op, std::move(left), std::move(right))
{
    if (IsRelationalOperator(op_)) return;
    Report(FormatMessage("%s is not relational operator", {OperatorName(op_)}));
    MarkFaulty();
}

template <typename T>
bool TRelationalOp::Holds(const T& left, const T& right) const
{
    // The default case stands for opGTE, as the constructor marks other operators faulty and
    // AsBoolean stops on the mark.
    switch (op_) {
    case opEq: return left == right;
    case opNEq: return left != right;
    case opLT: return left < right;
    case opGT: return left > right;
    case opLTE: return left <= right;
    default: return left >= right;
    }
}

bool TRelationalOp::AsBoolean()
{
    // The fault was reported when the node was built, so this reads as false without a message.
    if (IsFaulty()) return false;
    switch (commonKind_) {
    case vkString: {
        // std::string orders by unsigned byte code.
        const std::string left = left_->AsString();
        // A number compared with a string is compared as text: 10 < "9" holds because "1" sorts
        // before "9".
        return Holds(left, right_->AsString());
    }
    case vkFloat: {
        // An Integer compared with a Float is widened first, so very large integers can lose their
        // last digits before the comparison.
        const double left = left_->AsFloat();
        return Holds(left, right_->AsFloat());
    }
    case vkInteger: {
        const int64_t left = left_->AsInteger();
        return Holds(left, right_->AsInteger());
    }
    case vkBoolean: return CompareBooleans();
    default: return false;
    }
}

bool TRelationalOp::CompareBooleans()
{
    // Order comparisons are refused only when both sides are Boolean; TRUE < 2 has the common kind
    // Integer and compares 1 with 2. The node is not marked faulty, so the message appears again
    // at each reading.
    if (op_ != opEq && op_ != opNEq) {
        Report(FormatMessage("cannot apply %s to boolean operands", {OperatorName(op_)}));
        return false;
    }
    const bool left = left_->AsBoolean();
    return Holds(left, right_->AsBoolean());
}

// ---- Functions

bool TFunction::ParametersReadableAs(size_t count, TValueKind kind) const
{
    // This looks at kinds and not at values, so checking parameters does not compute the
    // arguments.
    if (parameters_.size() != count) return false;
    return std::all_of(parameters_.begin(), parameters_.end(),
                       [kind](const ValuePtr& parameter) { return parameter->CanConvertTo(kind); });
}

TTypeCast::TTypeCast(ContextPtr context, TValueKind target, TParameterList parameters)
    : TFunction(std::move(context), std::move(parameters)), target_(target)
{
    if (target_ == vkEnumerated) {
        Report("Cannot cast to enumerated");
        MarkFaulty();
        return;
    }
    // The count is checked before Parameter(0) is touched, as Parameter does no bounds check.
    if (ParameterCount() != 1) {
        Report("Invalid parameters to typecast");
        MarkFaulty();
        return;
    }
    const TValueKind source = Parameter(0).ValueKind();
    const bool sourceIsObject = source == vkObject;
    // An object may be cast to Object or String only; other sources may be cast to anything but
    // Object.
    const bool allowed = sourceIsObject ? (target_ == vkObject || target_ == vkString) : target_ != vkObject;
    if (allowed) return;
    Report(FormatMessage("Type %s is incompatible with type %s", {KindName(source), KindName(target_)}));
    MarkFaulty();
}

std::string TTypeCast::AsString()
{
    // A cast to another kind is computed in that kind first: 2.7 cast to Integer and read as text
    // goes through the base reader and AsInteger, giving "2".
    if (!Reads(vkString)) return TExpression::AsString();
    return Parameter(0).AsString();
}

double TTypeCast::AsFloat()
{
    if (!Reads(vkFloat)) return TExpression::AsFloat();
    IValue& source = Parameter(0);
    // The base readers refuse to read a String as a Float, so text is parsed here. Text that is
    // not a number shows a message and gives 0.
    if (source.ValueKind() != vkString) return source.AsFloat();
    const std::string text = source.AsString();
    if (const auto value = TryStrToFloat(text)) return *value;
    Report(FormatMessage("Cannot convert %s to float", {text}));
    return 0;
}

int64_t TTypeCast::AsInteger()
{
    if (!Reads(vkInteger)) return TExpression::AsInteger();
    IValue& source = Parameter(0);
    switch (source.ValueKind()) {
    // The fraction is dropped: 2.7 gives 2 and -2.7 gives -2. A value outside 64 bits raises
    // EInvalidOp, while unreadable text below only shows a message and gives 0.
    case vkFloat: return TruncToInt64(source.AsFloat());
    case vkString: {
        const std::string text = source.AsString();
        if (const auto value = TryStrToInt64(text)) return *value;
        Report(FormatMessage("Cannot convert %s to integer", {text}));
        return 0;
    }
    default: return source.AsInteger();
    }
}

bool TTypeCast::AsBoolean()
{
    if (!Reads(vkBoolean)) return TExpression::AsBoolean();
    IValue& source = Parameter(0);
    switch (source.ValueKind()) {
    // Floats within 1e-30 of zero count as false, so a tiny rounding residue does not read as
    // true.
    case vkFloat: return std::fabs(source.AsFloat()) > 1e-30;
    case vkInteger: return source.AsInteger() != 0;
    case vkString: {
        // Upper-casing makes the words match in any letter case; the message then shows the
        // upper-cased text.
        const std::string text = UpperCase(source.AsString());
        if (text == "TRUE") return true;
        if (text != "FALSE") Report(FormatMessage("Cannot convert %s to Boolean", {text}));
        return false;
    }
    default: return source.AsBoolean();
    }
}

IValue* TTypeCast::AsObject()
{
    if (!Reads(vkObject)) return TExpression::AsObject();
    return Parameter(0).AsObject();
}

bool TMathExpression::CheckParameters()
{
    switch (function_) {
    // Pi ignores its parameters, so any number of them is accepted. The other functions take what
    // reads as Float, which includes Integer and Boolean but not String.
    case TMathFunction::Pi: return true;
    case TMathFunction::Power: return ParametersReadableAs(2, vkFloat);
    default: return ParametersReadableAs(1, vkFloat);
    }
}

TValueKind TMathExpression::ValueKind()
{
    // The remaining functions are Float even for whole arguments, so the absolute value of an
    // Integer cannot be read as an Integer without a cast or one of these two.
    const bool integral = function_ == TMathFunction::Trunc || function_ == TMathFunction::Round;
    return integral ? vkInteger : vkFloat;
}

double TMathExpression::AsFloat()
{
    if (!Reads(vkFloat)) return TExpression::AsFloat();
    // Must come before Parameter(0) is read, because Pi may have no parameters at all.
    if (function_ == TMathFunction::Pi) return std::numbers::pi;
    const double x = Parameter(0).AsFloat();
    switch (function_) {
    case TMathFunction::Abs: return std::fabs(x);
    case TMathFunction::ArcTan: return std::atan(x);
    case TMathFunction::Cos: return std::cos(x);
    case TMathFunction::Sin: return std::sin(x);
    case TMathFunction::Exp: return ToDouble(std::exp(static_cast<long double>(x)));
    case TMathFunction::Ln: return NaturalLog(x);
    case TMathFunction::Sqrt: return SquareRoot(x);
    // The sign is kept: -2.75 gives -0.75.
    case TMathFunction::Frac: return x - std::trunc(x);
    case TMathFunction::Int: return std::trunc(x);
    case TMathFunction::Sqr: return x * x;
    default: { // Power
        const double y = Parameter(1).AsFloat();
        return Power(x, y);
    }
    }
}

int64_t TMathExpression::AsInteger()
{
    if (!Reads(vkInteger)) return TExpression::AsInteger();
    const double x = Parameter(0).AsFloat();
    // Only Trunc and Round have Integer kind and get this far. For 2.5 both give 2; for 3.5 Round
    // gives 4 and Trunc gives 3.
    return TruncToInt64(function_ == TMathFunction::Round ? RoundHalfEven(x) : x);
}

bool TStringExpression::CheckParameters()
{
    switch (function_) {
    case TStringFunction::Copy:
        // Position and count must be of Integer kind exactly; a Boolean is refused although it
        // could be converted.
        return ParameterCount() == 3 && Parameter(0).CanConvertTo(vkString) &&
               Parameter(1).ValueKind() == vkInteger && Parameter(2).ValueKind() == vkInteger;
    case TStringFunction::Pos: return ParametersReadableAs(2, vkString);
    default: return ParametersReadableAs(1, vkString);
    }
}

TValueKind TStringExpression::ValueKind()
{
    const bool integral = function_ == TStringFunction::Pos || function_ == TStringFunction::Length;
    return integral ? vkInteger : vkString;
}

std::string TStringExpression::AsString()
{
    if (!Reads(vkString)) return TExpression::AsString();
    switch (function_) {
    case TStringFunction::Upper: return UpperCase(Parameter(0).AsString());
    case TStringFunction::Lower: return LowerCase(Parameter(0).AsString());
    default: return Copy();
    }
}

// `count` characters from the 1-based `from`; the parts outside the text are left out.
std::string TStringExpression::Copy()
{
    const std::string text = Parameter(0).AsString();
    const int64_t from = Parameter(1).AsInteger();
    const int64_t count = Parameter(2).AsInteger();
    if (count <= 0) return {};
    const int64_t length = static_cast<int64_t>(text.size());
    // A start before the text uses up part of the count: for "hello" from 0 with count 3, first is
    // 1 and end is 3, which gives "he".
    const int64_t first = std::max<int64_t>(from, 1);
    // Adding a huge count to the start could overflow, so the end is capped. The subtraction in
    // the test cannot overflow because count is above 0 here.
    const int64_t end = from > std::numeric_limits<int64_t>::max() - count ? std::numeric_limits<int64_t>::max()
                                                                          : from + count;
    const int64_t last = std::min(end, length + 1);
    if (first >= last) return {};
    return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first));
}

int64_t TStringExpression::AsInteger()
{
    if (!Reads(vkInteger)) return TExpression::AsInteger();
    if (function_ == TStringFunction::Length) return static_cast<int64_t>(Parameter(0).AsString().size());
    const std::string sub = Parameter(0).AsString();
    const std::string text = Parameter(1).AsString();
    // find reports an empty text at offset 0, which would become position 1; this returns "not
    // found" instead. Found offsets become 1-based: "l" in "hello" is at offset 2 and gives 3.
    if (sub.empty()) return 0;
    const size_t position = text.find(sub);
    return position == std::string::npos ? 0 : static_cast<int64_t>(position) + 1;
}

TConditional::TConditional(ContextPtr context, TParameterList parameters)
    : TFunction(std::move(context), std::move(parameters))
{
    if (ParameterCount() != 3) {
        Report("IF must have 3 parameters");
        MarkFaulty();
        // Returning here keeps the checks below from reading parameters that do not exist.
        return;
    }
    // These two checks show a message but do not mark the node faulty, so its value can still be
    // read.
    if (Parameter(0).ValueKind() != vkBoolean) Report("First parameter to If must be Boolean");
    if (Parameter(1).ValueKind() != Parameter(2).ValueKind()) Report("IF options must be the same type");
}

// A node with too few parameters is still asked for its kind, by IsFaulty among others, so the
// count guards the access.
TValueKind TConditional::ValueKind() { return ParameterCount() >= 2 ? Parameter(1).ValueKind() : vkString; }

// These readers pass the request to the chosen branch without testing the kind first, so that
// branch applies its own conversions. The condition is evaluated again at each reading, together
// with its messages.
std::string TConditional::AsString() { return IsFaulty() ? std::string() : ChosenBranch().AsString(); }
double TConditional::AsFloat() { return IsFaulty() ? 0 : ChosenBranch().AsFloat(); }
int64_t TConditional::AsInteger() { return IsFaulty() ? 0 : ChosenBranch().AsInteger(); }
bool TConditional::AsBoolean() { return IsFaulty() ? false : ChosenBranch().AsBoolean(); }
IValue* TConditional::AsObject() { return IsFaulty() ? nullptr : ChosenBranch().AsObject(); }
