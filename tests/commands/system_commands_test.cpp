// The pure rules of the registry and system commands: value texts, numbers as double words, the
// keys a delete may take, and the shutdown flags.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/registry_commands.h"
#include "commands/system_commands.h"

namespace {

using namespace registry_commands;
using namespace system_commands;

TEST(RegistryValueTexts, BytesShowAsUpperCaseHexadecimalUpTo255)
{
    // The explicit length matters for byte strings that hold a NUL, as in the next case: without
    // it the text would end there. A byte below 0x10 keeps its leading zero, so 0x01 shows as 01.
    EXPECT_EQ(HexOfBytes(std::string("\x01\xA0", 2)), "01A0");
    EXPECT_EQ(HexOfBytes(std::string("\x00\xff\x7f", 3)), "00FF7F");
    EXPECT_EQ(HexOfBytes(""), "");
    std::string firstBytes;
    for (int i = 0; i < 255; ++i) firstBytes += "AB";
    // The limit counts bytes, not digits: of 300 bytes the first 255 are shown, which makes 510
    // digits, and the rest is dropped without a mark.
    EXPECT_EQ(HexOfBytes(std::string(300, '\xab')), firstBytes);
}

TEST(RegistryValueTexts, DataIsADoubleWordOnlyWhenItIsA32BitWholeNumber)
{
    // The range is that of a signed 32-bit number, so 2147483648 is refused although it would fit
    // unsigned. Negative numbers wrap: -5 becomes 4294967296 - 5 = 0xFFFFFFFB. A leading blank is
    // accepted, a trailing one is not.
    const struct {
        const char* data;
        std::optional<uint32_t> word;
    } cases[] = {
        {"42", 42u},
        {"0", 0u},
        {"-5", 0xFFFFFFFBu},
        {"2147483647", 0x7FFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"2147483648", std::nullopt},
        {"4294967296", std::nullopt},
        {"$FF", 255u},
        {"0x10", 16u},
        {" 7", 7u},
        {"7 ", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"forty", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleWordOfData(c.data), c.word) << c.data;
}

TEST(RegistryValueTexts, DoubleWordsReadBackAsTheyWereWritten)
{
    // Reading back is signed, so 0xFFFFFFFB gives -5 and not 4294967291.
    for (const char* data : {"42", "-5", "0", "-2147483648", "2147483647"})
        EXPECT_EQ(TextOfDoubleWord(*DoubleWordOfData(data)), data);
}

TEST(RegistryValueTexts, OnlyAKeyBelowTheRootMayBeDeleted)
{
    // Backslashes alone still mean the root itself, whose deletion must be refused.
    EXPECT_FALSE(NamesKeyBelowRoot(""));
    EXPECT_FALSE(NamesKeyBelowRoot("\\"));
    EXPECT_FALSE(NamesKeyBelowRoot("\\\\"));
    EXPECT_TRUE(NamesKeyBelowRoot("Software\\Kolvex"));
    EXPECT_TRUE(NamesKeyBelowRoot("\\Software"));
}

TEST(ShutdownActions, EachActionAsksForItsFlags)
{
    // Actions 3 to 5 are 0 to 2 with force added. Numbers above 5 act like 5, negative ones like
    // 2.
    const struct {
        int32_t action;
        uint32_t flags;
    } cases[] = {
        {0, kExitShutDown},
        {1, kExitReboot},
        {2, kExitLogOff},
        {3, kExitShutDown | kExitForce},
        {4, kExitReboot | kExitForce},
        {5, kExitLogOff | kExitForce},
        {6, kExitLogOff | kExitForce},
        {1000, kExitLogOff | kExitForce},
        {-1, kExitLogOff},
        {-1000, kExitLogOff},
    };
    for (const auto& c : cases) EXPECT_EQ(ShutdownFlags(c.action), c.flags) << c.action;
}

} // namespace
