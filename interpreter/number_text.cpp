// Numbers as text: the general float format, locale-independent decimal reading, whole-number reading.
#include "interpreter/number_text.h"

#include "interpreter/script_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Converts doubles and 64-bit whole numbers to text and reads such text back, independently of the
// locale. On the way out, whole values below 1e15 take a short integer path, and other finite
// values are rounded to decimal digits once and then laid out in fixed or scientific form. On the
// way in, one scanner decides which characters form a decimal number; the strict readers demand
// that it reach the end of the text, while the lenient one accepts what it found. Nothing is kept
// between calls, and failure is reported as an empty optional, zero or an infinity, depending on
// the reader.
constexpr int kSignificantDigits = 15;
constexpr int kLowestFixedExponent = -5;                    // 0.00001
constexpr int kHighestFixedExponent = kSignificantDigits - 1; // 15 integer digits
constexpr size_t kExactDigits = 15;                          // whole numbers of this many digits are exact doubles
constexpr double kFirstWholeOf16Digits = 1e15;

// A finite, non-zero value rounded to the significant digits: digits without trailing zeros, the
// decimal exponent of the first digit and the sign.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Lets to_chars do the rounding and takes its scientific text apart: 1234.5 prints as
// 1.23450000000000e+03, which gives digits "12345" and exponent 3. Infinities and NaN must be
// filtered out before, since their text has no exponent to split at.
DecimalDigits RoundToSignificantDigits(double value)
{
    char buffer[64];
    // The precision counts digits after the point, so one less than the significant digits is
    // asked for; the digit before the point makes up the difference.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    DecimalDigits decimal;
    size_t pos = 0;
    if (text[pos] == '-') {
        decimal.negative = true;
        ++pos;
    }
    const size_t exponentMark = text.find('e', pos);
    for (size_t i = pos; i < exponentMark; ++i)
        if (text[i] != '.') decimal.digits += text[i];
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();

    std::string_view exponentText = text.substr(exponentMark + 1);
    // from_chars accepts a minus sign but no plus sign, and to_chars writes "e+03" for positive
    // exponents.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), decimal.exponent);
    return decimal;
}

// Puts the separator after the first digit and leaves it out when there is no second one: digits
// "15" with exponent 20 give "1.5E20", digits "1" with exponent -10 give "1E-10".
std::string ScientificText(const DecimalDigits& decimal, char decimalSeparator)
{
    std::string text = decimal.negative ? "-" : "";
    text += decimal.digits.front();
    if (decimal.digits.size() > 1) {
        text += decimalSeparator;
        text.append(decimal.digits, 1);
    }
    text += 'E';
    if (decimal.exponent < 0) text += '-';
    text += IntToStr(std::abs(decimal.exponent));
    return text;
}

// Places the separator by the exponent: digits "12345" with exponent 3 have four integer digits
// and give "1234.5".
std::string FixedText(const DecimalDigits& decimal, char decimalSeparator)
{
    std::string text = decimal.negative ? "-" : "";
    if (decimal.exponent < 0) {
        text += '0';
        text += decimalSeparator;
        // The exponent counts the first digit's place after the separator, so one zero fewer is
        // needed: -5 gives four zeros, as in 0.00001, and -1 gives none, as in 0.3.
        text.append(static_cast<size_t>(-decimal.exponent - 1), '0');
        text += decimal.digits;
        return text;
    }
    const size_t integerDigits = static_cast<size_t>(decimal.exponent) + 1;
    // Reached when rounding carries a fractional value up to a whole one: 99999999999999.99
    // becomes digit "1" with exponent 14, and 14 zeros restore its size without a trailing
    // separator.
    if (decimal.digits.size() <= integerDigits) {
        text += decimal.digits;
        text.append(integerDigits - decimal.digits.size(), '0');
        return text;
    }
    text.append(decimal.digits, 0, integerDigits);
    text += decimalSeparator;
    text.append(decimal.digits, integerDigits);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c)
{
    if (IsDigit(c)) return c - '0';
    const char upper = UpCaseChar(c);
    if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
    return -1;
}

size_t SkipBlanks(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsBlankChar(text[pos])) ++pos;
    return pos;
}

size_t SkipDigits(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// Decimal order of magnitude of a validated number text whose value does not fit a double:
// positive for an overflow, negative for an underflow.
int64_t MagnitudeOrder(std::string_view mantissa, std::string_view exponent)
{
    int64_t order = 0;
    const size_t point = mantissa.find('.');
    const std::string_view integerPart = mantissa.substr(0, point);
    const size_t firstSignificant = integerPart.find_first_not_of('0');
    if (firstSignificant != std::string_view::npos) {
        // Counts integer digits after leading zeros, so "0012.5" has order 2.
        order = static_cast<int64_t>(integerPart.size() - firstSignificant);
    } else if (point != std::string_view::npos) {
        const std::string_view fraction = mantissa.substr(point + 1);
        const size_t firstFraction = fraction.find_first_not_of('0');
        // With no integer part to go by, the zeros after the point count downwards: "0.001" has
        // order -2.
        order = -static_cast<int64_t>(firstFraction == std::string_view::npos ? fraction.size() : firstFraction);
    }
    if (exponent.empty()) return order;
    const bool negativeExponent = exponent.front() == '-';
    if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
    // Exponents this long are far beyond any double either way.
    if (exponent.size() > 9) return negativeExponent ? -1 : 1;
    int64_t exponentValue = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), exponentValue);
    // The written exponent shifts the mantissa's order: "1e400" gives 1 + 400 = 401, "1e-400"
    // gives 1 - 400 = -399. The caller looks only at the sign.
    return order + (negativeExponent ? -exponentValue : exponentValue);
}

// Accepts nothing but digits of the given base, so an empty text, a sign, a blank or a letter in a
// decimal number yields no value.
std::optional<uint64_t> ReadUnsigned(std::string_view digits, uint64_t base)
{
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || static_cast<uint64_t>(digit) >= base) return std::nullopt;
        // Tests before multiplying, because unsigned arithmetic would wrap silently. For base 10,
        // 1844674407370955161 may still take a final 5, which gives the largest 64-bit value, but
        // not a 6.
        if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / base)
            return std::nullopt;
        value = value * base + static_cast<uint64_t>(digit);
    }
    return value;
}

// The digits after a hexadecimal mark ("$", "x" or "0x"), or no value when the text has none.
std::optional<std::string_view> HexDigitsAfterMark(std::string_view text)
{
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X'))
        return text.substr(1);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return text.substr(2);
    return std::nullopt;
}

// The parts of a decimal number text: blanks, a sign, digits with at most one ".", an exponent.
struct DecimalSyntax {
    bool negative = false;
    // Both views point into the scanned text, and TryStrToFloat relies on that: it steps back from
    // the mantissa to reach the sign directly before it.
    std::string_view mantissa; // digits and "."
    std::string_view exponent; // after "e", with its sign
    size_t end = 0;            // where the number ends in the text
};

// The longest number at the start of the text; an "e" not followed by exponent digits is not part of it.
std::optional<DecimalSyntax> ScanDecimalPrefix(std::string_view text)
{
    DecimalSyntax syntax;
    size_t pos = SkipBlanks(text, 0);
    syntax.negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    const size_t mantissaStart = pos;
    pos = SkipDigits(text, pos);
    // Digits on both sides of the point count together, so "5." and ".5" are numbers while "." or
    // a lone sign is not.
    size_t digitCount = pos - mantissaStart;
    if (pos < text.size() && text[pos] == '.') {
        const size_t fractionStart = pos + 1;
        pos = SkipDigits(text, fractionStart);
        digitCount += pos - fractionStart;
    }
    if (digitCount == 0) return std::nullopt;
    syntax.mantissa = text.substr(mantissaStart, pos - mantissaStart);
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t digitsStart = pos + 1;
        if (digitsStart < text.size() && (text[digitsStart] == '-' || text[digitsStart] == '+')) ++digitsStart;
        const size_t exponentEnd = SkipDigits(text, digitsStart);
        // Without exponent digits the position stays before the "e": "12e+" ends after "12".
        if (exponentEnd > digitsStart) {
            syntax.exponent = text.substr(pos + 1, exponentEnd - pos - 1);
            pos = exponentEnd;
        }
    }
    syntax.end = pos;
    return syntax;
}

// Rejects anything left over after the number, trailing blanks included.
std::optional<DecimalSyntax> ReadDecimalSyntax(std::string_view text)
{
    auto syntax = ScanDecimalPrefix(text);
    if (!syntax || syntax->end != text.size()) return std::nullopt;
    return syntax;
}

} // namespace

std::string IntToStr(int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

// A whole number of at most 15 digits is its own rounding to 15 significant digits (0 and -0 give "0").
std::optional<std::string_view> WholeNumberText(double value, TWholeNumberText& digits)
{
    // The comparison is negated so that NaN, for which it is false, also leaves here; the cast to
    // an integer below is then in range.
    if (!(std::abs(value) < kFirstWholeOf16Digits) || value != std::trunc(value)) return std::nullopt;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int64_t>(value));
    return std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data()));
}

} // namespace

// The returned view points into one of the two caller's buffers, so it holds only while that
// buffer lives unchanged.
std::string_view FloatToText(double value, char decimalSeparator, TWholeNumberText& digits, std::string& other)
{
    if (const auto whole = WholeNumberText(value, digits)) return *whole;
    other = FloatToStr(value, decimalSeparator);
    return other;
}

std::string FloatToStr(double value, char decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    TWholeNumberText digits;
    if (const auto whole = WholeNumberText(value, digits)) return std::string(*whole);
    const DecimalDigits decimal = RoundToSignificantDigits(value);
    // The exponent is tested after rounding: 999999999999999.9 rounds up to exponent 15 and prints
    // as "1E15", just as 1e15 itself does.
    if (decimal.exponent < kLowestFixedExponent || decimal.exponent > kHighestFixedExponent)
        return ScientificText(decimal, decimalSeparator);
    return FixedText(decimal, decimalSeparator);
}

// Read to the same value as the general reader gives.
std::optional<double> ReadShortWholeNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > kExactDigits) return std::nullopt;
    int64_t value = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Converts before negating, so that "-0" gives negative zero; negating the integer would lose
    // the sign. Fifteen digits cannot overflow the integer.
    return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

std::optional<double> TryStrToFloat(std::string_view text)
{
    if (const auto whole = ReadShortWholeNumber(text)) return whole;
    const auto syntax = ReadDecimalSyntax(text);
    if (!syntax) return std::nullopt;
    // from_chars takes no "+" sign: start at the sign only when it is "-".
    const char* first = syntax->mantissa.data() - (syntax->negative ? 1 : 0);
    double value = 0;
    // The syntax check above is what keeps out "inf", "nan" and partly numeric texts, which
    // from_chars alone would take.
    const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc()) return value;
    if (result.ec != std::errc::result_out_of_range) return std::nullopt;
    // The range error does not tell overflow from underflow, so the order of magnitude decides:
    // "1e400" has no value, "-1e-400" becomes negative zero.
    if (MagnitudeOrder(syntax->mantissa, syntax->exponent) > 0) return std::nullopt;
    return syntax->negative ? -0.0 : 0.0;
}

double ReadLeadingFloat(std::string_view text)
{
    const auto syntax = ScanDecimalPrefix(text);
    if (!syntax) return 0.0;
    const std::string_view number = text.substr(0, syntax->end);
    if (const auto value = TryStrToFloat(number)) return *value;
    // TryStrToFloat refuses only an overflow here.
    return syntax->negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

std::optional<int64_t> TryStrToInt64(std::string_view text)
{
    size_t pos = SkipBlanks(text, 0);
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    const std::string_view number = text.substr(pos);

    if (const auto hexDigits = HexDigitsAfterMark(number)) {
        const auto value = ReadUnsigned(*hexDigits, 16);
        if (!value) return std::nullopt;
        // Hexadecimal digits are taken as a 64-bit pattern without a signed range check, so
        // "$FFFFFFFFFFFFFFFF" gives -1. Negating in unsigned arithmetic avoids signed overflow.
        return static_cast<int64_t>(negative ? uint64_t{0} - *value : *value);
    }
    const auto value = ReadUnsigned(number, 10);
    if (!value) return std::nullopt;
    constexpr uint64_t kLargestPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The negative range reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    if (*value > kLargestPositive + (negative ? 1 : 0)) return std::nullopt;
    return static_cast<int64_t>(negative ? uint64_t{0} - *value : *value);
}

int32_t StrToIntOrZero(std::string_view text)
{
    const auto value = TryStrToInt64(text);
    if (!value) return 0;
    // Keeps the low half instead of clamping: "4294967295" gives -1 and "4294967296" gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value) & 0xFFFFFFFFu));
}

std::optional<double> TryStrToFloatWithSeparator(std::string_view text, char decimalSeparator)
{
    const std::string_view trimmed = TrimView(text);
    if (decimalSeparator == '.') return TryStrToFloat(trimmed);
    // Must come before the replacement, after which a "." typed by the user could not be told from
    // a converted separator. With a comma as separator, "1,5" reads as 1.5 and "1.5" is refused;
    // "1,2,3" becomes "1.2.3" and fails in the reader.
    if (trimmed.find('.') != std::string_view::npos) return std::nullopt;
    std::string dotted(trimmed);
    std::replace(dotted.begin(), dotted.end(), decimalSeparator, '.');
    return TryStrToFloat(dotted);
}
