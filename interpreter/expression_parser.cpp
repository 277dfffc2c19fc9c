// Expression scanner and parser: builds a value tree from an expression text, level by level.
#include "interpreter/expression_parser.h"

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

using enum TValueKind;
using enum TOperator;

namespace {

// Deeper trees or nesting would risk the stack when parsing, reading or freeing them.
constexpr int kMaxTreeDepth = 500;
// Counts factors open at once rather than levels of the tree. Parentheses add no node, so
// ((((1)))) is a tree of depth 1 but five nested factors, and only this limit stops such a text
// from recursing without end.
constexpr int kMaxNesting = 500;
// Measures the whole number text, with its point and exponent: 28 characters are still read, 29
// are reported as a bad format.
constexpr size_t kMaxNumberLength = 28;

// A failure that ends the parse with "Error Parsing Expression".
class ParseFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// End also stands for an empty text. Other is a single character that begins no known token; the
// scanner passes it on without a message and ParseFactor or ParseWhole reports it.
enum class TokenKind { End, Integer, Float, String, Identifier, Operator, LeftParen, RightParen, Comma, Other };

// Only the fields that belong to kind carry meaning; the rest keep their defaults. Check kind
// before reading op in particular, because its default is a real operator, opNot.
struct Token {
    TokenKind kind = TokenKind::End;
    // Offset into the scanned text, kept so that a message can quote the character as it was
    // written, before upper-casing.
    size_t start = 0;
    std::string text; // upper-cased identifier, or the value of a string
    int64_t integer = 0;
    double real = 0;
    TOperator op = opNot;
};

// Order matters here, because WordOperator takes the first entry that begins with the scanned
// name: "SH" gives opShl since SHL stands before SHR.
constexpr std::array<std::pair<std::string_view, TOperator>, 8> kWordOperators = {{
    {"NOT", opNot}, {"DIV", opDiv}, {"MOD", opMod}, {"AND", opAnd},
    {"SHL", opShl}, {"SHR", opShr}, {"OR", opOr}, {"XOR", opXor},
}};

// Keys in this table and the two function tables must be upper case, as the scanner upper-cases
// each identifier and Lookup compares exactly.
constexpr std::array<std::pair<std::string_view, TValueKind>, 6> kCasts = {{
    {"OBJECT", vkObject}, {"STRING", vkString}, {"FLOAT", vkFloat},
    {"INTEGER", vkInteger}, {"ENUMERATED", vkEnumerated}, {"BOOLEAN", vkBoolean},
}};

constexpr std::array<std::pair<std::string_view, TMathFunction>, 14> kMathFunctions = {{
    {"TRUNC", TMathFunction::Trunc}, {"ROUND", TMathFunction::Round}, {"ABS", TMathFunction::Abs},
    {"ARCTAN", TMathFunction::ArcTan}, {"COS", TMathFunction::Cos}, {"SIN", TMathFunction::Sin},
    {"EXP", TMathFunction::Exp}, {"LN", TMathFunction::Ln}, {"SQRT", TMathFunction::Sqrt},
    {"FRAC", TMathFunction::Frac}, {"INT", TMathFunction::Int}, {"SQR", TMathFunction::Sqr},
    {"PI", TMathFunction::Pi}, {"POWER", TMathFunction::Power},
}};

constexpr std::array<std::pair<std::string_view, TStringFunction>, 5> kStringFunctions = {{
    {"UPPER", TStringFunction::Upper}, {"LOWER", TStringFunction::Lower}, {"COPY", TStringFunction::Copy},
    {"POS", TStringFunction::Pos}, {"LENGTH", TStringFunction::Length},
}};

// Needs the full name, unlike WordOperator, so "INT" finds the math function and never the cast
// "INTEGER". None means the name is not in this table, which lets BuildFunction go on to the next
// one.
template <typename T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name)
{
    for (const auto& [key, value] : table)
        if (key == name) return value;
    return std::nullopt;
}

// A two- or three-letter identifier that begins like one of the word operators.
std::optional<TOperator> WordOperator(std::string_view upperName)
{
    // Without the lower bound, a one-letter name such as "A" would be taken as the start of AND
    // and could not be used as an identifier.
    if (upperName.size() < 2 || upperName.size() > 3) return std::nullopt;
    // The first letters of all the word operators; a word added to kWordOperators with another
    // first letter must be added here too, or it is never found.
    if (std::string_view("ADMNOSX").find(upperName.front()) == std::string_view::npos) return std::nullopt;
    // The word is cut to the length of the name, so "MO" compares with "MO" of MOD, while "ORD"
    // differs from "OR" and remains an identifier.
    for (const auto& [word, op] : kWordOperators)
        if (word.substr(0, upperName.size()) == upperName) return op;
    return std::nullopt;
}

// Space and the control characters below it. NUL is left out, so a NUL inside the text becomes an
// Other token instead of being skipped.
bool IsSeparator(char c) { return c >= 1 && c <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentifierStart(char c) { return IsLetter(c) || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }

// The two-operand levels from the lowest binding; 0 for an operator of none.
constexpr int kComparisonLevel = 1;
// The tightest two-operand level. ParseLevel turns to single factors above it, so a new level must
// lie within 1 to this value and the cases of BinaryLevel must agree.
constexpr int kPowerLevel = 4;

// Decides which ParseLevel call consumes an operator. One that gives 0, such as opNot, is taken by
// none of them, so in "a NOT b" the parse stops after a and ParseWhole reports the rest.
int BinaryLevel(TOperator op)
{
    if (IsRelationalOperator(op)) return kComparisonLevel;
    switch (op) {
    case opPlus: case opMinus: case opOr: case opXor: return 2;
    case opMult: case opDivide: case opDiv: case opMod: case opAnd: case opShl: case opShr: return 3;
    case opExp: return kPowerLevel;
    default: return 0;
    }
}

class ExpressionScanner {
public:
    ExpressionScanner(std::string_view text, const ExpressionContext& context) : text_(text), context_(context) {}

    Token Next();
    char CharAt(size_t pos) const { return text_[pos]; }

private:
    Token ScanNumber(size_t start);
    Token ScanHex(size_t start);
    Token ScanString(size_t start);
    Token ScanIdentifier(size_t start);
    Token ScanSymbol(size_t start);
    // The token of text_[start, start + length); scanning goes on after it.
    Token Emit(TokenKind kind, size_t start, size_t length);
    Token EmitOperator(TOperator op, size_t start, size_t length);

    // A view, not a copy: the characters must stay alive and unchanged until the parse is over.
    std::string_view text_;
    // Start of the part not yet scanned. It moves past separators in Next and past each token in
    // Emit, so a Scan method that returned without Emit would yield the same token again.
    size_t pos_ = 0;
    const ExpressionContext& context_;
};

Token ExpressionScanner::Emit(TokenKind kind, size_t start, size_t length)
{
    pos_ = start + length;
    Token token;
    token.kind = kind;
    token.start = start;
    return token;
}

Token ExpressionScanner::EmitOperator(TOperator op, size_t start, size_t length)
{
    Token token = Emit(TokenKind::Operator, start, length);
    token.op = op;
    return token;
}

Token ExpressionScanner::Next()
{
    while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
    // End can be asked for repeatedly: the position stays at the end of the text and the same kind
    // comes back.
    if (pos_ >= text_.size()) return Emit(TokenKind::End, text_.size(), 0);
    const char c = text_[pos_];
    if (IsDigit(c)) return ScanNumber(pos_);
    if (c == '$') return ScanHex(pos_);
    if (c == '"') return ScanString(pos_);
    if (IsIdentifierStart(c)) return ScanIdentifier(pos_);
    return ScanSymbol(pos_);
}

// Digits, at most one ".", an optional exponent with an optional "-"; a malformed number reads as 0.
Token ExpressionScanner::ScanNumber(size_t start)
{
    // A sign is not part of a number here; "-5" arrives as the operator opMinus and then the
    // integer 5.
    size_t pos = start;
    bool point = false;
    bool exponent = false;
    bool malformed = false;
    while (pos < text_.size()) {
        const char c = text_[pos];
        if (IsDigit(c)) {
            ++pos;
        } else if (c == '.') {
            // A second point, or one after the exponent, does not end the scan. "1.2.3" is thus
            // consumed as one bad number with one message, instead of leaving ".3" behind to cause
            // another.
            malformed = malformed || point || exponent;
            point = true;
            ++pos;
        } else if (c == 'e' || c == 'E') {
            malformed = malformed || exponent;
            exponent = true;
            ++pos;
            if (pos < text_.size() && text_[pos] == '-') ++pos;
            // At least one digit must follow the "e" or "e-". In "1e+5" the "+" fails this test,
            // then ends the loop, so the bad number is "1e".
            malformed = malformed || pos >= text_.size() || !IsDigit(text_[pos]);
        } else {
            break;
        }
    }
    const std::string_view number = text_.substr(start, pos - start);
    const bool integral = !point && !exponent;
    // Emitted before the checks so that the scanner has already moved on when a malformed number
    // is returned with its value still 0.
    Token token = Emit(integral ? TokenKind::Integer : TokenKind::Float, start, number.size());
    if (malformed || number.size() > kMaxNumberLength) {
        context_.Report("Bad numeric format");
        return token;
    }
    if (integral) {
        // The text holds digits only at this point, so overflow is the one way to fail:
        // 9223372036854775807 is read, one more ends the parse.
        const auto result = std::from_chars(number.data(), number.data() + number.size(), token.integer);
        if (result.ec != std::errc()) throw ParseFailure("integer out of range");
        return token;
    }
    const auto value = TryStrToFloat(number);
    if (!value) throw ParseFailure("float out of range");
    token.real = *value;
    return token;
}

// "$" and hexadecimal digits: a 32-bit value, sign-extended.
Token ExpressionScanner::ScanHex(size_t start)
{
    // Takes letters beyond F as well, so that "$12G" is one faulty token rather than $12 followed
    // by an identifier G.
    size_t pos = start + 1;
    while (pos < text_.size() && IsIdentifierChar(text_[pos])) ++pos;
    Token token = Emit(TokenKind::Integer, start, pos - start);
    const auto value = TryStrToInt64(text_.substr(start, pos - start));
    if (!value || *value < 0 || *value > 0xFFFFFFFF) {
        context_.Report("Invalid char in hex number");
        return token;
    }
    // Goes through 32 bits to bring in the sign: $7FFFFFFF stays 2147483647, $80000000 becomes
    // -2147483648 and $FFFFFFFF becomes -1.
    token.integer = static_cast<int32_t>(static_cast<uint32_t>(*value));
    return token;
}

Token ExpressionScanner::ScanString(size_t start)
{
    std::string value;
    size_t pos = start + 1;
    for (;;) {
        if (pos >= text_.size()) {
            // The rest of the text becomes the string's value and the parse continues; the report
            // is the only sign of the missing quote.
            context_.Report("Unterminated string");
            break;
        }
        if (text_[pos] != '"') {
            value += text_[pos++];
            continue;
        }
        // A doubled quote stands for one quote inside the string, so "a""b" has the value a"b.
        // This must be tested before a quote is taken as the end.
        if (pos + 1 < text_.size() && text_[pos + 1] == '"') {
            value += '"';
            pos += 2;
            continue;
        }
        ++pos;
        break;
    }
    Token token = Emit(TokenKind::String, start, pos - start);
    token.text = std::move(value);
    return token;
}

Token ExpressionScanner::ScanIdentifier(size_t start)
{
    size_t pos = start + 1;
    while (pos < text_.size() && IsIdentifierChar(text_[pos])) ++pos;
    std::string name = UpperCase(text_.substr(start, pos - start));
    // Word operators are tried before any identifier, so a name that matches one never reaches the
    // function tables or the resolver.
    if (const auto op = WordOperator(name)) return EmitOperator(*op, start, pos - start);
    Token token = Emit(TokenKind::Identifier, start, pos - start);
    token.text = std::move(name);
    return token;
}

Token ExpressionScanner::ScanSymbol(size_t start)
{
    // NUL stands in at the end of the text; it matches neither "=" nor ">", so a final "<" is read
    // as opLT without reading past the end.
    const char next = start + 1 < text_.size() ? text_[start + 1] : '\0';
    switch (text_[start]) {
    case '^': return EmitOperator(opExp, start, 1);
    case '*': return EmitOperator(opMult, start, 1);
    case '/': return EmitOperator(opDivide, start, 1);
    case '+': return EmitOperator(opPlus, start, 1);
    case '-': return EmitOperator(opMinus, start, 1);
    case '=': return EmitOperator(opEq, start, 1);
    case '<':
        // The two-character forms come first; otherwise "<=" would be split into opLT and opEq.
        if (next == '>') return EmitOperator(opNEq, start, 2);
        if (next == '=') return EmitOperator(opLTE, start, 2);
        return EmitOperator(opLT, start, 1);
    case '>':
        if (next == '=') return EmitOperator(opGTE, start, 2);
        return EmitOperator(opGT, start, 1);
    case '(': return Emit(TokenKind::LeftParen, start, 1);
    case ')': return Emit(TokenKind::RightParen, start, 1);
    case ',': return Emit(TokenKind::Comma, start, 1);
    default: return Emit(TokenKind::Other, start, 1);
    }
}

// A parsed part of the tree and its depth; no value when its fault has been reported.
struct Operand {
    ValuePtr value;
    // Levels of nodes in value: 1 for a literal, 0 when there is no value.
    int depth = 0;
    explicit operator bool() const { return value != nullptr; }
};

class ExpressionParser {
public:
    ExpressionParser(std::string_view text, ContextPtr context, const IdentifierResolver& resolver)
        : scanner_(text, *context), context_(std::move(context)), resolver_(resolver)
    {
    }

    ValuePtr ParseWhole();

private:
    Operand ParseLevel(int level);
    Operand ParseFactor();
    Operand ParseLiteral();
    Operand ParseUnary();
    Operand ParseParenthesized();
    Operand ParseIdentifier();
    bool ParseArguments(TParameterList& parameters, int& depth);
    Operand BuildFunction(const std::string& name, TParameterList parameters, int depth, bool hasArguments);
    Operand Join(TOperator op, Operand left, Operand right);
    Operand Node(ValuePtr value, int childDepth) const;

    void Advance() { current_ = scanner_.Next(); }
    bool At(TokenKind kind) const { return current_.kind == kind; }
    void Report(std::string_view message) const { context_->Report(message); }

    // Declared before context_ on purpose: members are built in this order, so the scanner takes
    // its reference from the constructor's pointer before that pointer is moved into context_.
    ExpressionScanner scanner_;
    ContextPtr context_;
    const IdentifierResolver& resolver_;
    // One token of lookahead. The Parse methods below ParseWhole start with it on the first token
    // of their part and, on success, leave it on the first token after that part.
    Token current_;
    int nesting_ = 0;
};

// Counts the factors being parsed one inside another.
class NestingGuard {
public:
    explicit NestingGuard(int& nesting) : nesting_(nesting)
    {
        // Throws before counting, since the destructor does not run for a guard whose constructor
        // failed; the count therefore stays balanced.
        if (nesting_ >= kMaxNesting) throw ParseFailure("nesting too deep");
        ++nesting_;
    }
    ~NestingGuard() { --nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& nesting_;
};

ValuePtr ExpressionParser::ParseWhole()
{
    Advance();
    Operand root = ParseLevel(kComparisonLevel);
    if (!root) return nullptr;
    // A complete expression followed by something else is a fault: "1 2" parses 1, then reports "2
    // not appropriate". At End there would be no character to quote, which is why CharAt is
    // reached only here.
    if (!At(TokenKind::End)) {
        Report(FormatMessage("%s not appropriate", {std::string(1, scanner_.CharAt(current_.start))}));
        return nullptr;
    }
    return std::move(root.value);
}

// Every finished node passes through here to have its depth checked. Nesting alone would not do:
// 1+1+1 and so on nests no factors, yet each "+" adds a level, so 500 terms are accepted and 501
// throw.
Operand ExpressionParser::Node(ValuePtr value, int childDepth) const
{
    const int depth = childDepth + 1;
    if (depth > kMaxTreeDepth) throw ParseFailure("tree too deep");
    return Operand{std::move(value), depth};
}

// One two-operand level: operands of the next level joined left to right.
Operand ExpressionParser::ParseLevel(int level)
{
    // Recursion climbs from the loosest level to single factors, so tighter operators end up lower
    // in the tree: 1+2*3 becomes 1+(2*3).
    if (level > kPowerLevel) return ParseFactor();
    Operand left = ParseLevel(level + 1);
    while (left && At(TokenKind::Operator) && BinaryLevel(current_.op) == level) {
        const TOperator op = current_.op;
        Advance();
        // Parsing the right side one level higher leaves a following operator of this level to the
        // loop. Each level thus groups from the left, power included: 2^3^2 is (2^3)^2, and a<b<c
        // compares the result of a<b with c.
        Operand right = ParseLevel(level + 1);
        if (!right) return {};
        left = Join(op, std::move(left), std::move(right));
    }
    return left;
}

Operand ExpressionParser::Join(TOperator op, Operand left, Operand right)
{
    const int childDepth = std::max(left.depth, right.depth);
    if (IsRelationalOperator(op))
        return Node(std::make_unique<TRelationalOp>(context_, op, std::move(left.value), std::move(right.value)),
                    childDepth);
    return Node(std::make_unique<TBinaryOp>(context_, op, std::move(left.value), std::move(right.value)), childDepth);
}

Operand ExpressionParser::ParseFactor()
{
    // Parentheses, unary operators and arguments all come back through this method, so one guard
    // here bounds the whole recursion.
    const NestingGuard guard(nesting_);
    switch (current_.kind) {
    case TokenKind::End:
    case TokenKind::RightParen:
    // Reached when an operand is missing, as in an empty text, "1+", "()" or "F(1,)".
    case TokenKind::Comma: Report("Unexpected end of factor"); return {};
    case TokenKind::Integer:
    case TokenKind::Float:
    case TokenKind::String: return ParseLiteral();
    case TokenKind::LeftParen: return ParseParenthesized();
    case TokenKind::Identifier: return ParseIdentifier();
    case TokenKind::Operator:
        if (IsUnaryOperator(current_.op)) return ParseUnary();
        Report(FormatMessage("%s not allowed here", {OperatorName(current_.op)}));
        return {};
    case TokenKind::Other: Report("Syntax error"); return {};
    }
    // Each TokenKind returns from the switch, so only a value outside the enumeration gets here.
    Report(FormatMessage("Internal parser error. Code %d", {IntToStr(static_cast<int>(current_.kind))}));
    return {};
}

Operand ExpressionParser::ParseLiteral()
{
    // Taken out first, because Advance overwrites current_.
    Token token = std::move(current_);
    Advance();
    switch (token.kind) {
    case TokenKind::Integer: return Node(std::make_unique<TIntegerLiteral>(context_, token.integer), 0);
    case TokenKind::Float: return Node(std::make_unique<TFloatLiteral>(context_, token.real), 0);
    default: return Node(std::make_unique<TStringLiteral>(context_, std::move(token.text)), 0);
    }
}

Operand ExpressionParser::ParseUnary()
{
    const TOperator op = current_.op;
    Advance();
    // Takes a factor, not a level, so a unary operator binds tighter than any two-operand one:
    // -2^2 is (-2)^2. Repeated operators such as "- -1" nest through the same call.
    Operand operand = ParseFactor();
    if (!operand) return {};
    return Node(std::make_unique<TUnaryOp>(context_, op, std::move(operand.value)), operand.depth);
}

Operand ExpressionParser::ParseParenthesized()
{
    Advance();
    Operand inner = ParseLevel(kComparisonLevel);
    if (!inner) {
        // Comes in addition to the message of the inner fault, once for each enclosing pair of
        // parentheses.
        Report("invalid sub-expression");
        return {};
    }
    if (!At(TokenKind::RightParen)) {
        Report(" ) expected");
        return {};
    }
    Advance();
    // Handed back as it is: the grouping already shows in the shape of the tree, so no node is
    // made.
    return inner;
}

Operand ExpressionParser::ParseIdentifier()
{
    const std::string name = std::move(current_.text);
    Advance();
    if (name == "TRUE" || name == "FALSE")
        return Node(std::make_unique<TBooleanLiteral>(context_, name == "TRUE"), 0);
    TParameterList parameters;
    int depth = 0;
    // Kept apart from the parameter list, since "F" and "F()" both give an empty one but only the
    // first may go to the resolver.
    const bool hasArguments = At(TokenKind::LeftParen);
    if (hasArguments && !ParseArguments(parameters, depth)) return {};
    return BuildFunction(name, std::move(parameters), depth, hasArguments);
}

// "(" arguments separated by "," ")"; false once a fault has been reported.
bool ExpressionParser::ParseArguments(TParameterList& parameters, int& depth)
{
    Advance();
    if (At(TokenKind::RightParen)) {
        Advance();
        return true;
    }
    for (;;) {
        Operand argument = ParseLevel(kComparisonLevel);
        if (!argument) return false;
        // Only the deepest argument counts, as arguments are siblings under one node.
        depth = std::max(depth, argument.depth);
        parameters.push_back(std::move(argument.value));
        if (At(TokenKind::Comma)) {
            Advance();
            continue;
        }
        if (At(TokenKind::RightParen)) {
            Advance();
            return true;
        }
        Report("Incorrectly formed parameters");
        return false;
    }
}

Operand ExpressionParser::BuildFunction(const std::string& name, TParameterList parameters, int depth,
                                        bool hasArguments)
{
    ValuePtr node;
    // Built-in names win over the resolver, so an identifier it knows as, say, LENGTH cannot be
    // reached. The tables ignore whether parentheses were written; the parameter check below
    // judges an empty list.
    if (name == "IF") {
        node = std::make_unique<TConditional>(context_, std::move(parameters));
    } else if (const auto target = Lookup(kCasts, name)) {
        node = std::make_unique<TTypeCast>(context_, *target, std::move(parameters));
    } else if (const auto math = Lookup(kMathFunctions, name)) {
        node = std::make_unique<TMathExpression>(context_, *math, std::move(parameters));
    } else if (const auto text = Lookup(kStringFunctions, name)) {
        node = std::make_unique<TStringExpression>(context_, *text, std::move(parameters));
    } else if (resolver_ && !hasArguments) {
        // The name arrives in upper case however it was written. A null result falls through to
        // the unknown identifier message.
        node = resolver_(name);
    }
    if (!node) {
        Report(FormatMessage("Unknown Identifier %s", {name}));
        return {};
    }
    if (!node->CheckParameters()) {
        Report(FormatMessage("Invalid parameters to %s", {name}));
        return {};
    }
    return Node(std::move(node), depth);
}

} // namespace

ValuePtr ParseExpressionTree(std::string_view text, const ContextPtr& context, const IdentifierResolver& resolver)
{
    // The parser keeps references to the text and the resolver, which is sound because it lives
    // only for this call.
    ExpressionParser parser(text, context, resolver);
    return parser.ParseWhole();
}
