// Header texts beyond plain ASCII as mail programs write them: RFC 2047 encoded words, RFC 2231 parameter
// values, and the charsets they name read into the program's ANSI code page 1252.
#pragma once

#include <string>
#include <string_view>

namespace mail_message {

// The charset every text the program sends is written in.
inline constexpr const char* kSentCharset = "windows-1252";

// `bytes` of the charset a mail names (any letter case; an RFC 2231 "*language" suffix is dropped) as code
// page 1252 text. UTF-8, ISO-8859-1, US-ASCII and windows-1252 are read; a character code page 1252 lacks,
// a broken UTF-8 sequence and any non-ASCII byte of another charset become "_". No charset: the bytes as
// they are.
std::string ToCodePage1252(std::string_view bytes, std::string_view charset);

// A header text with its encoded words ("=?charset?B?...?=", "=?charset?Q?...?=") decoded, the blanks
// between two adjacent ones dropped; the rest, and anything that is not a well-formed word, as it is.
std::string DecodeEncodedWords(std::string_view text);

// Whether a text must go out encoded: a byte outside printable ASCII (blank and tab allowed), or "=?",
// which a reader would take for the start of an encoded word.
bool NeedsEncoding(std::string_view text);
// A one-line text as a header writes it: as it is when it needs no encoding, else windows-1252 encoded
// words of at most 75 characters, with `separator` between them ("\r\n " folds the header line).
std::string EncodeHeaderText(std::string_view text, std::string_view separator = "\r\n ");

// A display name as an address header writes it: as it is, in quotes when it holds a character with a
// meaning in addresses, or as encoded words when it needs encoding.
std::string PhraseText(std::string_view name);

// RFC 2231 extended value "charset'language'text" with %XX bytes, read into code page 1252.
std::string DecodeExtendedValue(std::string_view value);
// %XX bytes decoded; a "%" not followed by two hexadecimal digits stays.
std::string PercentDecoded(std::string_view text);
// The parameter "; attribute=..." of a header: quoted when the value needs no encoding, else RFC 2231's
// windows-1252 extended form, cut into numbered continuations on folded lines when it is long.
std::string ParameterText(std::string_view attribute, std::string_view value);

}  // namespace mail_message
