// Numbers as text: the general float format, locale-independent decimal reading, whole-number reading.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal text of a whole number ("-" for negatives, no grouping).
std::string IntToStr(int64_t value);

// The class library's general float text: at most 15 significant digits, trailing zeros dropped,
// `decimalSeparator` as the separator; fixed notation when the magnitude is at least 0.00001 and the
// integer part has at most 15 digits, otherwise scientific ("1.5E20", "1E-10").
std::string FloatToStr(double value, char decimalSeparator = '.');
// Room for the text of a whole number.
using TWholeNumberText = std::array<char, 24>;
// FloatToStr's text as a view: written into `digits` for a whole number of at most 15 digits (the
// commonest result of arithmetic, so no string is built), else into `other`.
std::string_view FloatToText(double value, char decimalSeparator, TWholeNumberText& digits, std::string& other);

// A decimal number with "." as separator whatever the locale: optional leading blanks, a sign,
// digits, one ".", an exponent; nothing after. No value for anything else (never a partial read).
std::optional<double> TryStrToFloat(std::string_view text);
// A "-" and at most 15 digits (as many as a double holds exactly), the commonest number text, read
// without the general reader; none for any other text.
std::optional<double> ReadShortWholeNumber(std::string_view text);

// The decimal number the text begins with ("." as separator, optional leading blanks, sign and
// exponent), whatever follows it; 0 when the text does not begin with one. A number beyond the range
// of a double reads as an infinity of its sign; "inf" and "nan" are no numbers.
double ReadLeadingFloat(std::string_view text);

// A decimal number in the user's notation: outer blanks allowed, `decimalSeparator` as the separator
// (a "." is no separator then, unless it is the separator).
std::optional<double> TryStrToFloatWithSeparator(std::string_view text, char decimalSeparator);

// A whole number: leading blanks and a sign allowed; decimal digits, or hexadecimal digits after
// "$", "x" or "0x" (letter case ignored); nothing after the digits; must fit 64 bits.
std::optional<int64_t> TryStrToInt64(std::string_view text);

// The text as a whole number (read as 64 bits, the low 32 bits returned); 0 when it is none.
int32_t StrToIntOrZero(std::string_view text);
