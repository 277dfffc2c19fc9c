// Base64 and hexadecimal text of byte strings.
#include "interpreter/text_encodings.h"

#include <algorithm>
#include <cstdint>

namespace {

// Turns byte strings into base64 or hexadecimal text and back. One alphabet serves both base64
// directions, a character's position being its value. The decoders differ on bad input:
// Base64ToStr throws for a bad length but puts a fixed value in place of a foreign character,
// while HexToStream returns no stream at all.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// The value that a character outside the alphabet, the filling "=" included, decodes to.
constexpr uint32_t kForeignBase64Value = 61;

uint32_t Base64Value(char c)
{
    const auto position = kBase64Alphabet.find(c);
    return position == std::string_view::npos ? kForeignBase64Value : static_cast<uint32_t>(position);
}

std::optional<uint8_t> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

uint8_t ByteAt(std::string_view bytes, size_t index)
{
    // Zero past the end lets StrToBase64 build a short last group like a full one.
    return index < bytes.size() ? static_cast<uint8_t>(bytes[index]) : 0;
}

} // namespace

std::string StrToBase64(std::string_view bytes)
{
    // Three NUL bytes, all of them filling.
    if (bytes.empty()) return "A===";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{ByteAt(bytes, i)} << 16) | (uint32_t{ByteAt(bytes, i + 1)} << 8) |
                               ByteAt(bytes, i + 2);
        // n bytes present give n + 1 characters and the rest is "=". The single byte "M" (0x4D)
        // makes the group 0x4D0000, whose first two sixes of bits are 19 and 16: "TQ==".
        const size_t present = std::min<size_t>(3, bytes.size() - i);
        for (size_t k = 0; k < 4; ++k)
            text += k <= present ? kBase64Alphabet[(group >> (18 - 6 * k)) & 63u] : '=';
    }
    return text;
}

std::string Base64ToStr(std::string_view text)
{
    if (text.size() < 4 || text.size() % 4 != 0) throw EBase64Error("Base64ToStr: illegal input length!");
    const auto lastData = text.find_last_not_of('=');
    // A text of nothing but "=" is all filling, so the count can exceed the bytes decoded; the
    // resize below caps it.
    const size_t filling = lastData == std::string_view::npos ? text.size() : text.size() - lastData - 1;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) group = (group << 6) | Base64Value(text[i + k]);
        bytes += static_cast<char>(static_cast<uint8_t>(group >> 16));
        bytes += static_cast<char>(static_cast<uint8_t>(group >> 8));
        bytes += static_cast<char>(static_cast<uint8_t>(group));
    }
    // The values put in for trailing "=" spoil only bytes that are cut here: "TQ==" decodes to
    // three bytes, loses two and leaves "M". "A===" loses all three, so an empty string survives
    // the round trip.
    bytes.resize(bytes.size() - std::min(filling, bytes.size()));
    return bytes;
}

std::string StreamToHex(std::string_view stream)
{
    std::string text;
    text.reserve(stream.size() * 2);
    for (const char c : stream) {
        // Unsigned before the shift: where char is signed, a byte of 0x80 or above would otherwise
        // give a negative index.
        const auto byte = static_cast<uint8_t>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15u];
    }
    return text;
}

std::optional<std::string> HexToStream(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::string stream;
    stream.reserve(text.size() / 2);
    // A single character never enters the loop and gives an empty stream, unlike an empty text,
    // which gives none.
    for (size_t i = 0; i + 2 <= text.size(); i += 2) {
        const auto high = HexDigitValue(text[i]);
        const auto low = HexDigitValue(text[i + 1]);
        if (!high || !low) return std::nullopt;
        stream += static_cast<char>(static_cast<uint8_t>((*high << 4) | *low));
    }
    return stream;
}
