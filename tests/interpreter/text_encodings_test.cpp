// Tests of the base64 and hexadecimal text encodings.
#include "interpreter/text_encodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs fixed texts through the base64 and hexadecimal converters, then checks that decoding undoes
// encoding. AllByteValues supplies the 256 byte values, from 0 to 255 in order, for both round
// trips. The two decoders refuse input differently: Base64ToStr throws EBase64Error for an illegal
// length, while HexToStream returns an empty optional.
std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

TEST(Base64Test, MatchesTheStandardVectors)
{
    // The NUL case passes its length, since a plain literal would end at the first NUL. FB FF
    // splits into the six-bit groups 62, 63 and 60, which are "+", "/" and "8".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\0\0", 3), "AAAA"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StrToBase64(bytes), text);
        EXPECT_EQ(Base64ToStr(text), bytes);
    }
}

TEST(Base64Test, EmptyInputIsThreeFillingNuls)
{
    // An empty text would not decode, as Base64ToStr throws on ""; the four characters of "A==="
    // pass its length check.
    EXPECT_EQ(StrToBase64(""), "A===");
    EXPECT_EQ(Base64ToStr("A==="), "");
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryLength)
{
    const std::string all = AllByteValues();
    for (size_t length = 1; length <= 6; ++length) {
        SCOPED_TRACE(length);
        // Pieces do not overlap, and a tail shorter than length is left out: at length 3 the last
        // piece starts at 252 and byte 255 is not reached. The round trip of the whole string
        // covers it.
        for (size_t start = 0; start + length <= all.size(); start += length) {
            const std::string bytes = all.substr(start, length);
            ASSERT_EQ(Base64ToStr(StrToBase64(bytes)), bytes);
        }
    }
    EXPECT_EQ(Base64ToStr(StrToBase64(all)), all);
}

TEST(Base64Test, IllegalLengthRaises)
{
    for (const std::string text : {"", "a", "abc", "abcde", "Zg=", "Zm9vYg="}) {
        SCOPED_TRACE(text);
        try {
            Base64ToStr(text);
            ADD_FAILURE() << "no error";
        } catch (const EBase64Error& error) {
            EXPECT_STREQ(error.what(), "Base64ToStr: illegal input length!");
        }
    }
}

// Only the length is checked: foreign characters and "=" inside the text decode as 61.
TEST(Base64Test, DecodesMalformedTextWithoutError)
{
    // "Zg!!" gives the groups 25, 32, 61, 61, which join to 66 0F 7D. Literals are split before
    // "f" because it would extend the hex escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zg!!", "f\x0F\x7D"},
        {"Zg==Zg==", "f\x0F\x7D" "f"},
        {"9999", "\xF7\xDF\x7D"},
        {"AAAA====", std::string("\0\0", 2)},
        {"====", ""},          // more filling than bytes: all of them go, no more
        {"A=======", ""},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64ToStr(text), bytes);
    }
}

TEST(HexTextTest, StreamToHexGivesUpperCasePairs)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {std::string("\0", 1), "00"},
        {"\x01\xAB\xFF" "z", "01ABFF7A"},
    };
    for (const auto& [stream, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StreamToHex(stream), text);
    }
}

TEST(HexTextTest, HexToStreamReadsPairs)
{
    // An empty text gives no stream at all, so StreamToHex("") does not round-trip.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", std::nullopt},
        {"00", std::string("\0", 1)},
        {"01abFF7a", "\x01\xAB\xFF" "z"},
        {"ABC", "\xAB"},            // an odd last character is ignored
        {"A", ""},                  // a stream, though an empty one
        {"0G", std::nullopt},
        {"zz12", std::nullopt},
        {"12 3", std::nullopt},
    };
    for (const auto& [text, stream] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HexToStream(text), stream);
    }
}

TEST(HexTextTest, RoundTripsEveryByteValue)
{
    // The NULs at the end show that neither direction stops at or trims them.
    const std::string all = AllByteValues() + std::string(3, '\0');
    const std::string text = StreamToHex(all);
    EXPECT_EQ(text.size(), 2 * all.size());
    EXPECT_EQ(HexToStream(text), all);
}

} // namespace
