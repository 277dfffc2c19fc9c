// Tests of the TDAVizov cipher: keystream quality, key loading, known answers, file, stream and 6-bit text forms.
#include "interpreter/cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "interpreter/cipher_constants.h"
#include "interpreter/errors.h"
#include "interpreter/text_encodings.h"
#include "tests/kit/scratch_folder.h"

namespace {

using enum TEncryptionLevel;

// The parameterised suites and two loops take their levels from here, so adding a level also adds
// its tests; the helpers that choose a header, a key length or a name by level must then know it
// too.
constexpr TEncryptionLevel kAllLevels[] = {elWeak32bit, elMedium64bit, elStrong96bit};

// The result becomes part of generated test names as well as trace text. GoogleTest accepts only
// letters, digits and underscores in such names, and they must be unique within a suite.
std::string LevelName(TEncryptionLevel level)
{
    switch (level) {
    case elWeak32bit: return "Weak32bit";
    case elMedium64bit: return "Medium64bit";
    case elStrong96bit: return "Strong96bit";
    }
    // Reached only by a value outside the three levels. The question mark is fit for a trace
    // message but not for a generated test name.
    return "?";
}

// Gives 256 bytes in rising order, each value once, so a text made from it covers NUL, control
// characters and the upper half of the range.
std::string AllByteValues()
{
    std::string bytes;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// Spells a 32-bit word as four key characters, the most significant byte first: 0x41424344 becomes
// "ABCD". The key tests use it to write a seed as an ordinary key and compare it with a key whose
// word is zero.
std::string BigEndianBytes(uint32_t word)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((word >> shift) & 0xFFu);
    return bytes;
}

// Works on its own copy of the text, which CryptString changes in place, and on a new cipher for
// each call, so no register state or key passes from one call to the next. Because encipherment is
// its own inverse, the tests also call this to decipher.
std::string Enciphered(TEncryptionLevel level, const std::string& key, std::string text, bool longKeys = false)
{
    TDAVizov cipher;
    cipher.EncryptionLevel = level;
    cipher.SupportLongKeys = longKeys;
    cipher.Key = key;
    cipher.CryptString(text);
    return text;
}

// The bytes that a key generates (the encipherment of NULs); no key means the seeds.
std::string Keystream(TEncryptionLevel level, const std::optional<std::string>& key, size_t length,
                      bool longKeys = false)
{
    // An empty key and no key take different routes. The empty one is loaded by CryptString, while
    // no key goes through ResetRegisters and CryptBuffer, which loads nothing.
    // EmptyKeyStartsFromTheSeeds relies on that difference to compare the two.
    if (key) return Enciphered(level, *key, std::string(length, '\0'), longKeys);
    TDAVizov cipher;
    cipher.EncryptionLevel = level;
    cipher.ResetRegisters();
    std::string stream(length, '\0');
    cipher.CryptBuffer(stream);
    return stream;
}

// ---- Keystream quality ----------------------------------------------------------------------

struct KeySource {
    // Appended to the level name to form a test name, so it may hold no blanks or punctuation.
    const char* Name;
    // An unset value stands for the bare seeds, whereas an empty string is a key that gets loaded.
    std::optional<std::string> Key;
};

// The tests refer to entries by index. The range in the suite's instantiation must therefore match
// the number of entries, and a new entry needs that range widened.
const std::vector<KeySource>& KeySources()
{
    // The last key begins with 0x80, ends with 0x01 and has NULs between. Its length is passed
    // explicitly because a string built from the bare literal would stop at the first NUL.
    static const std::vector<KeySource> sources = {
        {"Seeds", std::nullopt},
        {"EmptyKey", std::string()},
        {"TwelveNuls", std::string(12, '\0')},
        {"ShortKey", std::string("abc")},
        {"HighBytes", std::string(12, '\xFF')},
        {"OneBitKey", std::string("\x80\0\0\0\0\0\0\0\0\0\0\x01", 12)},
    };
    return sources;
}

// Finds the smallest shift at which the bytes equal themselves, or 0 if none up to the limit does.
// For "ababab" a shift of 1 fails at once and 2 holds, so the result is 2. The limit must stay
// below the length: a shift as long as the text compares nothing and would count as a period.
size_t SmallestPeriod(const std::string& bytes, size_t longestPeriod)
{
    for (size_t period = 1; period <= longestPeriod; ++period) {
        bool repeats = true;
        // A mismatch ends the inner loop early, so a stream without a period costs little more
        // than one comparison for most shifts.
        for (size_t i = period; i < bytes.size() && repeats; ++i) repeats = bytes[i] == bytes[i - period];
        if (repeats) return period;
    }
    return 0;
}

// The parameters are a level and an index into KeySources.
class KeystreamQualityTest : public testing::TestWithParam<std::tuple<TEncryptionLevel, size_t>> {};

// A register that decays to a constant or a short cycle would leave data in the clear.
TEST_P(KeystreamQualityTest, IsNotDegenerate)
{
    const auto [level, sourceIndex] = GetParam();
    // The stream is twice as long as the longest period looked for, so even a period of 4096 would
    // be compared over one whole repetition.
    const std::string stream = Keystream(level, KeySources()[sourceIndex].Key, 8192);

    EXPECT_EQ(SmallestPeriod(stream, 4096), 0u);
    // Collected as unsigned char, so the set holds values from 0 to 255 whatever the sign of char.
    const std::set<unsigned char> distinct(stream.begin(), stream.end());
    // The weak level never yields two 1 bits in a row, which allows 55 byte values.
    EXPECT_GE(distinct.size(), level == elWeak32bit ? 50u : 240u);
    // Looks at the eight bit positions separately, since one stuck bit could hide behind a good
    // count of distinct bytes. With 8192 bytes the number of ones must lie between 1639 and 6552,
    // wide enough for the weak level, whose ones are sparser.
    for (int bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        size_t ones = 0;
        for (const char byte : stream) ones += (static_cast<unsigned char>(byte) >> bit) & 1u;
        EXPECT_GT(ones, stream.size() / 5);
        EXPECT_LT(ones, stream.size() * 4 / 5);
    }
}

// Three levels and six key sources give 18 tests. The upper end of the range is exclusive, so the
// indexes run from 0 to 5.
INSTANTIATE_TEST_SUITE_P(LevelsAndKeys, KeystreamQualityTest,
                         testing::Combine(testing::ValuesIn(kAllLevels), testing::Range<size_t>(0, 6)),
                         [](const auto& info) {
                             // Joins both parts into names such as Weak32bitSeeds.
                             return LevelName(std::get<0>(info.param)) +
                                    KeySources()[std::get<1>(info.param)].Name;
                         });

// ---- Key loading ----------------------------------------------------------------------------

struct KeyPair {
    // Used in the trace message only, so unlike the names of KeySource it may contain blanks and
    // may repeat.
    const char* Name;
    TEncryptionLevel Level;
    std::string First;
    std::string Second;
    // False rows matter as much as true ones: without them a cipher that ignored its key would
    // pass.
    bool SameKeystream;
};

TEST(CipherKeyTest, KeysGiveTheSameKeystreamExactlyWhenTheUsedCharactersAgree)
{
    // Four NULs make one key word equal to zero, the case in which the seed takes its place.
    const std::string nuls(4, '\0');
    // Words A, B and C are characters 1 to 4, 5 to 8 and 9 to 12. The weak level reads A, the
    // medium one A and B, the strong one all three. In the medium row for seed B the second key
    // has just 8 characters and is repeated up to 12, but its last four are not read, so they need
    // not match "xyzw".
    const std::vector<KeyPair> cases = {
        {"short key repeated", elWeak32bit, "abc", "abcabcabcabc", true},
        {"short key repeated", elMedium64bit, "abc", "abcabcabcabc", true},
        {"short key repeated", elStrong96bit, "abc", "abcabcabcabc", true},
        {"empty key is twelve NULs", elWeak32bit, "", std::string(12, '\0'), true},
        {"empty key is twelve NULs", elMedium64bit, "", std::string(12, '\0'), true},
        {"empty key is twelve NULs", elStrong96bit, "", std::string(12, '\0'), true},
        {"weak uses 4 characters", elWeak32bit, "ABCD1234wxyz", "ABCD5678WXYZ", true},
        {"weak uses the 4th character", elWeak32bit, "ABCD", "ABCE", false},
        {"medium uses 8 characters", elMedium64bit, "ABCDEFGH1234", "ABCDEFGH5678", true},
        {"medium uses the 8th character", elMedium64bit, "ABCDEFGH1234", "ABCDEFGX1234", false},
        {"medium uses the 1st character", elMedium64bit, "ABCDEFGH1234", "XBCDEFGH1234", false},
        {"strong uses the 12th character", elStrong96bit, "ABCDEFGHIJKL", "ABCDEFGHIJKX", false},
        {"strong uses the 5th character", elStrong96bit, "ABCDEFGHIJKL", "ABCDXFGHIJKL", false},
        {"strong ignores the 13th character", elStrong96bit, "ABCDEFGHIJKL1", "ABCDEFGHIJKL2", true},
        {"zero A word takes seed A", elWeak32bit, nuls + "12345678", BigEndianBytes(kSeedA) + "abcdefgh", true},
        {"zero A word takes seed A", elStrong96bit, nuls + "BBBBCCCC", BigEndianBytes(kSeedA) + "BBBBCCCC", true},
        {"zero B word takes seed B", elMedium64bit, "AAAA" + nuls + "xyzw", "AAAA" + BigEndianBytes(kSeedB), true},
        {"zero B word takes seed B", elStrong96bit, "AAAA" + nuls + "CCCC", "AAAA" + BigEndianBytes(kSeedB) + "CCCC",
         true},
        {"zero C word takes seed C", elStrong96bit, "AAAABBBB" + nuls, "AAAABBBB" + BigEndianBytes(kSeedC), true},
    };
    for (const KeyPair& pair : cases) {
        SCOPED_TRACE(std::string(pair.Name) + " at " + LevelName(pair.Level));
        // The first 64 keystream bytes stand for the whole stream.
        const bool same = Keystream(pair.Level, pair.First, 64) == Keystream(pair.Level, pair.Second, 64);
        EXPECT_EQ(same, pair.SameKeystream);
    }
}

TEST(CipherKeyTest, EmptyKeyStartsFromTheSeeds)
{
    for (const TEncryptionLevel level : kAllLevels) {
        SCOPED_TRACE(LevelName(level));
        // The empty key is filled up to twelve NULs, all its words are zero, and the seeds replace
        // them. The right-hand side reaches the same registers through ResetRegisters without
        // loading a key.
        EXPECT_EQ(Keystream(level, std::string(), 64), Keystream(level, std::nullopt, 64));
    }
}

// The key is used up by the call that loads it. A caller who wants the same keystream again must
// assign Key again, as the file tests below do before each call.
TEST(CipherKeyTest, EveryKeyLoadClearsTheKey)
{
    TDAVizov cipher;
    cipher.EncryptionLevel = elStrong96bit;
    cipher.Key = "first key";
    std::string withKey(32, '\0');
    cipher.CryptString(withKey);
    EXPECT_TRUE(cipher.Key.empty());

    std::string withoutKey(32, '\0');
    // This second call neither continues the first keystream nor reuses the old key: it loads the
    // key that is now empty and starts afresh.
    cipher.CryptString(withoutKey);
    EXPECT_EQ(withKey, Keystream(elStrong96bit, std::string("first key"), 32));
    EXPECT_EQ(withoutKey, Keystream(elStrong96bit, std::string(), 32));
}

class LongKeyTest : public testing::TestWithParam<TEncryptionLevel> {};

// With SupportLongKeys the generator is moved on by one byte for each key character the level does
// not read. Only the number of those characters counts, not their values, and without the option
// they have no effect.
TEST_P(LongKeyTest, LongKeysAdvanceTheGeneratorOnlyWhenSupported)
{
    const TEncryptionLevel level = GetParam();
    // The number of key characters that the level loads into its registers.
    const size_t used = level == elWeak32bit ? 4 : level == elMedium64bit ? 8 : 12;
    const std::string longKey = "0123456789ABCDEFGH";
    // Agrees with longKey in its first 12 characters, the most that a level reads, and has the
    // same length of 18.
    const std::string sameLengthOtherTail = "0123456789ABxxxxxx";
    // Longer than 64 by the length of the key, so that 64 bytes are still left after the largest
    // skip.
    const std::string plain = Keystream(level, longKey, 64 + longKey.size());

    EXPECT_EQ(Keystream(level, longKey, 64), Keystream(level, sameLengthOtherTail, 64));
    EXPECT_EQ(Keystream(level, longKey, 64), plain.substr(0, 64));

    const std::string advanced = Keystream(level, longKey, 64, true);
    // The 18-character key skips 14 bytes at the weak level, 10 at the medium one and 6 at the
    // strong one.
    EXPECT_EQ(advanced, plain.substr(longKey.size() - used, 64));
    EXPECT_EQ(advanced, Keystream(level, sameLengthOtherTail, 64, true));
    // A short key is first repeated up to 12 characters, and those count as well.
    EXPECT_EQ(Keystream(level, std::string("abc"), 64, true),
              Keystream(level, std::string("abc"), 64 + 12 - used).substr(12 - used));
}

INSTANTIATE_TEST_SUITE_P(Levels, LongKeyTest, testing::ValuesIn(kAllLevels),
                         [](const auto& info) { return LevelName(info.param); });

// ---- Enciphering strings --------------------------------------------------------------------

class CryptRoundTripTest : public testing::TestWithParam<TEncryptionLevel> {};

// The same key gives the same keystream, and applying it a second time cancels the first.
// Deciphering therefore needs no routine of its own, but it does need the same level and key.
TEST_P(CryptRoundTripTest, EncipheringTwiceGivesTheTextBack)
{
    const TEncryptionLevel level = GetParam();
    // The last key mixes a leading NUL with bytes above 0x7F. Its length of 6 is given so that the
    // NUL does not end it.
    for (const std::string& key : {std::string(), std::string("k"), std::string("a key of some length"),
                                   std::string("\0\xFF\x80key", 6)}) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " characters");
        // Two runs of 256 bytes place each byte value at two different points of the keystream.
        const std::string text = AllByteValues() + AllByteValues();
        const std::string enciphered = Enciphered(level, key, text);
        EXPECT_NE(enciphered, text);
        EXPECT_EQ(enciphered.size(), text.size());
        EXPECT_EQ(Enciphered(level, key, enciphered), text);
    }
}

// CryptString loads the key and starts the keystream, and CryptBuffer goes on from the current
// registers. If CryptBuffer loaded the key too, it would find it already cleared and the tail
// would restart from the seeds.
TEST_P(CryptRoundTripTest, BufferCallsContinueOneKeystream)
{
    const TEncryptionLevel level = GetParam();
    const std::string text = AllByteValues();
    TDAVizov cipher;
    cipher.EncryptionLevel = level;
    cipher.Key = "split";
    // The cut at 100 leaves 156 bytes for the second call, and the joined parts must equal the
    // text enciphered in one call.
    std::string head = text.substr(0, 100);
    std::string tail = text.substr(100);
    cipher.CryptString(head);
    cipher.CryptBuffer(tail);
    EXPECT_EQ(head + tail, Enciphered(level, "split", text));
}

INSTANTIATE_TEST_SUITE_P(Levels, CryptRoundTripTest, testing::ValuesIn(kAllLevels),
                         [](const auto& info) { return LevelName(info.param); });

// Files and stored passwords enciphered by earlier builds must stay readable: these bytes may
// never change.
TEST(CipherKnownAnswerTest, EnciphersToPinnedBytes)
{
    struct Vector {
        TEncryptionLevel Level;
        std::string Key;
        std::string Plain;
        bool LongKeys;
        // Two upper-case digits for each byte, as StreamToHex writes them, so it is twice as long
        // as Plain.
        const char* Hex;
    };
    // The rows of NULs pin the bare keystream. The last two differ in LongKeys alone: the strong
    // level reads 12 of the 16 key characters, so with the option on, the keystream starts four
    // bytes later.
    const std::vector<Vector> vectors = {
        {elWeak32bit, "Kolvex", "Attack at dawn", false, "145066F3C9CF08333034F4F5E724"},
        {elMedium64bit, "Kolvex", "Attack at dawn", false, "6700C0837879B4B4A12B6048435B"},
        {elStrong96bit, "Kolvex", "Attack at dawn", false, "A480398B617B4A8AA19654744345"},
        {elWeak32bit, "", std::string(16, '\0'), false, "A12554222500AA950480549425220215"},
        {elMedium64bit, "", std::string(16, '\0'), false, "258C18158ADD2A2A73D100EC699201CB"},
        {elStrong96bit, "", std::string(16, '\0'), false, "2963190A0A75CAD653053221959249B4"},
        {elStrong96bit, "0123456789ABCDEF", "long key, short text", false, "B9474482392861A4E661E26E45C7A6E258B078EC"},
        {elStrong96bit, "0123456789ABCDEF", "long key, short text", true, "752C6ABAEA2AF47F0695A1AA43A774B8E4807D45"},
    };
    for (const Vector& vector : vectors) {
        SCOPED_TRACE(LevelName(vector.Level) + " key \"" + vector.Key + "\"");
        EXPECT_EQ(StreamToHex(Enciphered(vector.Level, vector.Key, vector.Plain, vector.LongKeys)), vector.Hex);
    }
}

// Enciphered bytes can have any value, so a password is stored in 6-bit text. Reading reverses the
// order: decode first, then decipher. The 14 characters and one guard byte make 15 bytes, five
// groups of three, hence 20 characters of text.
TEST(CipherKnownAnswerTest, StoredPasswordText)
{
    const std::string stored = TDAVizov::EncodeText(Enciphered(elMedium64bit, "Logon key 12", "logon password"));
    EXPECT_EQ(stored, "FOhI9by0MPRKLJArJOge");
    EXPECT_EQ(Enciphered(elMedium64bit, "Logon key 12", TDAVizov::DecodeText(stored)), "logon password");
}

// ---- 6-bit text -----------------------------------------------------------------------------

TEST(SixBitTextTest, EncodesToKnownText)
{
    // Three bytes become four characters. A guard byte follows the data and blanks fill the last
    // group: "abc" grows to 4 bytes, is filled to 6 and gives 8 characters, while two bytes and
    // the guard fill one group exactly. Empty input gets no guard and stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"abc", "NL8Y9X-V"},
        {std::string("\0", 1), "-1cV"},
        {"\xFF\xFF", "zzwe"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(StreamToHex(bytes));
        EXPECT_EQ(TDAVizov::EncodeText(bytes), text);
    }
}

// Decoding strips the fill from the end and then drops the guard. The guard shields the data's own
// trailing blanks and NULs, which would otherwise be stripped as fill, and these cases end in just
// such bytes.
TEST(SixBitTextTest, DecodingGivesTheBytesBack)
{
    const std::vector<std::string> cases = {
        "a", "ab", "abc", "abcd", "trailing blanks  ", "  ", std::string("\0", 1), std::string("x\0\0", 3),
        "\t\r\n", "*", "ends with *", AllByteValues(),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(StreamToHex(bytes));
        const std::string text = TDAVizov::EncodeText(bytes);
        // Whole groups matter because the decoder ignores a short one at the end.
        EXPECT_EQ(text.size() % 4, 0u);
        // The 64 characters of the table, one for each 6-bit value.
        EXPECT_EQ(text.find_first_not_of("-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"),
                  std::string::npos);
        EXPECT_EQ(TDAVizov::DecodeText(text), bytes);
    }
}

// Malformed text raises no error: decoding returns whatever the whole groups yield.
TEST(SixBitTextTest, DecodesOddInput)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"NL8", ""},                    // no whole group
        {"NL8Y9X-Vzz", "abc"},          // a last short group is ignored
        {"NL8Y9X!V", "abc"},            // a character outside the table counts as "-"
        {"NL8Y9X\xE9V", "abc"},
        {"----", ""},                   // all blanks: nothing left to drop
        {"!!!!!!!!", ""},
        {"NL8Y", "ab"},                 // no guard: the last byte is dropped all the same
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TDAVizov::DecodeText(text), bytes);
    }
}

// ---- Files and streams ----------------------------------------------------------------------


std::string Header(TEncryptionLevel level)
{
    // Each header is 9 characters long. The decipherer takes the level from it, so these texts are
    // part of the file format.
    return level == elWeak32bit ? "DAVIZOV32" : level == elMedium64bit ? "DAVIZOV64" : "DAVIZOV96";
}

// Within 256 bytes the factor 7 produces each value once, and the added i / 256 shifts the next
// run by one. Byte 0 is 0, byte 256 is 1 and byte 2048 is 8, so a block that was lost, repeated or
// swapped would show.
std::string Body(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 256) & 0xFFu);
    return body;
}

class CipherFileTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the folder and the cipher are not shared
    // between tests.
    ScratchFolder folder_;
    TDAVizov cipher_;
};

// The base is already a testing::Test, so the parameters come in through WithParamInterface;
// TestWithParam would bring a second copy of Test.
class CipherFileRoundTripTest : public CipherFileTest,
                                public testing::WithParamInterface<std::tuple<TEncryptionLevel, size_t>> {};

// Bodies around the 2048-byte block: one continuous keystream, nothing lost or added at the seams.
TEST_P(CipherFileRoundTripTest, EnciphersWithHeaderAndDecipheringRestoresLevelAndBody)
{
    const auto [level, size] = GetParam();
    const std::string body = Body(size);
    ScratchFolder::WriteFileBytes(folder_.File("plain"), body);

    cipher_.EncryptionLevel = level;
    cipher_.Key = "file key";
    ASSERT_TRUE(cipher_.EncryptFile(folder_.File("plain"), folder_.File("enciphered")));
    // The header is written in clear and uses up no keystream: the body is enciphered from the
    // first keystream byte.
    EXPECT_EQ(ScratchFolder::ReadFileBytes(folder_.File("enciphered")), Header(level) + Enciphered(level, "file key", body));

    // Set to a different level on purpose, so the check below proves that the level came from the
    // file.
    cipher_.EncryptionLevel = level == elWeak32bit ? elStrong96bit : elWeak32bit;
    // Enciphering has cleared the key, so it has to be assigned again.
    cipher_.Key = "file key";
    ASSERT_TRUE(cipher_.DecryptFile(folder_.File("enciphered"), folder_.File("deciphered")));
    EXPECT_EQ(cipher_.EncryptionLevel, level);
    EXPECT_TRUE(cipher_.Key.empty());
    EXPECT_EQ(ScratchFolder::ReadFileBytes(folder_.File("deciphered")), body);
}

// Sizes on both sides of one block, exactly two blocks, and three blocks and 5 bytes. An empty
// body gives a file that holds just the header.
INSTANTIATE_TEST_SUITE_P(LevelsAndSizes, CipherFileRoundTripTest,
                         testing::Combine(testing::ValuesIn(kAllLevels),
                                          testing::Values(0, 1, 2047, 2048, 2049, 4096, 3 * 2048 + 5)),
                         [](const auto& info) {
                             return LevelName(std::get<0>(info.param)) + "Body" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Source and destination are the same path and the body spans three blocks, so opening the
// destination for writing before the source is read would destroy the data. The final listing also
// shows that no helper file stays behind.
TEST_F(CipherFileTest, SameSourceAndDestinationKeepsTheData)
{
    const std::string body = Body(5000);
    const std::string path = folder_.File("script.txt");
    ScratchFolder::WriteFileBytes(path, body);

    cipher_.EncryptionLevel = elMedium64bit;
    cipher_.Key = "in place";
    ASSERT_TRUE(cipher_.EncryptFile(path, path));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "DAVIZOV64" + Enciphered(elMedium64bit, "in place", body));

    cipher_.Key = "in place";
    ASSERT_TRUE(cipher_.DecryptFile(path, path));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), body);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"script.txt"});
}

// The old file has 10000 bytes and the new one 12, a header of 9 and a body of 3. Comparing the
// whole content shows that no old tail survives.
TEST_F(CipherFileTest, ExistingDestinationIsReplaced)
{
    ScratchFolder::WriteFileBytes(folder_.File("plain"), "new");
    ScratchFolder::WriteFileBytes(folder_.File("out"), std::string(10000, 'x'));
    cipher_.Key = "k";
    ASSERT_TRUE(cipher_.EncryptFile(folder_.File("plain"), folder_.File("out")));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(folder_.File("out")), "DAVIZOV32" + Enciphered(elWeak32bit, "k", "new"));
}

// The two directions differ: EncryptFile uses up the key even when the source is missing, while
// DecryptFile returns before it touches the key.
TEST_F(CipherFileTest, MissingSourceGivesFalse)
{
    cipher_.Key = "consumed";
    EXPECT_FALSE(cipher_.EncryptFile(folder_.File("missing"), folder_.File("out")));
    EXPECT_TRUE(cipher_.Key.empty());

    cipher_.Key = "kept";
    EXPECT_FALSE(cipher_.DecryptFile(folder_.File("missing"), folder_.File("out")));
    EXPECT_EQ(cipher_.Key, "kept");

    // A folder is no file either.
    EXPECT_FALSE(cipher_.DecryptFile(folder_.File(""), folder_.File("out")));
    // A failed call must not leave an empty destination file.
    EXPECT_TRUE(folder_.Names().empty());
}

// Nine bytes are taken as the header whether they are known or not, and they are not copied to the
// output. An unknown header leaves the level as the caller set it, and a file shorter than nine
// bytes gives an empty output and still returns true.
TEST_F(CipherFileTest, UnknownHeaderIsConsumedAndTheLevelKept)
{
    struct Case {
        const char* Name;
        std::string Header;
        std::string Body;
    };
    const std::vector<Case> cases = {
        {"foreign header", "DAVIZOV48", "body after a foreign header"},
        {"lower-case header", "davizov96", "body"},
        {"file shorter than a header", "DAVIZ", ""},
        {"empty file", "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        ScratchFolder::WriteFileBytes(folder_.File("in"), test.Header + Enciphered(elMedium64bit, "k", test.Body));
        cipher_.EncryptionLevel = elMedium64bit;
        // Assigned in each round, because the previous DecryptFile cleared it.
        cipher_.Key = "k";
        ASSERT_TRUE(cipher_.DecryptFile(folder_.File("in"), folder_.File("out")));
        EXPECT_EQ(cipher_.EncryptionLevel, elMedium64bit);
        EXPECT_EQ(ScratchFolder::ReadFileBytes(folder_.File("out")), test.Body);
    }
}

// One destination lies in a folder that does not exist and the other is itself a folder. Both
// directions must raise for both, and the listing must match the one taken before.
TEST_F(CipherFileTest, DestinationThatCannotBeCreatedRaisesAndLeavesNothingBehind)
{
    ScratchFolder::WriteFileBytes(folder_.File("plain"), Body(3000));
    std::filesystem::create_directory(folder_.File("a folder"));
    const std::vector<std::string> before = folder_.Names();

    for (const std::string& destination : {folder_.File("no such folder/out"), folder_.File("a folder")}) {
        SCOPED_TRACE(destination);
        cipher_.Key = "k";
        EXPECT_THROW(cipher_.EncryptFile(folder_.File("plain"), destination), EFCreateError);
        cipher_.Key = "k";
        EXPECT_THROW(cipher_.DecryptFile(folder_.File("plain"), destination), EFCreateError);
        EXPECT_EQ(folder_.Names(), before);
        EXPECT_TRUE(std::filesystem::is_directory(folder_.File("a folder")));
    }
}

TEST(CipherStreamTest, DeciphersFromTheCurrentPositionToTheCurrentPosition)
{
    const std::string body = Body(5000);
    std::istringstream source("skipped" + Header(elStrong96bit) + Enciphered(elStrong96bit, "stream", body));
    // Skips the seven characters of "skipped"; the header is expected at the current position, not
    // at the start of the stream.
    source.seekg(7);
    std::ostringstream destination("kept");
    // A string stream built with text starts writing at its beginning, so without this the output
    // would overwrite "kept".
    destination.seekp(0, std::ios::end);

    TDAVizov cipher;
    cipher.Key = "stream";
    ASSERT_TRUE(cipher.DecryptStream(&source, &destination));
    EXPECT_EQ(cipher.EncryptionLevel, elStrong96bit);
    EXPECT_EQ(destination.str(), "kept" + body);
}

// The source carries a valid medium header, yet the level stays weak afterwards: with either
// stream missing, the header is not applied and the key is not used up.
TEST(CipherStreamTest, MissingStreamGivesFalseAndKeepsTheKey)
{
    std::istringstream source(Header(elMedium64bit));
    std::ostringstream destination;
    TDAVizov cipher;
    cipher.Key = "kept";
    EXPECT_FALSE(cipher.DecryptStream(nullptr, &destination));
    EXPECT_FALSE(cipher.DecryptStream(&source, nullptr));
    EXPECT_EQ(cipher.Key, "kept");
    EXPECT_EQ(cipher.EncryptionLevel, elWeak32bit);
}

TEST(CipherStreamTest, FailedWriteRaises)
{
    std::istringstream source(Header(elWeak32bit) + "body");
    std::ostringstream destination;
    // With badbit set, writes to the stream fail, which stands in for a full or broken
    // destination.
    destination.setstate(std::ios::badbit);
    TDAVizov cipher;
    EXPECT_THROW(cipher.DecryptStream(&source, &destination), EWriteError);
}

} // namespace
