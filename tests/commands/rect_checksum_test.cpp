// The rectangle checksum: weights by running index, 32-bit products, the stop, rectangles reaching out of the screen copy, and the rounding of the checksum text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/rect_checksum.h"

namespace {

using rect_checksum::RectChecksumSum;
using rect_checksum::RoundedChecksumText;
using rect_checksum::TChecksumRect;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// 0x00RRGGBB pixels whose colour values (R + G * 256 + B * 65536) are 1, 2, 3 and 4.
const TBitmapImage kSquare{2, 2, {0x010000, 0x030000, 0x020000, 0x040000}};

int64_t Sum(const TBitmapImage& screen, const TChecksumRect& rect) { return RectChecksumSum(screen, rect, nullptr); }

TEST(RectChecksum, WeighsEachPixelByItsPlaceInTheWalk)
{
    std::vector<uint32_t> column(256, 0);
    column.back() = kWhite;
    const TBitmapImage tall{1, 256, column};
    const TBitmapImage white{1, 1, {kWhite}};
    const TBitmapImage swapped{2, 2, {0x020000, 0x040000, 0x010000, 0x030000}};
    const struct {
        const char* name;
        const TBitmapImage& screen;
        TChecksumRect rect;
        int64_t expected;
    } cases[] = {
        {"one white pixel", white, {0, 0, 0, 0}, 16777215},
        // Column by column: (0,0) = 1, (0,1) = 2, (1,0) = 3, (1,1) = 4, weighted 1 to 4 (index * value).
        {"the square", kSquare, {0, 0, 1, 1}, 1 * 1 + 2 * 2 + 3 * 3 + 4 * 4},
        {"the same colours swapped", swapped, {0, 0, 1, 1}, 1 * 2 + 2 * 1 + 3 * 4 + 4 * 3},
        {"one row", kSquare, {0, 1, 1, 1}, 1 * 2 + 2 * 4},
        {"the 256th pixel white: 256 * 16777215 wraps to -256", tall, {0, 0, 0, 255}, -256},
        {"X2 below X1", kSquare, {1, 0, 0, 1}, 0},
        {"Y2 below Y1, even out of the copy", kSquare, {0, 5, 1, 4}, 0},
        // Columns out of the copy count as black pixels: (-1) takes indexes 1 and 2, (2) adds nothing.
        {"columns out on both sides", kSquare, {-1, 0, 2, 1}, 3 * 1 + 4 * 2 + 5 * 3 + 6 * 4},
        {"wholly right of the copy", kSquare, {2, 0, 9, 1}, 0},
        // 2^31 columns of 2 pixels move the index on by 2^32: the square's own weights again.
        {"2^31 columns to the left", kSquare, {kMin, 0, 1, 1}, 1 * 1 + 2 * 2 + 3 * 3 + 4 * 4},
        {"up to the largest column", kSquare, {0, 0, kMax, 1}, 1 * 1 + 2 * 2 + 3 * 3 + 4 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sum(c.screen, c.rect), c.expected);
    }
}

TEST(RectChecksum, ARowOutOfTheCopyThrowsBeforeAnyPixel)
{
    const TChecksumRect rects[] = {{0, 0, 1, 2}, {0, -1, 1, 1}, {5, 0, 9, 2}, {0, kMin, 0, kMax}};
    for (const TChecksumRect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.X1 << "," << rect.Y1 << "," << rect.X2 << "," << rect.Y2);
        int pixels = 0;
        EXPECT_THROW(RectChecksumSum(kSquare, rect, [&] { return ++pixels, false; }), std::out_of_range);
        EXPECT_EQ(pixels, 0);
    }
}

// The hook runs before each pixel read; once it asks to stop, that pixel and every later one are left out.
TEST(RectChecksum, AStopEndsTheColumnAndTheWalk)
{
    const struct {
        int stopAt;  // the hook call that asks to stop; 0: none does
        int64_t expected;
        int calls;
    } cases[] = {
        {0, 1 * 1 + 2 * 2 + 3 * 3 + 4 * 4, 4},
        {1, 0, 1},
        {2, 1 * 1, 2},                  // inside the first column
        {3, 1 * 1 + 2 * 2, 3},          // at the start of the second
        {4, 1 * 1 + 2 * 2 + 3 * 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        int calls = 0;
        EXPECT_EQ(RectChecksumSum(kSquare, {0, 0, 1, 1}, [&] { return ++calls == c.stopAt; }), c.expected);
        EXPECT_EQ(calls, c.calls);
    }
    // Columns out of the copy are not walked: the hook runs for the four pixels read.
    int calls = 0;
    RectChecksumSum(kSquare, {-3, 0, 7, 1}, [&] { return ++calls, false; });
    EXPECT_EQ(calls, 4);
}

TEST(RoundedChecksumText, RoundsTheThousandthHalvesToEven)
{
    const struct {
        int64_t sum;
        const char* expected;
    } cases[] = {
        {16777215, "16777"}, {0, "0"},       {499, "0"},     {500, "0"},      {501, "1"},
        {1500, "2"},         {2500, "2"},    {2499, "2"},    {2501, "3"},     {-499, "0"},
        {-500, "0"},         {-501, "-1"},   {-1500, "-2"},  {-2500, "-2"},   {-2501, "-3"},
        {-256, "0"},         {int64_t{1} << 40, "1099511628"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(RoundedChecksumText(c.sum), c.expected);
    }
}

} // namespace
