// Tests of the expression evaluator: values, kinds, functions, messages, raised failures and depth limits.
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/expression_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Boxes spells this number out in its text, so the two have to change together.
constexpr int32_t kLine = 7;

// Keeps the messages instead of showing them. A parsed value still reports to its host when it is
// read, so a host has to outlive the values parsed with it.
class RecordingHost final : public ExpressionHost {
public:
    explicit RecordingHost(char separator = '.') : separator_(separator) {}
    void ShowExpressionMessage(const std::string& text) override { messages.push_back(text); }
    char DecimalSeparator() const override { return separator_; }

    std::vector<std::string> messages;

private:
    char separator_;
};

// The boxes as shown for line kLine.
std::vector<std::string> Boxes(std::initializer_list<std::string_view> messages)
{
    std::vector<std::string> boxes;
    // Building the string from the view keeps embedded zero bytes, which one of the expected
    // messages contains.
    for (const auto message : messages) boxes.push_back("Line: 7 " + std::string(message));
    return boxes;
}

// Selects the accessor that reads the root of the tree. The same value can give a result through
// one and a message through another.
enum class Reader { String, Float, Integer, Boolean };

struct Outcome {
    // A failed parse and a value that reads as empty text are different results, and the message
    // tests rely on telling them apart.
    std::optional<std::string> value; // no value when parsing failed
    std::vector<std::string> boxes;
};

std::string Read(IValue& value, Reader reader)
{
    switch (reader) {
    // std::to_string writes six decimals, hence expected texts such as 3.500000. The host's
    // decimal separator plays no part here.
    case Reader::Float: return std::to_string(value.AsFloat());
    case Reader::Integer: return std::to_string(value.AsInteger());
    case Reader::Boolean: return value.AsBoolean() ? "true" : "false";
    default: return value.AsString();
    }
}

// Parses with a fresh host and reads the root once through the chosen accessor. Exceptions raised
// by the read are not caught, so expressions that raise are tested without this helper.
Outcome Evaluate(std::string_view expression, Reader reader = Reader::String, char separator = '.',
                 const IdentifierResolver& resolver = {})
{
    RecordingHost host(separator);
    Outcome outcome;
    if (ValuePtr value = ParseScriptExpression(expression, kLine, host, resolver)) outcome.value = Read(*value, reader);
    // Copied after the read, because messages can come from parsing as well as from reading.
    outcome.boxes = host.messages;
    return outcome;
}

// The views own no text. Strings built within the list passed to ExpectValues live until that call
// ends, which is long enough.
struct ValueCase {
    std::string_view expression;
    std::string_view text;
};

// Also demands that no message was shown, so a right value reached through a fallback still fails.
void ExpectValues(std::initializer_list<ValueCase> cases, char separator = '.')
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        const Outcome outcome = Evaluate(c.expression, Reader::String, separator);
        EXPECT_EQ(outcome.value, std::string(c.text));
        EXPECT_EQ(outcome.boxes, std::vector<std::string>());
    }
}

TEST(ExpressionValueTest, ArithmeticAndPrecedence)
{
    // Powers group from the left: 2^3^2 is 8^2, or 64. NOT binds before +, so NOT 1 + 1 is -2 + 1.
    // OR ranks with minus, giving (3 - 2) OR 4 = 5, while AND binds tighter than =, so 2 = 2 AND 3
    // compares 2 with 2. Control characters such as \x01 count as blanks.
    ExpectValues({
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"10-4-3", "3"},
        {"100/10/5", "2"},
        {"2^3^2", "64"},
        {"2*3^2", "18"},
        {"-2*3", "-6"},
        {"- -3", "3"},
        {"+5", "5"},
        {"0 - 2^2", "-4"},
        {"2^-1", "0.5"},
        {"NOT 1 + 1", "-1"},
        {"3 - 2 OR 4", "5"},
        {"1 + 2 * 3 = 7", "TRUE"},
        {"2 = 2 AND 3", "TRUE"},
        {" \t2\n+\r3\x01 ", "5"},
    });
}

// Integers are 64 bits wide and wrap around on overflow without a message.
TEST(ExpressionValueTest, IntegerOperators)
{
    // DIV cuts toward zero and MOD takes the sign of its left operand. A shift uses the low byte
    // of its count: 256 acts as 0 and 257 as 1, while -1 acts as 255, and counts from 64 to 255
    // shift everything out. SHR fills with zeros, so -1 SHR 60 leaves 15. The square of 3037000500
    // is 9223372037000250000, which wraps by 2^64 to the negative result shown.
    ExpectValues({
        {"7 DIV 2", "3"},
        {"-7 DIV 2", "-3"},
        {"7 MOD 3", "1"},
        {"-7 MOD 3", "-1"},
        {"7/2", "3.5"},
        {"6/3", "2"},
        {"2^10", "1024"},
        {"12 AND 10", "8"},
        {"12 OR 3", "15"},
        {"12 XOR 10", "6"},
        {"NOT 0", "-1"},
        {"NOT 5", "-6"},
        {"1 SHL 3", "8"},
        {"1 SHL 63", "-9223372036854775808"},
        {"1 SHL 64", "0"},
        {"1 SHL 256", "1"},
        {"1 SHL 257", "2"},
        {"1 SHL -1", "0"},
        {"-1 SHR 60", "15"},
        {"-1 SHR 64", "0"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775807 + 1", "-9223372036854775808"},
        {"-9223372036854775807 - 2", "9223372036854775807"},
        {"3037000500 * 3037000500", "-9223372036709301616"},
        {"-(-9223372036854775807 - 1)", "-9223372036854775808"},
        {"(-9223372036854775807 - 1) DIV -1", "-9223372036854775808"},
        {"(-9223372036854775807 - 1) MOD -1", "0"},
    });
}

TEST(ExpressionValueTest, WordOperatorsAndTheirAbbreviations)
{
    // Two letters are enough for these operators, in any letter case. SH alone means SHL, as 1 SH
    // 4 gives 16, so a right shift needs its full word.
    ExpectValues({
        {"7 DI 2", "3"},
        {"7 MO 4", "3"},
        {"12 AN 10", "8"},
        {"1 SH 4", "16"},
        {"12 XO 10", "6"},
        {"NO 0", "-1"},
        {"12 or 3", "15"},
        {"64 shr 2", "16"},
        {"TRUE aNd FALSE", "FALSE"},
    });
}

TEST(ExpressionValueTest, LiteralsAndKinds)
{
    // Hexadecimal numbers hold 32 bits and are read as signed, so $FFFFFFFF is -1, and leading
    // zeros do not count. A boolean beside a number acts as 1 or 0, yet two booleans stay boolean
    // under AND, OR and XOR. With text on either side + joins. The sv suffix keeps the zero byte,
    // at which a plain literal would end.
    ExpectValues({
        {"1 + 2.5", "3.5"},
        {"1.5E-3", "0.0015"},
        {"1e3", "1000"},
        {"2.5e-1", "0.25"},
        {"1.5e20", "1.5E20"},
        {"1.", "1"},
        {"1e-400", "0"},
        {"$FF", "255"},
        {"$ff", "255"},
        {"$7FFFFFFF", "2147483647"},
        {"$FFFFFFFF", "-1"},
        {"$80000000", "-2147483648"},
        {"$00000000FF", "255"},
        {"TRUE", "TRUE"},
        {"false", "FALSE"},
        {"1 + TRUE", "2"},
        {"TRUE + 1", "2"},
        {"2.5 + TRUE", "3.5"},
        {"3 AND TRUE", "1"},
        {"TRUE AND FALSE", "FALSE"},
        {"TRUE OR FALSE", "TRUE"},
        {"TRUE XOR TRUE", "FALSE"},
        {"NOT TRUE", "FALSE"},
        {"\"ab\" + 1", "ab1"},
        {"1 + \"ab\"", "1ab"},
        {"\"ab\" + 2.5", "ab2.5"},
        {"\"x\" + TRUE", "xTRUE"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"", ""},
        {"\"a\0b\""sv, "a\0b"sv},
    });
}

TEST(ExpressionValueTest, Comparisons)
{
    // Text is compared byte by byte as unsigned values, so \x80 stands above a and letter case
    // matters. A number beside text is compared as text, which makes 10 less than "9". Comparisons
    // group from the left: 1 = 1 = TRUE is (1 = 1) = TRUE.
    ExpectValues({
        {"\"abc\" < \"abd\"", "TRUE"},
        {"\"a\" = \"A\"", "FALSE"},
        {"\"b\" > \"a\"", "TRUE"},
        {"\"ab\" <= \"ab\"", "TRUE"},
        {"\"ab\" >= \"abc\"", "FALSE"},
        {"\"ab\" <> \"ab\"", "FALSE"},
        {"\"\x80\" > \"a\"", "TRUE"},
        {"\"10\" < \"9\"", "TRUE"},
        {"10 < \"9\"", "TRUE"},
        {"1 = 1.0", "TRUE"},
        {"2 > 1", "TRUE"},
        {"1 <> 1", "FALSE"},
        {"3 <= 2", "FALSE"},
        {"3 >= 3", "TRUE"},
        {"1 < 2.5", "TRUE"},
        {"-9223372036854775807 < 9223372036854775807", "TRUE"},
        {"TRUE = TRUE", "TRUE"},
        {"TRUE <> FALSE", "TRUE"},
        {"TRUE = 1", "TRUE"},
        {"1 = 1 = TRUE", "TRUE"},
    });
}

TEST(ExpressionValueTest, MathematicalFunctions)
{
    // ROUND takes halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Floats are written
    // with 15 significant digits and without trailing zeros, so the root of 2, rounded to
    // 1.41421356237310, shows one digit fewer. PI accepts parameters and ignores them.
    ExpectValues({
        {"TRUNC(2.7)", "2"},
        {"TRUNC(-2.7)", "-2"},
        {"ROUND(2.5)", "2"},
        {"ROUND(3.5)", "4"},
        {"ROUND(-2.5)", "-2"},
        {"ROUND(2.6)", "3"},
        {"ROUND(-2.6)", "-3"},
        {"ROUND(7)", "7"},
        {"ABS(-3)", "3"},
        {"ABS(-2.5)", "2.5"},
        {"ARCTAN(1) * 4", "3.14159265358979"},
        {"COS(0)", "1"},
        {"SIN(0)", "0"},
        {"EXP(0)", "1"},
        {"EXP(1)", "2.71828182845905"},
        {"LN(1)", "0"},
        {"SQRT(16)", "4"},
        {"SQRT(2)", "1.4142135623731"},
        {"FRAC(2.75)", "0.75"},
        {"FRAC(-2.75)", "-0.75"},
        {"INT(2.75)", "2"},
        {"INT(-2.75)", "-2"},
        {"SQR(3)", "9"},
        {"SQR(1.5)", "2.25"},
        {"PI", "3.14159265358979"},
        {"PI()", "3.14159265358979"},
        {"PI(1, \"x\")", "3.14159265358979"},
        {"POWER(2, 10)", "1024"},
        {"POWER(2, 0.5)", "1.4142135623731"},
        {"round(TRUE)", "1"},
    });
}

// Plain double arithmetic gives 7 and FALSE here.
TEST(ExpressionValueTest, PowersUseExtendedPrecision)
{
    // TRUNC cuts toward zero, so a power that falls just short of 8 would show as 7. The
    // comparisons with 100 likewise fail on the smallest deviation.
    ExpectValues({
        {"TRUNC(2^3)", "8"},
        {"TRUNC(POWER(2, 3))", "8"},
        {"10^2 = 100", "TRUE"},
        {"POWER(10, 2) = 100", "TRUE"},
    });
}

TEST(ExpressionValueTest, StringFunctions)
{
    // COPY counts from 1, and positions before the text use up part of the count: from 0 with 3 it
    // covers 0, 1 and 2 and returns ab. The cases at the 64-bit limits would break if start and
    // count were added without regard to overflow. UPPER leaves bytes outside ASCII alone. POS
    // gives 0 for an empty search text, and LENGTH measures the text form, so TRUE has 4.
    ExpectValues({
        {"UPPER(\"abc\")", "ABC"},
        {"LOWER(\"AbC\")", "abc"},
        {"UPPER(\"\xe4x\")", "\xe4X"},
        {"UPPER(12)", "12"},
        {"COPY(\"abcdef\", 2, 3)", "bcd"},
        {"COPY(\"abcdef\", 5, 10)", "ef"},
        {"COPY(\"abcdef\", 0, 3)", "ab"},
        {"COPY(\"abcdef\", -1, 3)", "a"},
        {"COPY(\"abcdef\", 7, 1)", ""},
        {"COPY(\"abcdef\", 2, 0)", ""},
        {"COPY(\"abcdef\", 2, -1)", ""},
        {"COPY(\"abcdef\", 1, 9223372036854775807)", "abcdef"},
        {"COPY(\"abcdef\", 9223372036854775807, 9223372036854775807)", ""},
        {"COPY(\"abcdef\", -9223372036854775807 - 1, 9223372036854775807)", ""},
        {"COPY(\"a\0bc\", 2, 2)"sv, "\0b"sv},
        {"POS(\"c\", \"abc\")", "3"},
        {"POS(\"x\", \"abc\")", "0"},
        {"POS(\"\", \"abc\")", "0"},
        {"POS(\"bc\", \"abcbc\")", "2"},
        {"LENGTH(123)", "3"},
        {"LENGTH(\"\")", "0"},
        {"LENGTH(1.5)", "3"},
        {"LENGTH(TRUE)", "4"},
        {"LENGTH(\"a\0b\")"sv, "3"},
    });
}

TEST(ExpressionValueTest, ConditionalAndCasts)
{
    // IF reads just the option it chose, so a division by zero in the other one has no effect.
    // INTEGER cuts toward zero, and BOOLEAN treats a float very close to zero as FALSE: 1e-31 is
    // FALSE and 0.5 is TRUE. FLOAT accepts a leading blank in its text.
    ExpectValues({
        {"IF(TRUE, \"a\", \"b\")", "a"},
        {"IF(FALSE, \"a\", \"b\")", "b"},
        {"IF(1 > 2, 10, 20)", "20"},
        {"IF(TRUE, 1, 2) + 1", "2"},
        {"IF(TRUE, 1.5, 2.5) * 2", "3"},
        {"IF(TRUE, 1, 1 DIV 0)", "1"},
        {"IF(FALSE, 1/0, 2.5)", "2.5"},
        {"STRING(12) + 3", "123"},
        {"string(1.5)", "1.5"},
        {"FLOAT(\"2.5\") * 2", "5"},
        {"FLOAT(\" -2.5e1\")", "-25"},
        {"FLOAT(3) / 2", "1.5"},
        {"FLOAT(TRUE)", "1"},
        {"INTEGER(\"42\") + 1", "43"},
        {"INTEGER(\"$10\")", "16"},
        {"INTEGER(2.9)", "2"},
        {"INTEGER(-2.9)", "-2"},
        {"INTEGER(TRUE)", "1"},
        {"BOOLEAN(\"true\")", "TRUE"},
        {"BOOLEAN(\"FaLsE\")", "FALSE"},
        {"BOOLEAN(0.5)", "TRUE"},
        {"BOOLEAN(1e-31)", "FALSE"},
        {"BOOLEAN(0)", "FALSE"},
        {"BOOLEAN(-3)", "TRUE"},
        {"BOOLEAN(TRUE)", "TRUE"},
    });
}

TEST(ExpressionValueTest, FloatTextUsesTheHostDecimalSeparator)
{
    // The separator applies when a float becomes text. Numbers in the expression, and the text
    // given to FLOAT, keep the point whatever the host says.
    ExpectValues(
        {
            {"7/2", "3,5"},
            {"\"x\" + 1.5", "x1,5"},
            {"FLOAT(\"1.5\")", "1,5"},
            {"1.5e-7", "1,5E-7"},
        },
        ',');
}

// An empty optional means that parsing left no value, while an empty text is a value that was
// read. The boxes are compared in the order shown.
struct MessageCase {
    std::string_view expression;
    std::optional<std::string_view> value;
    std::vector<std::string> boxes;
};

void ExpectMessages(const std::vector<MessageCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        const Outcome outcome = Evaluate(c.expression);
        if (c.value)
            EXPECT_EQ(outcome.value, std::string(*c.value));
        else
            EXPECT_EQ(outcome.value, std::nullopt);
        EXPECT_EQ(outcome.boxes, c.boxes);
    }
}

TEST(ExpressionMessageTest, FaultsOfFactorsLeaveNoValue)
{
    // Faults are reported from the inside out, and an enclosing parenthesis adds its own box:
    // ((#)) shows the syntax error and then two invalid sub-expressions. A missing closing
    // parenthesis gives a single box. Names appear in capitals, and the short form AN is reported
    // as AND. NOTE is an unknown name, not NOT followed by a letter.
    ExpectMessages({
        {"1 2", std::nullopt, Boxes({"2 not appropriate"})},
        {"1 )", std::nullopt, Boxes({") not appropriate"})},
        {"1 \"x\"", std::nullopt, Boxes({"\" not appropriate"})},
        {"1\0"sv, std::nullopt, Boxes({"\0 not appropriate"sv})},
        {"FOO(1)", std::nullopt, Boxes({"Unknown Identifier FOO"})},
        {"foo", std::nullopt, Boxes({"Unknown Identifier FOO"})},
        {"NOTE", std::nullopt, Boxes({"Unknown Identifier NOTE"})},
        {"", std::nullopt, Boxes({"Unexpected end of factor"})},
        {"1 +", std::nullopt, Boxes({"Unexpected end of factor"})},
        {"1 + , 2", std::nullopt, Boxes({"Unexpected end of factor"})},
        {"()", std::nullopt, Boxes({"Unexpected end of factor", "invalid sub-expression"})},
        {"(1+)", std::nullopt, Boxes({"Unexpected end of factor", "invalid sub-expression"})},
        {"((#))", std::nullopt, Boxes({"Syntax error", "invalid sub-expression", "invalid sub-expression"})},
        {"(1", std::nullopt, Boxes({" ) expected"})},
        {"(1 2)", std::nullopt, Boxes({" ) expected"})},
        {"#", std::nullopt, Boxes({"Syntax error"})},
        {"1 + .5", std::nullopt, Boxes({"Syntax error"})},
        {"\xe4", std::nullopt, Boxes({"Syntax error"})},
        {"* 2", std::nullopt, Boxes({"* not allowed here"})},
        {"1 + DIV 2", std::nullopt, Boxes({"DIV not allowed here"})},
        {"= 1", std::nullopt, Boxes({"= not allowed here"})},
        {"AN(1)", std::nullopt, Boxes({"AND not allowed here"})},
        {"LENGTH(\"a\"", std::nullopt, Boxes({"Incorrectly formed parameters"})},
        {"LENGTH(\"a\" 1)", std::nullopt, Boxes({"Incorrectly formed parameters"})},
        {"LENGTH(1,)", std::nullopt, Boxes({"Unexpected end of factor"})},
        {"LENGTH(1, 2)", std::nullopt, Boxes({"Invalid parameters to LENGTH"})},
        {"LENGTH", std::nullopt, Boxes({"Invalid parameters to LENGTH"})},
        {"TRUNC(\"x\")", std::nullopt, Boxes({"Invalid parameters to TRUNC"})},
        {"SQRT()", std::nullopt, Boxes({"Invalid parameters to SQRT"})},
        {"POWER(2)", std::nullopt, Boxes({"Invalid parameters to POWER"})},
        {"COPY(\"abc\", 1.0, 2)", std::nullopt, Boxes({"Invalid parameters to COPY"})},
        {"COPY(\"abc\", 1, TRUE)", std::nullopt, Boxes({"Invalid parameters to COPY"})},
        {"POS(\"a\")", std::nullopt, Boxes({"Invalid parameters to POS"})},
        {"1 + (2 * )", std::nullopt, Boxes({"Unexpected end of factor", "invalid sub-expression"})},
    });
}

TEST(ExpressionMessageTest, ScannerFaultsGoOnWithAFallback)
{
    // A bad number counts as 0 and parsing goes on behind it, so 1.2.3 + 4 gives 4. In 1E+5 the
    // number ends at the bare E and becomes 0, and +5 is then added to it. A string without its
    // closing quote runs to the end of the expression. Hexadecimal numbers beyond 32 bits count as
    // bad.
    ExpectMessages({
        {"1.2.3", "0", Boxes({"Bad numeric format"})},
        {"1e", "0", Boxes({"Bad numeric format"})},
        {"1e-", "0", Boxes({"Bad numeric format"})},
        {"1e5e3", "0", Boxes({"Bad numeric format"})},
        {"1e5.5", "0", Boxes({"Bad numeric format"})},
        {"1.2.3 + 4", "4", Boxes({"Bad numeric format"})},
        {"1E+5", "5", Boxes({"Bad numeric format"})},
        {"12345678901234567890123456789", "0", Boxes({"Bad numeric format"})},
        {"1.234567890123456789012345678", "0", Boxes({"Bad numeric format"})},
        {"$", "0", Boxes({"Invalid char in hex number"})},
        {"$G1", "0", Boxes({"Invalid char in hex number"})},
        {"$100000000", "0", Boxes({"Invalid char in hex number"})},
        {"\"abc", "abc", Boxes({"Unterminated string"})},
        {"\"a\"\"", "a\"", Boxes({"Unterminated string"})},
        {"1 + \"2", "12", Boxes({"Unterminated string"})},
    });
}

TEST(ExpressionMessageTest, RaisedParseFailuresShowOneBoxAndLeaveNoValue)
{
    // These numbers are well formed but do not fit their type. A number of 28 digits gets past the
    // scanner and then fails the conversion to 64 bits, whereas one of 29 characters is already
    // refused as bad format. Boxes shown before the failure stay, as the last case has it.
    ExpectMessages({
        {"9223372036854775808", std::nullopt, Boxes({"Error Parsing Expression"})},
        {"1234567890123456789012345678", std::nullopt, Boxes({"Error Parsing Expression"})},
        {"1e400", std::nullopt, Boxes({"Error Parsing Expression"})},
        {"1 + 2 * 99999999999999999999", std::nullopt, Boxes({"Error Parsing Expression"})},
        {"1.2.3 + 99999999999999999999", std::nullopt, Boxes({"Bad numeric format", "Error Parsing Expression"})},
    });
}

TEST(ExpressionMessageTest, KindFaultsShowOnceAndReadAsFallbacks)
{
    // The node that finds the fault shows its box once and then reads as a fallback: empty text, 0
    // or FALSE, depending on what is asked of it. That is why (1.5 MOD 2) * 3 gives 0 without a
    // second box. Ordering two booleans is a fault as well, but it reads as FALSE even in text
    // form.
    ExpectMessages({
        {"\"ab\" - 1", "", Boxes({"Operator - incompatible with String"})},
        {"TRUE + FALSE", "", Boxes({"Operator + incompatible with Boolean"})},
        {"-\"a\"", "", Boxes({"Operator - incompatible with String"})},
        {"NOT 1.5", "", Boxes({"Operator NOT incompatible with Float"})},
        {"-TRUE", "", Boxes({"Operator - incompatible with Boolean"})},
        {"1.5 DIV 2", "", Boxes({"Operator DIV incompatible with Float"})},
        {"1.5 AND 2", "", Boxes({"Operator AND incompatible with Float"})},
        {"(\"a\" - 1) + 1", "1", Boxes({"Operator - incompatible with String"})},
        {"(1.5 MOD 2) * 3", "0", Boxes({"Operator MOD incompatible with Float"})},
        {"(TRUE - TRUE) = FALSE", "TRUE", Boxes({"Operator - incompatible with Boolean"})},
        {"TRUE < FALSE", "FALSE", Boxes({"cannot apply < to boolean operands"})},
        {"TRUE >= FALSE", "FALSE", Boxes({"cannot apply >= to boolean operands"})},
        {"2 > 1 <= (1 = 1)", "FALSE", Boxes({"cannot apply <= to boolean operands"})},
    });
}

TEST(ExpressionMessageTest, FunctionAndCastFaultsKeepTheNode)
{
    // Unlike LENGTH(1, 2), which leaves no value, these keep a value after the message. IF(1, 2,
    // 3) shows one box for the kind of its condition and another when reading it; the condition
    // then counts as FALSE and option 3 is taken. IF(FALSE, 1, 2.5) DIV 2 passes as an integer
    // operation, but the chosen 2.5 does not read as one, so 0 DIV 2 remains.
    ExpectMessages({
        {"IF(TRUE, \"a\", 1)", "a", Boxes({"IF options must be the same type"})},
        {"IF(FALSE, \"a\", 1)", "1", Boxes({"IF options must be the same type"})},
        {"IF(1, 2, 3)", "3", Boxes({"First parameter to If must be Boolean", "Cannot read Integer as boolean"})},
        {"IF(TRUE, 1)", "", Boxes({"IF must have 3 parameters"})},
        {"IF", "", Boxes({"IF must have 3 parameters"})},
        {"IF(FALSE, 1, 2.5) DIV 2", "0", Boxes({"IF options must be the same type", "Cannot read Float as Integer"})},
        {"STRING()", "", Boxes({"Invalid parameters to typecast"})},
        {"STRING(1, 2)", "", Boxes({"Invalid parameters to typecast"})},
        {"OBJECT(1)", "", Boxes({"Type Integer is incompatible with type Object"})},
        {"ENUMERATED(1)", "", Boxes({"Cannot cast to enumerated"})},
        {"FLOAT(\"abc\")", "0", Boxes({"Cannot convert abc to float"})},
        {"FLOAT(\"1,5\")", "0", Boxes({"Cannot convert 1,5 to float"})},
        {"INTEGER(\"1.5\")", "0", Boxes({"Cannot convert 1.5 to integer"})},
        {"INTEGER(\"12 \")", "0", Boxes({"Cannot convert 12  to integer"})},
        {"BOOLEAN(\"yes\")", "FALSE", Boxes({"Cannot convert YES to Boolean"})},
    });
}

TEST(ExpressionMessageTest, DivisionByZeroOfFloatsAndShortCircuits)
{
    // Division with / by zero shows a box and gives 0, so 1/0 > 1 is FALSE and 1/0 < 1 is TRUE. An
    // operand on the right that cannot change the result is not read, which the empty box lists
    // prove. 0 * -1.0 is a negative zero and counts as zero too.
    ExpectMessages({
        {"1/0", "0", Boxes({"Cannot divide by zero"})},
        {"1.5/0.0", "0", Boxes({"Cannot divide by zero"})},
        {"1/(0 * -1.0)", "0", Boxes({"Cannot divide by zero"})},
        {"(2>1) AND (1/0 > 1)", "FALSE", Boxes({"Cannot divide by zero"})},
        {"(1>2) AND (1/0 > 1)", "FALSE", {}},
        {"(1<2) OR (1/0 > 1)", "TRUE", {}},
        {"(1>2) OR (1/0 < 1)", "TRUE", Boxes({"Cannot divide by zero"})},
        {"(1>2) XOR (1/0 < 1)", "TRUE", Boxes({"Cannot divide by zero"})},
        {"(1>2) AND (1 DIV 0 = 0)", "FALSE", {}},
    });
}

// Like MessageCase, but with the accessor named, for expressions that do parse.
struct ReaderCase {
    std::string_view expression;
    Reader reader;
    std::string_view value;
    std::vector<std::string> boxes;
};

TEST(ExpressionMessageTest, ReadingTheRootAsAnotherKind)
{
    // Kinds widen in one direction: a boolean reads as a number and an integer as a float, but not
    // the other way round. A read against that direction shows a box and returns 0 or false. IF
    // with unlike options still reads as a float here, because the option chosen is one.
    const std::vector<ReaderCase> cases = {
        {"7/2", Reader::Float, "3.500000", {}},
        {"7", Reader::Float, "7.000000", {}},
        {"TRUE", Reader::Float, "1.000000", {}},
        {"1+1", Reader::Integer, "2", {}},
        {"2 > 1", Reader::Integer, "1", {}},
        {"2 > 1", Reader::Boolean, "true", {}},
        {"IF(FALSE, 1, 2.5)", Reader::Float, "2.500000", Boxes({"IF options must be the same type"})},
        {"\"a\"", Reader::Float, "0.000000", Boxes({"Cannot read String as Float"})},
        {"1.5", Reader::Integer, "0", Boxes({"Cannot read Float as Integer"})},
        {"\"1\"", Reader::Integer, "0", Boxes({"Cannot read String as Integer"})},
        {"1", Reader::Boolean, "false", Boxes({"Cannot read Integer as boolean"})},
        {"\"TRUE\"", Reader::Boolean, "false", Boxes({"Cannot read String as boolean"})},
        {"1.5 AND 1", Reader::Boolean, "false", Boxes({"Operator AND incompatible with Float"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        const Outcome outcome = Evaluate(c.expression, c.reader);
        EXPECT_EQ(outcome.value, std::string(c.value));
        EXPECT_EQ(outcome.boxes, c.boxes);
    }
}

TEST(ExpressionMessageTest, MessagesNameTheLineOfTheParse)
{
    RecordingHost host;
    ValuePtr value = ParseScriptExpression("1/0", -12, host);
    ASSERT_TRUE(value);
    // Parsing does not compute anything yet. The division is carried out by the read below, and
    // the message still names the line given to the parser, a negative one included.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(value->AsString(), "0");
    EXPECT_EQ(host.messages, std::vector<std::string>{"Line: -12 Cannot divide by zero"});
}

enum class Raised { DivByZero, InvalidOp, Expression };

struct RaisedCase {
    std::string_view expression;
    Raised raised;
};

TEST(ExpressionRaisedTest, ReadingRaisesToTheCaller)
{
    // These parse without complaint and raise when read, with no box. The sign binds before the
    // power, so -2^2 is (-2)^2, and a base that is negative or zero is refused, even for 0^2. 1e19
    // lies beyond the 64-bit integers, whose limit is about 9.2e18. In TRUE AND (1 MOD 0 = 0) the
    // left side does not decide, so the right one is read and raises.
    const RaisedCase cases[] = {
        {"1 DIV 0", Raised::DivByZero},
        {"1 MOD 0", Raised::DivByZero},
        {"1 DIV (1 - 1)", Raised::DivByZero},
        {"IF(TRUE, 1 DIV 0, 2)", Raised::DivByZero},
        {"TRUE AND (1 MOD 0 = 0)", Raised::DivByZero},
        {"-2^2", Raised::InvalidOp},
        {"(-2)^2", Raised::InvalidOp},
        {"0^2", Raised::InvalidOp},
        {"POWER(-8, 1/3)", Raised::InvalidOp},
        {"LN(0)", Raised::InvalidOp},
        {"LN(-1)", Raised::InvalidOp},
        {"SQRT(-1)", Raised::InvalidOp},
        {"TRUNC(1e19)", Raised::InvalidOp},
        {"ROUND(-1e19)", Raised::InvalidOp},
        {"INTEGER(1e300)", Raised::InvalidOp},
        {"TRUNC(SQRT(4) * 1e308 * 10)", Raised::InvalidOp},
        {"+\"a\"", Raised::Expression},
        {"\"x\" + +\"a\"", Raised::Expression},
        {"UPPER(+\"a\")", Raised::Expression},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        RecordingHost host;
        ValuePtr value = ParseScriptExpression(c.expression, kLine, host);
        // Shows that the failure belongs to the read: the parse itself has succeeded by this
        // point.
        ASSERT_TRUE(value);
        switch (c.raised) {
        case Raised::DivByZero: EXPECT_THROW(value->AsString(), EDivByZero); break;
        case Raised::InvalidOp: EXPECT_THROW(value->AsString(), EInvalidOp); break;
        case Raised::Expression: EXPECT_THROW(value->AsString(), EExpression); break;
        }
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(ExpressionRaisedTest, RaisedFailuresCarryTheirTexts)
{
    RecordingHost host;
    // Returns the text of the raised failure. If nothing is raised, the words at the end differ
    // from the expected texts and make the comparison fail.
    const auto messageOf = [&host](std::string_view expression) -> std::string {
        ValuePtr value = ParseScriptExpression(expression, kLine, host);
        try {
            // The expressions below end in a comparison so that their root is boolean; otherwise
            // this read would show a kind message of its own.
            value->AsBoolean();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "nothing raised";
    };
    EXPECT_EQ(messageOf("1 DIV 0 = 1"), "Division by zero");
    EXPECT_EQ(messageOf("SQRT(-1) = 1"), "Invalid floating point operation");
    EXPECT_EQ(messageOf("+\"a\" = \"a\""), "Cannot read String as String");
}

std::string Repeated(std::string_view part, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

TEST(ExpressionDepthTest, TooDeepExpressionsShowOneBoxAndLeaveNoValue)
{
    // A chain such as 1+1+1 nests to the left, so 99999 additions make a tree as deep as so many
    // parentheses. Recursion over such a depth could exhaust the stack, hence the limit. The
    // second case lacks its closing parentheses as well, yet only the depth failure is reported.
    const std::string cases[] = {
        Repeated("(", 10000) + "1" + Repeated(")", 10000),
        Repeated("(", 10000),
        Repeated("-", 10000) + "1",
        Repeated("NOT ", 10000) + "0",
        "1" + Repeated("+1", 99999),
        "1" + Repeated("^1", 99999),
        "1" + Repeated(" = 1", 99999),
        Repeated("LENGTH(", 10000) + "1" + Repeated(")", 10000),
    };
    for (const auto& expression : cases) {
        // Shortened because the expressions run to tens of thousands of characters.
        SCOPED_TRACE(expression.substr(0, 20));
        const Outcome outcome = Evaluate(expression);
        EXPECT_EQ(outcome.value, std::nullopt);
        EXPECT_EQ(outcome.boxes, Boxes({"Error Parsing Expression"}));
    }
}

TEST(ExpressionDepthTest, ModeratelyDeepExpressionsWork)
{
    // Nesting of 400 levels must stay within the limit. The chain of 399 additions starts from 1
    // and so gives 400.
    ExpectValues({
        {Repeated("(", 300) + "1" + Repeated(")", 300), "1"},
        {Repeated("-", 400) + "1", "1"},
        {"1" + Repeated("+1", 399), "400"},
        {Repeated("(1+", 200) + "0" + Repeated(")", 200), "200"},
    });
}

TEST(ExpressionDepthTest, WideExpressionsAreNotLimited)
{
    const std::string longText(100000, 'x');
    // Depth is limited, not length: one long string is a single literal, and 20001 parameters
    // stand side by side under one function.
    ExpectValues({
        {"LENGTH(\"" + longText + "\")", "100000"},
        {"PI(" + Repeated("1, ", 20000) + "1)", "3.14159265358979"},
    });
}

// readableAs lists the kinds a value converts to; the test expects a refusal for the kinds left
// out of it.
struct KindCase {
    std::string_view expression;
    TValueKind kind;
    std::string_view typeInfo;
    std::vector<TValueKind> readableAs;
};

TEST(ExpressionKindTest, KindsTypeInfoAndConversions)
{
    using enum TValueKind;
    // Division and power give floats even for two integers. The kind of a mixed operation follows
    // the wider operand: text before float, float before integer, integer before boolean. Text is
    // the one kind that the other results in this table all convert to, and vkEnumerated accepts
    // booleans alone.
    const std::vector<KindCase> cases = {
        {"\"a\"", vkString, "string", {vkString}},
        {"1.5", vkFloat, "Double", {vkString, vkFloat}},
        {"1 / 2", vkFloat, "Double", {vkString, vkFloat}},
        {"2 ^ 2", vkFloat, "Double", {vkString, vkFloat}},
        {"1", vkInteger, "Int64", {vkString, vkFloat, vkInteger}},
        {"TRUNC(1.5)", vkInteger, "Int64", {vkString, vkFloat, vkInteger}},
        {"POS(\"a\", \"b\")", vkInteger, "Int64", {vkString, vkFloat, vkInteger}},
        {"1 < 2", vkBoolean, "Boolean", {vkString, vkFloat, vkInteger, vkEnumerated, vkBoolean}},
        {"\"a\" + 1.5", vkString, "string", {vkString}},
        {"1 + 1.5", vkFloat, "Double", {vkString, vkFloat}},
        {"1 + TRUE", vkInteger, "Int64", {vkString, vkFloat, vkInteger}},
        {"IF(TRUE, 1.5, 2.5)", vkFloat, "Double", {vkString, vkFloat}},
    };
    const TValueKind allKinds[] = {vkObject, vkString, vkFloat, vkInteger, vkEnumerated, vkBoolean};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        RecordingHost host;
        ValuePtr value = ParseScriptExpression(c.expression, kLine, host);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->ValueKind(), c.kind);
        EXPECT_EQ(value->ValueTypeInfo(), c.typeInfo);
        EXPECT_EQ(value->ValueTypeName(), c.typeInfo);
        // Runs over the full list of kinds rather than the expected ones, so a conversion that is
        // allowed by mistake fails too.
        for (const TValueKind kind : allKinds) {
            const bool expected = std::find(c.readableAs.begin(), c.readableAs.end(), kind) != c.readableAs.end();
            EXPECT_EQ(value->CanConvertTo(kind), expected) << ValueKindName(kind);
        }
        EXPECT_EQ(value->AsObject(), nullptr);
        // This is the sole message, which also shows that asking for kinds, type names and
        // conversions reports nothing.
        EXPECT_EQ(host.messages, Boxes({"Cannot read " + std::string(ValueKindName(c.kind)) + " as object"}));
    }
}

TEST(ExpressionKindTest, KindNames)
{
    using enum TValueKind;
    // These names become part of messages, as in "Cannot read Float as Integer", so a change here
    // changes the texts that scripts show.
    EXPECT_STREQ(ValueKindName(vkObject), "Object");
    EXPECT_STREQ(ValueKindName(vkString), "String");
    EXPECT_STREQ(ValueKindName(vkFloat), "Float");
    EXPECT_STREQ(ValueKindName(vkInteger), "Integer");
    EXPECT_STREQ(ValueKindName(vkEnumerated), "Enumerated");
    EXPECT_STREQ(ValueKindName(vkBoolean), "Boolean");
}

// An object value that only the identifier hook can bring into a tree.
class TestObject final : public IValue {
public:
    bool CheckParameters() override { return true; }
    bool CanConvertTo(TValueKind kind) override { return kind == TValueKind::vkObject; }
    std::string ValueTypeInfo() override { return "TestObject"; }
    std::string AsString() override { return "object text"; }
    double AsFloat() override { return 0; }
    int64_t AsInteger() override { return 0; }
    bool AsBoolean() override { return false; }
    // Returns the value itself. The pointer owns nothing and is valid as long as the tree that
    // holds the object.
    IValue* AsObject() override { return this; }
    TValueKind ValueKind() override { return TValueKind::vkObject; }
    std::string ValueTypeName() override { return "TestObject"; }
};

class ExpressionResolverTest : public ::testing::Test {
protected:
    // Stands in for the caller's names. It receives the name in capitals and records it; a null
    // result makes the parser report an unknown identifier. A new object is handed over for each
    // request, so OBJ used twice is two objects.
    IdentifierResolver resolver = [this](const std::string& upperName) -> ValuePtr {
        requested.push_back(upperName);
        if (upperName != "OBJ") return nullptr;
        return std::make_unique<TestObject>();
    };
    std::vector<std::string> requested;
};

TEST_F(ExpressionResolverTest, ObjectsFromTheHookFollowTheKindRules)
{
    // Both = and <> between two objects give FALSE, without a message. An object beside another
    // kind fails on the types, whereas two objects fail on the operator. A name from the hook
    // takes no parameters, so OBJ(1) is unknown although OBJ is not.
    const std::vector<MessageCase> cases = {
        {"STRING(obj)", "object text", {}},
        {"OBJ = OBJ", "FALSE", {}},
        {"OBJ <> OBJ", "FALSE", {}},
        {"OBJ + 1", "", Boxes({"Type Object is incompatible with type Integer"})},
        {"1 < OBJ", "", Boxes({"Type Integer is incompatible with type Object"})},
        {"OBJ + OBJ", "", Boxes({"Operator + incompatible with Object"})},
        {"FLOAT(OBJ)", "", Boxes({"Type Object is incompatible with type Float"})},
        {"LENGTH(OBJ)", std::nullopt, Boxes({"Invalid parameters to LENGTH"})},
        {"OBJ(1)", std::nullopt, Boxes({"Unknown Identifier OBJ"})},
        {"NOPE", std::nullopt, Boxes({"Unknown Identifier NOPE"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        const Outcome outcome = Evaluate(c.expression, Reader::String, '.', resolver);
        if (c.value)
            EXPECT_EQ(outcome.value, std::string(*c.value));
        else
            EXPECT_EQ(outcome.value, std::nullopt);
        EXPECT_EQ(outcome.boxes, c.boxes);
    }
}

TEST_F(ExpressionResolverTest, ObjectCastGivesTheObject)
{
    RecordingHost host;
    ValuePtr value = ParseScriptExpression("OBJECT(OBJ)", kLine, host, resolver);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->ValueKind(), TValueKind::vkObject);
    EXPECT_NE(value->AsObject(), nullptr);
    EXPECT_EQ(value->ValueTypeInfo(), "");
    // Reading the cast as text raises, while asking for its type information above shows a box and
    // returns an empty string. The box list below therefore holds one entry.
    EXPECT_THROW(value->AsString(), EExpression);
    EXPECT_EQ(host.messages, Boxes({"Cannot provide TypeInfo for Object"}));
}

TEST_F(ExpressionResolverTest, HookIsAskedOnlyForUnknownNames)
{
    RecordingHost host;
    // The result is ignored, because X is unknown and the parse fails. PI, LENGTH and TRUE are
    // resolved before the hook is asked, so they are missing from the recorded names.
    ParseScriptExpression("PI + LENGTH(\"a\") + TRUE + OBJ + X", kLine, host, resolver);
    EXPECT_EQ(requested, (std::vector<std::string>{"OBJ", "X"}));
}

// Builds a node by hand from a context, with an operator that its class does not accept, and names
// the box it must show.
struct GuardCase {
    std::function<ValuePtr(ContextPtr)> build;
    std::string box;
};

TEST(ExpressionNodeTest, ConsistencyGuardsReportMisusedOperators)
{
    // A node takes ownership of its operands, so each one needs a literal of its own.
    const auto integer = [](ContextPtr context) { return std::make_unique<TIntegerLiteral>(context, 1); };
    const GuardCase cases[] = {
        {[&](ContextPtr c) { return std::make_unique<TUnaryOp>(c, TOperator::opMult, integer(c)); },
         "Line: 7 * is not simple unary operator"},
        {[&](ContextPtr c) { return std::make_unique<TBinaryOp>(c, TOperator::opEq, integer(c), integer(c)); },
         "Line: 7 = is not a simple binary operator"},
        {[&](ContextPtr c) { return std::make_unique<TBinaryOp>(c, TOperator::opNot, integer(c), integer(c)); },
         "Line: 7 NOT is not a simple binary operator"},
        {[&](ContextPtr c) { return std::make_unique<TRelationalOp>(c, TOperator::opPlus, integer(c), integer(c)); },
         "Line: 7 + is not relational operator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        RecordingHost host;
        // The context carries the host and the line into the node and is shared by the node and
        // its operands.
        ValuePtr value = c.build(std::make_shared<const ExpressionContext>(host, kLine));
        EXPECT_EQ(value->AsString(), "");
        // The second read asks for another kind and must give its fallback, while the list below
        // still holds a single box.
        EXPECT_EQ(value->AsInteger(), 0);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.box});
    }
}

} // namespace
