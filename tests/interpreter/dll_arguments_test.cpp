// DLL call arguments: which texts pass as numbers, buffer sizes and their bounds, the memory behind the slots, what a call leaves in it; and the cut of an imported command's line.
#include "interpreter/dll_arguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "interpreter/script_imports.h"

namespace {

TEST(DllArgumentsTest, PrefixesComeOffReferenceFirstWithLetterCaseIgnored)
{
    // A prefix needs its colon, so a bare "REF" is an ordinary name. "REF:STR:7" loses both
    // prefixes and sets both flags.
    const struct {
        const char* piece;
        const char* name;
        bool byReference;
        bool asText;
    } cases[] = {
        {"count", "count", false, false},
        {"REF:5", "5", true, false},
        {"ref:%N%", "%N%", true, false},
        {"STR:123", "123", false, true},
        {"Str:abc", "abc", false, true},
        {"REF:STR:7", "7", true, true},
        // "REF:" is looked for only before "STR:".
        {"STR:REF:7", "REF:7", false, true},
        {"REF", "REF", false, false},
        {"", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        const TWrittenDllArgument argument = ReadDllArgumentPrefixes(c.piece);
        EXPECT_EQ(argument.Name, c.name);
        EXPECT_EQ(argument.ByReference, c.byReference);
        EXPECT_EQ(argument.AsText, c.asText);
    }
}

TEST(DllArgumentsTest, OnlyDecimalWholeNumbersOfThirtyTwoBitsPassAsNumbers)
{
    // The range joins the signed and the unsigned 32-bit numbers, from -2147483648 to 4294967295,
    // and one step outside it on either side is refused. Leading zeros do not count against the
    // length. Signs other than a minus, blanks, fractions and hexadecimal forms make the text no
    // number.
    const struct {
        const char* value;
        std::optional<int64_t> number;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"4294967295", 4294967295},
        {"000000000000000012", 12},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"12.7", std::nullopt},
        {"$1F", std::nullopt},
        {"0x10", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"five", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DllNumber(c.value), c.number);
    }
}

TEST(DllArgumentsTest, BufferSizesDefaultGrowForTheTextAndRefuseWhatIsOutOfBounds)
{
    // A size must hold the text and a closing zero: 10 is enough for 9 characters, but 10
    // characters raise it to 11, and 300 characters raise the default to 301. An empty, zero or
    // non-numeric size means the default. Negative sizes and those above 16777216 give no size at
    // all.
    const struct {
        const char* sizeValue;
        size_t textLength;
        std::optional<size_t> size;
    } cases[] = {
        {"", 0, kDefaultDllBufferSize},
        {"0", 3, kDefaultDllBufferSize},
        {"not a number", 3, kDefaultDllBufferSize},
        {"10", 3, 10},
        {"10", 9, 10},
        {"10", 10, 11},
        {"", 300, 301},
        {"16777216", 0, 16777216},
        {"-1", 0, std::nullopt},
        {"16777217", 0, std::nullopt},
        // Its low 32 bits are 0: read as a 32-bit number it would pass for the default.
        {"4294967296", 0, std::nullopt},
        {"99999999999999", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeValue);
        EXPECT_EQ(DllBufferSize(c.sizeValue, c.textLength), c.size);
    }
}

TEST(DllArgumentsTest, NumbersPassAsTheirValueExtendedToTheSlot)
{
    TDllArguments arguments;
    arguments.AddNumber(-1);
    arguments.AddNumber(4294967295);
    arguments.AddNumber(7);
    const std::vector<uintptr_t> slots = arguments.Slots();
    ASSERT_EQ(slots.size(), 3u);
    // Sign-extended from 32 bits, and zero-extended above the signed range, so that a function of a
    // 32-bit parameter reads the same bits either way.
    EXPECT_EQ(slots[0], static_cast<uintptr_t>(-1));
    EXPECT_EQ(slots[1], static_cast<uintptr_t>(0xFFFFFFFFu));
    EXPECT_EQ(slots[2], 7u);
    EXPECT_EQ(arguments.Companion(0), "-1");
    // Companions are read as signed 32-bit numbers, so 4294967295 comes back as -1, the same bits.
    EXPECT_EQ(arguments.Companion(1), "-1");
    EXPECT_EQ(arguments.Companion(2), "7");
}

TEST(DllArgumentsTest, ACellTakesWhatTheFunctionStoresThroughItsAddress)
{
    TDllArguments arguments;
    arguments.AddCell(41);
    arguments.AddCell(5);
    const std::vector<uintptr_t> slots = arguments.Slots();
    // The slot holds the address of the cell, not its number. The memory belongs to the arguments
    // object, which must outlive the call that uses the address.
    int32_t* cell = reinterpret_cast<int32_t*>(slots[0]);
    EXPECT_EQ(*cell, 41);
    *cell = -300;
    // A function that stores a pointer-sized value stays inside the cell; scripts see its low 32 bits.
    const int64_t wide = 0x123456789LL;
    std::memcpy(reinterpret_cast<void*>(slots[1]), &wide, sizeof(wide));
    EXPECT_EQ(arguments.Companion(0), "-300");
    // The low 32 bits of 0x123456789 are 0x23456789, which is 591751049.
    EXPECT_EQ(arguments.Companion(1), "591751049");
}

TEST(DllArgumentsTest, ABufferComesBackWholeAndAWritePastItStaysInItsSlack)
{
    TDllArguments arguments;
    arguments.AddBuffer("abc", 8);
    const std::vector<uintptr_t> slots = arguments.Slots();
    char* buffer = reinterpret_cast<char*>(slots[0]);
    // The bytes behind the text are zero up to the full size of 8, so a function that reads the
    // whole buffer finds nothing stray.
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\0\0\0\0\0", 8));
    // The companion is not cut at the first zero byte: the whole declared size comes back.
    EXPECT_EQ(arguments.Companion(0), std::string("abc\0\0\0\0\0", 8));
    // The sanitizer sees any write beyond the memory of the buffer and its slack.
    std::memset(buffer, 'x', 8 + kDllBufferSlack);
    // The writes into the slack are left out, since the companion covers the 8 declared bytes and
    // no more.
    EXPECT_EQ(arguments.Companion(0), "xxxxxxxx");
}

TEST(ImportLineTest, CutsTheDeclaredPiecesAndTheResultNameOrNothing)
{
    // The line must hold exactly as many commas as there are declared pieces; what follows the
    // last one is the result name, which may be empty. "1,2,3,r" has three commas for two pieces
    // and is refused as a whole. Blanks within a piece are kept.
    const struct {
        const char* text;
        size_t count;
        std::optional<std::vector<std::string>> pieces;
        const char* resultName;
    } cases[] = {
        {"1,2,r", 2, std::vector<std::string>{"1", "2"}, "r"},
        {"1,2,", 2, std::vector<std::string>{"1", "2"}, ""},
        {",,r", 2, std::vector<std::string>{"", ""}, "r"},
        {"a b, c ,r", 2, std::vector<std::string>{"a b", " c "}, "r"},
        {"1,2,3,r", 2, std::nullopt, ""},
        {"1,r", 2, std::nullopt, ""},
        {"r", 1, std::nullopt, ""},
        {"", 1, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TImportCall> call = CutImportLine(c.text, c.count);
        // ASSERT rather than EXPECT, because the lines below dereference both optionals.
        ASSERT_EQ(call.has_value(), c.pieces.has_value());
        if (!call) continue;
        EXPECT_EQ(call->Pieces, *c.pieces);
        EXPECT_EQ(call->ResultName, c.resultName);
    }
    const TImportCall call{{"World", "out", "64"}, "r"};
    // The result name goes ahead of the pieces. 3000000000 lies above the signed 32-bit range, so
    // a signed conversion would show here as a negative number.
    EXPECT_EQ(ImportLibFuncArgument(3000000000u, "Greet", call), "3000000000,Greet,r,World,out,64");
}

} // namespace
