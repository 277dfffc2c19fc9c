// Tests of the number-text helpers: general float text, decimal and whole-number reading.
#include "interpreter/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The expected text also labels the row in a failure trace.
struct FloatTextCase {
    double value;
    const char* text;
};

TEST(FloatToStrTest, GeneralFormatWithPointSeparator)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The rows pin rounding to 15 significant digits and the two switches to exponent form.
    // 999999999999999 still prints in full, but 999999999999999.9 rounds up to 1E15 and so changes
    // form. At the small end 0.00001 is still fixed and 0.000009 becomes 9E-6. Negative zero loses
    // its sign.
    const FloatTextCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {3.5, "3.5"},
        {0.1, "0.1"},
        {0.0015, "0.0015"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {1234567.125, "1234567.125"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {-1.25e100, "-1.25E100"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {0.0000099999999999999999, "0.00001"},
        {0.000009, "9E-6"},
        {1.5e-7, "1.5E-7"},
        {1e-10, "1E-10"},
        {-2.5e-300, "-2.5E-300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::nan(""), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST(FloatToStrTest, UsesTheGivenDecimalSeparator)
{
    // The separator is also used inside the mantissa of an exponent form, and a whole number such
    // as 42 gets none.
    const FloatTextCase cases[] = {
        {3.5, "3,5"},
        {-0.0015, "-0,0015"},
        {1.5e-7, "1,5E-7"},
        {-1.25e100, "-1,25E100"},
        {42.0, "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value, ','), c.text);
    }
}

struct FloatReadCase {
    const char* text;
    std::optional<double> value;
};

TEST(TryStrToFloatTest, ReadsDecimalNumbersWithPointOnly)
{
    // Leading blanks and tabs are accepted but trailing ones are not: "  \t7.25" reads, "7 " does
    // not. Too large a number is refused, while too small a one reads as zero, so 1e400 gives no
    // value and 1e-400 gives 0.
    const FloatReadCase cases[] = {
        {"0", 0.0},
        {"42", 42.0},
        {"0042", 42.0},
        {"999999999999999", 999999999999999.0},
        {"-123456789012345", -123456789012345.0},
        {"1234567890123456789", 1234567890123456789.0},
        {"3.5", 3.5},
        {"-3.5", -3.5},
        {"+3.5", 3.5},
        {"  \t7.25", 7.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"1.5e-3", 0.0015},
        {"-2E2", -200.0},
        {"1e-400", 0.0},
        {"1e308", 1e308},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"1e-99999999999999999999", 0.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"3,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"7 ", std::nullopt},
        {"7x", std::nullopt},
        {"--7", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"INF", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals tells "no number" from 0.0, but -0.0 equals 0.0 here, so the sign of
        // zero needs the separate tests below.
        EXPECT_EQ(TryStrToFloat(c.text), c.value);
    }
}

TEST(TryStrToFloatTest, NegativeZeroKeepsItsSign)
{
    for (const char* text : {"-0", "-0.0", "-000"}) {
        SCOPED_TRACE(text);
        const auto value = TryStrToFloat(text);
        // Leaves the test before an empty optional would be dereferenced.
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, 0.0);
        // The equality above holds for both zeros; only the sign bit tells them apart.
        EXPECT_TRUE(std::signbit(*value));
    }
}

TEST(TryStrToFloatTest, NegativeUnderflowKeepsItsSign)
{
    // The magnitude lies below the smallest double, about 4.9E-324, so it rounds to zero and only
    // the sign is left.
    const auto value = TryStrToFloat("-1e-400");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 0.0);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(TryStrToFloatTest, TextWithNulByteIsNoNumber)
{
    // The length is given because a view made from the bare literal would end at the NUL and hold
    // just "1", a valid number. The literal is split because "\02" would be read as one octal
    // escape.
    EXPECT_EQ(TryStrToFloat(std::string_view("1\0" "2", 3)), std::nullopt);
}

TEST(ReadLeadingFloatTest, ReadsTheNumberATextBeginsWith)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Reading takes the longest beginning that forms a number and ignores the rest: "2E-1.5" stops
    // at the second point and gives 2E-1 = 0.2, and "3e+" falls back to 3. A text without a number
    // gives 0, and overflow gives infinity instead of being refused.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},        {" 0.5s", 0.5},     {"-2", -2.0},      {"+.25x", 0.25},  {"3e2", 300.0},
        {"3e", 3.0},         {"3e+", 3.0},       {"2E-1.5", 0.2},   {"7,5", 7.0},     {"1.2.3", 1.2},
        {"abc", 0.0},        {"", 0.0},          {"-", 0.0},        {".", 0.0},       {"e5", 0.0},
        {"inf", 0.0},        {"nan", 0.0},       {"1e400", kInfinity}, {"-1e400x", -kInfinity},
        {"1e-400", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLeadingFloat(c.text), c.value);
    }
    // The NUL ends the number like any other foreign character, where TryStrToFloat refuses the
    // whole text.
    EXPECT_EQ(ReadLeadingFloat(std::string_view("4\0" "2", 3)), 4.0);
}

struct IntReadCase {
    const char* text;
    std::optional<int64_t> value;
};

TEST(TryStrToInt64Test, ReadsDecimalAndHexadecimal)
{
    // Decimal text must fit the signed range, but hexadecimal text is taken as a 64-bit pattern:
    // sixteen F digits give -1, and a seventeenth digit is refused. A minus sign may stand before
    // the hexadecimal prefix, so "-$10" is -16.
    const IntReadCase cases[] = {
        {"0", 0},
        {"123", 123},
        {"-123", -123},
        {"+123", 123},
        {"  42", 42},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$FF", 255},
        {"$ff", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"0xFF", 255},
        {"0XFF", 255},
        {"-$10", -16},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"$8000000000000000", std::numeric_limits<int64_t>::min()},
        {"$10000000000000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TryStrToInt64(c.text), c.value);
    }
}

struct IntOrZeroCase {
    const char* text;
    int32_t value;
};

TEST(StrToIntOrZeroTest, ReturnsLow32BitsOrZero)
{
    // The text is read as 64 bits and then cut to the low 32: 4294967297 is 2^32 + 1 and gives 1,
    // and 2147483648 wraps to the smallest int32_t. Unreadable text also gives 0, so a caller
    // cannot tell it from a real zero.
    const IntOrZeroCase cases[] = {
        {"15", 15},
        {" -15", -15},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"4294967296", 0},
        {"4294967297", 1},
        {"2147483648", -2147483647 - 1},
        {"0x100000005", 5},
        {"15 ", 0},
        {"abc", 0},
        {"", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToIntOrZero(c.text), c.value);
    }
}

TEST(IntToStrTest, DecimalText)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The smallest value has no positive counterpart in 64 bits, so its text cannot be made by
    // negating it first.
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

} // namespace

TEST(TryStrToFloatWithSeparator, ReadsTheUsersNotation)
{
    struct Case {
        const char* text;
        char separator;
        std::optional<double> expected;
    };
    // Blanks on both sides are allowed here, unlike in TryStrToFloat. A point is refused when the
    // separator is a comma, and a comma when it is a point, so neither is taken for a thousands
    // mark.
    const Case cases[] = {
        {" 1.5 ", '.', 1.5}, {"1,5", ',', 1.5}, {" -2,25\t", ',', -2.25}, {"1.5", ',', std::nullopt},
        {"1,5", '.', std::nullopt}, {"abc", ',', std::nullopt}, {"", '.', std::nullopt}, {"3", ',', 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' with '" << c.separator << "'");
        EXPECT_EQ(TryStrToFloatWithSeparator(c.text, c.separator), c.expected);
    }
}
