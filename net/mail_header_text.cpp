// RFC 2047 encoded words, RFC 2231 parameter values, and the charsets of received names read into code page 1252.
#include "net/mail_header_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/mail_message.h"
#include "net/mail_text.h"

namespace mail_message {
namespace {

// What a character code page 1252 lacks becomes.
constexpr char kMissingCharacter = '_';
// The standard's bound of an encoded word, and the bound this reader accepts: mailers overstep the standard,
// and a bound keeps a hostile header from costing time that grows with the square of its length.
constexpr size_t kEncodedWordLength = 75;
constexpr size_t kMaxReadWordLength = 1024;
// The longest "%XX" text of one RFC 2231 continuation: its folded line, charset included, stays within the
// standard's 78 characters.
constexpr size_t kContinuationLength = 40;

// Code page 1252's characters at 0x80 to 0x9F. The five it leaves undefined map to the C1 controls of the
// same number, as Windows converts them, so they come back unchanged.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 1252 and Unicode share their numbers below 0x80 and from 0xA0 to 0xFF, so there the
// point is the byte itself. The rest is searched in kHighControls, whose index plus 0x80 is the
// byte: 0x2122 stands at index 25 and becomes 0x99.
char FromCodePoint(char32_t point)
{
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == point) return static_cast<char>(0x80 + i);
    return kMissingCharacter;
}

// The code point of the UTF-8 sequence at `at`, which moves past it; none for a broken sequence, after
// which `at` has moved past its first byte only.
std::optional<char32_t> NextUtf8(std::string_view bytes, size_t& at)
{
    // The caller must pass `at` below the size, as FromUtf8's loop does. Moving past the lead byte
    // before any check guarantees progress even when the sequence is broken.
    const auto lead = static_cast<unsigned char>(bytes[at++]);
    if (lead < 0x80) return lead;
    size_t length = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    // The lead byte tells how many continuation bytes follow and gives the point's top bits. For
    // E2 82 AC the length is 2 and the point goes 0x02, 0x82, 0x20AC, six bits a step.
    if ((lead & 0xE0) == 0xC0) {
        length = 1, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end is broken. Its remaining bytes are then read on their own, so
    // a final E2 82 yields two "_" in FromUtf8.
    if (at + length > bytes.size()) return std::nullopt;
    for (size_t i = 0; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points beyond Unicode are broken sequences too.
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    // Moved only after every check has passed: a valid character right after a broken lead byte is
    // not swallowed with it.
    at += length;
    return point;
}

std::string FromUtf8(std::string_view bytes)
{
    std::string text;
    for (size_t at = 0; at < bytes.size();) {
        const std::optional<char32_t> point = NextUtf8(bytes, at);
        text += point ? FromCodePoint(*point) : kMissingCharacter;
    }
    return text;
}

// Bytes 0x80 to 0x9F are control characters here, not code page 1252's signs, so they go through
// FromCodePoint: 0x81 comes back unchanged, while 0x80 has no match and becomes "_". Without the
// unsigned cast a signed char such as 0xE9 would widen to a huge code point.
std::string FromLatin1(std::string_view bytes)
{
    std::string text;
    for (char byte : bytes) text += FromCodePoint(static_cast<unsigned char>(byte));
    return text;
}

std::string AsciiOnly(std::string_view bytes)
{
    std::string text;
    for (char byte : bytes) text += static_cast<unsigned char>(byte) < 0x80 ? byte : kMissingCharacter;
    return text;
}

// Q encoding's text: "_" for a blank, "=XX" bytes.
std::string QDecoded(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // The second digit is read only when the first is one, and both must lie inside the text.
        // "=E9" gives 14 * 16 + 9 = 233; a malformed "=" is kept, and the characters after it are
        // read on their own.
        const int high = text[i] == '=' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i] == '_' ? ' ' : text[i];
        }
    }
    return bytes;
}

// The encoded word at the start of `text`: its decoded text and length; none when it is not one.
struct TWord {
    std::string Text;
    size_t Length = 0;
};

// Offsets count from behind the opening "=?". In "=?utf-8?Q?a_b?=" the charset ends at 5, the
// encoding letter is at 6, the text runs from 8 to 11, and the length is 2 + 11 + 2 = 15.
std::optional<TWord> EncodedWordAt(std::string_view text)
{
    if (text.substr(0, 2) != "=?") return std::nullopt;
    // DecodeEncodedWords tries this function at nearly every position, so each search must stay
    // inside a short slice. A word whose closing "?=" lies beyond the slice is left as plain text.
    const std::string_view rest = text.substr(2, kMaxReadWordLength);
    const size_t charsetEnd = rest.find('?');
    if (charsetEnd == 0 || charsetEnd == std::string_view::npos || charsetEnd + 2 >= rest.size() || rest[charsetEnd + 2] != '?')
        return std::nullopt;
    const char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[charsetEnd + 1])));
    if (encoding != 'B' && encoding != 'Q') return std::nullopt;
    const size_t textStart = charsetEnd + 3;
    // The search starts behind the third "?", since a Q text may begin with "=": in "=?x?Q?=41?="
    // an earlier start would take "?=4" for the end of the word.
    const size_t textEnd = rest.find("?=", textStart);
    if (textEnd == std::string_view::npos) return std::nullopt;
    const std::string_view charset = rest.substr(0, charsetEnd);
    const std::string_view encoded = rest.substr(textStart, textEnd - textStart);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    if (std::any_of(charset.begin(), charset.end(), blank) || std::any_of(encoded.begin(), encoded.end(), blank))
        return std::nullopt;
    const std::string bytes = encoding == 'B' ? DecodeBase64(encoded) : QDecoded(encoded);
    return TWord{ToCodePage1252(bytes, charset), 2 + textEnd + 2};
}

// "=", "?" and "_" are left out because they have a meaning inside a Q word; a bare "_" would read
// back as a blank.
bool IsQPlain(unsigned char c) { return std::isalnum(c) || std::string_view("!*+-/").find(static_cast<char>(c)) != std::string_view::npos; }

// RFC 2231's attribute characters, which need no "%XX".
bool IsAttributePlain(unsigned char c)
{
    // The ASCII test comes first so that no locale's idea of a letter lets a high byte through.
    // "*", "'" and "%" are missing from the list because they structure the extended form itself.
    return c < 0x80 && (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos);
}

std::string Quoted(std::string_view value)
{
    std::string out = "\"";
    for (char c : OneLine(value)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string ToCodePage1252(std::string_view bytes, std::string_view charset)
{
    // Without a "*" the search gives npos and the whole name is kept; "UTF-8*en" becomes "utf-8".
    std::string name = Lower(Trim(charset.substr(0, charset.find('*'))));
    if (name.empty() || name == "windows-1252" || name == "cp1252") return std::string(bytes);
    if (name == "utf-8" || name == "utf8") return FromUtf8(bytes);
    if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "latin-1" || name == "l1")
        return FromLatin1(bytes);
    // US-ASCII needs no case of its own: its bytes are all below 0x80 and pass unchanged, as does
    // the ASCII part of any charset not listed above.
    return AsciiOnly(bytes);
}

std::string DecodeEncodedWords(std::string_view text)
{
    std::string out;
    // Blanks after a word are held back until it is known what follows. In "word word x" with two
    // encoded words, the first blank vanishes and the second is written before the "x".
    std::string blanksAfterWord;  // dropped when another encoded word follows
    bool afterWord = false;
    for (size_t at = 0; at < text.size();) {
        if (const std::optional<TWord> word = EncodedWordAt(text.substr(at))) {
            out += word->Text;
            blanksAfterWord.clear();
            afterWord = true;
            at += word->Length;
            continue;
        }
        const char c = text[at++];
        if (afterWord && std::isspace(static_cast<unsigned char>(c))) {
            blanksAfterWord += c;
            continue;
        }
        out += blanksAfterWord;
        blanksAfterWord.clear();
        out += c;
        afterWord = false;
    }
    // Blanks at the end have no word behind them, so they belong to the text.
    return out + blanksAfterWord;
}

bool NeedsEncoding(std::string_view text)
{
    const bool unprintable = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x7F || (byte < 0x20 && byte != '\t');
    });
    return unprintable || text.find("=?") != std::string_view::npos;
}

std::string EncodeHeaderText(std::string_view text, std::string_view separator)
{
    // Line breaks turn into blanks before the test, so a text with breaks but otherwise plain goes
    // out unencoded, and the result cannot hold a break except those in `separator`.
    const std::string line = OneLine(text);
    if (!NeedsEncoding(line)) return line;
    const std::string prefix = std::string("=?") + kSentCharset + "?Q?";
    // The prefix "=?windows-1252?Q?" takes 17 characters and the closing "?=" 2, which leaves 56
    // for the text of a word.
    const size_t room = kEncodedWordLength - prefix.size() - 2;
    std::string out;
    std::string word;
    auto flush = [&] {
        if (!out.empty()) out += separator;
        out += prefix + word + "?=";
        word.clear();
    };
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        const std::string piece = byte == ' ' ? std::string("_")
                                  : IsQPlain(byte) ? std::string(1, c)
                                                   : std::string{'=', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
        // A piece is placed whole, so an "=XX" is never split between two words. Blanks travel as
        // "_" inside the words, because a reader drops the blanks that separate adjacent ones.
        if (word.size() + piece.size() > room) flush();
        word += piece;
    }
    if (!word.empty() || out.empty()) flush();
    return out;
}

std::string PhraseText(std::string_view name)
{
    const std::string line = OneLine(name);
    // Encoding is decided before quoting: readers do not decode words inside a quoted string, and
    // an encoded word needs no quotes.
    if (NeedsEncoding(line)) return EncodeHeaderText(line);
    if (line.find_first_of("()<>[]:;@\\,.\"") == std::string::npos) return line;
    return Quoted(line);
}

std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // Works like QDecoded, but "_" stands for itself here.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            bytes += text[i];
            continue;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

std::string DecodeExtendedValue(std::string_view value)
{
    // The two apostrophes are found before any "%XX" is decoded, so a "%27" in the text cannot
    // pass for a separator. For "utf-8'en'%E2%82%AC" they are at 5 and 8, and the three bytes
    // become 0x80. Without both, the bytes are decoded and kept as they are.
    const size_t charsetEnd = value.find('\'');
    const size_t languageEnd = charsetEnd == std::string_view::npos ? charsetEnd : value.find('\'', charsetEnd + 1);
    if (languageEnd == std::string_view::npos) return PercentDecoded(value);
    return ToCodePage1252(PercentDecoded(value.substr(languageEnd + 1)), value.substr(0, charsetEnd));
}

std::string ParameterText(std::string_view attribute, std::string_view value)
{
    const std::string line = OneLine(value);
    if (!NeedsEncoding(line)) return "; " + std::string(attribute) + "=" + Quoted(line);
    // One empty piece to start with, so back() is valid from the first character on.
    std::vector<std::string> pieces(1);
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        const std::string piece = IsAttributePlain(byte) ? std::string(1, c)
                                                         : std::string{'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
        // An escape is not cut apart: a piece of nothing but "%XX" stops at 39 characters, 13
        // escapes.
        if (pieces.back().size() + piece.size() > kContinuationLength) pieces.emplace_back();
        pieces.back() += piece;
    }
    const std::string start = std::string(kSentCharset) + "''";
    if (pieces.size() == 1) return "; " + std::string(attribute) + "*=" + start + pieces.front();
    std::string text;
    // Numbers count from 0 without gaps, as a reader joins the pieces by number until one is
    // missing. Only the first names the charset; the second "*" marks each piece as
    // percent-encoded.
    for (size_t i = 0; i < pieces.size(); ++i)
        text += ";\r\n " + std::string(attribute) + "*" + std::to_string(i) + "*=" + (i == 0 ? start : "") + pieces[i];
    return text;
}

}  // namespace mail_message
