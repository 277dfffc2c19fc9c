// The image search rules: colour matching, the needle search against a plain every-pixel search on many small pictures, the byte comparison, and pictures read from bitmap files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "commands/image_search.h"
#include "tests/ui/bitmap_maker.h"
#include "ui/bitmap_file.h"

namespace {

using namespace image_search;

// A picture of 0x00RRGGBB pixels, top row first.
TPackedImage Picture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    return PackImage(TBitmapImage{width, height, pixels});
}

// The part of `image` at (x, y) of the given size.
TPackedImage Cut(const TPackedImage& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    TPackedImage part{width, height, {}};
    for (int32_t row = 0; row < height; ++row) {
        const auto start = image.Bytes.begin() + ((y + row) * image.Width + x) * 3;
        part.Bytes.insert(part.Bytes.end(), start, start + width * 3);
    }
    return part;
}

// A picture of distinct colours: red steps by 5 from pixel to pixel, so that no two match within 5.
TPackedImage Distinct(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < width * height; ++i) pixels.push_back(static_cast<uint32_t>(i * 5) << 16 | 0x4080);
    return Picture(width, height, pixels);
}

// The plain search: every needle pixel compared at every position, column by column.
std::vector<TImageMatch> PlainSearch(const TPackedImage& needle, const TPackedImage& haystack, const TImageSearch& search)
{
    std::vector<TImageMatch> matches;
    if (needle.Width <= 0 || needle.Height <= 0) return matches;
    for (int32_t x = 0; x + needle.Width <= haystack.Width; ++x)
        for (int32_t y = 0; y + needle.Height <= haystack.Height; ++y) {
            bool all = true;
            for (int32_t ny = 0; ny < needle.Height && all; ++ny)
                for (int32_t nx = 0; nx < needle.Width && all; ++nx)
                    all = ColorsMatch(ColorValueAt(needle, nx, ny), ColorValueAt(haystack, x + nx, y + ny),
                                      search.Tolerance);
            if (!all) continue;
            matches.push_back(search.Centre ? TImageMatch{x + needle.Width / 2, y + needle.Height / 2} : TImageMatch{x, y});
        }
    return matches;
}

TEST(ColorsMatch, EqualWithoutToleranceAndStrictlyWithinIt)
{
    const uint32_t base = 0x506070;  // colour value: red 0x70, green 0x60, blue 0x50
    const struct {
        const char* name;
        uint32_t a;
        uint32_t b;
        int32_t tolerance;
        bool expected;
    } cases[] = {
        {"equal, tolerance 0", base, base, 0, true},
        {"red off by 1, tolerance 0", base, base + 1, 0, false},
        {"equal, negative tolerance", base, base, -4, true},
        {"blue off by 1, negative tolerance", base, base + 0x10000, -4, false},
        {"equal, tolerance 1", base, base, 1, true},
        {"green off by 1, tolerance 1", base, base + 0x100, 1, false},
        {"red 9 above, tolerance 10", base, base + 9, 10, true},
        {"red 9 below, tolerance 10", base, base - 9, 10, true},
        {"red 10 above, tolerance 10", base, base + 10, 10, false},
        {"red 10 below, tolerance 10", base, base - 10, 10, false},
        {"green 9 above, tolerance 10", base, base + 0x900, 10, true},
        {"green 10 below, tolerance 10", base, base - 0xA00, 10, false},
        {"blue 9 below, tolerance 10", base, base - 0x90000, 10, true},
        {"blue 10 above, tolerance 10", base, base + 0xA0000, 10, false},
        {"every channel 9 off, tolerance 10", base, base + 0x090909, 10, true},
        {"254 apart, tolerance 255", 0, 0x0000FE, 255, true},
        {"255 apart, tolerance 255", 0, 0x0000FF, 255, false},
        {"254 apart, tolerance 300 held at 255", 0, 0xFE0000, 300, true},
        {"255 apart, tolerance 300 held at 255", 0, 0xFF0000, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorsMatch(c.a, c.b, c.tolerance), c.expected);
        EXPECT_EQ(ColorsMatch(c.b, c.a, c.tolerance), c.expected);
    }
}

TEST(FindBitmapIn, FindsEveryPlaceInColumnOrder)
{
    const uint32_t o = 0x101010;
    const uint32_t k = 0xF0E0D0;
    const uint32_t n = 0xF5E0D0;  // k with 5 more red
    // 6 x 4; the 2 x 1 needle "k k" shows at (3, 0), (0, 3), (1, 1) and (2, 1), and "n k" at (4, 2).
    const TPackedImage haystack = Picture(6, 4, {
        o, o, o, k, k, o,
        o, k, k, k, o, o,
        o, o, o, o, n, k,
        k, k, o, o, o, o,
    });
    const TPackedImage pair = Picture(2, 1, {k, k});
    const TPackedImage column = Picture(1, 2, {k, o});
    const TImageSearch exact;
    TImageSearch near;
    near.Tolerance = 6;
    TImageSearch centre;
    centre.Centre = true;
    const struct {
        const char* name;
        TPackedImage needle;
        TImageSearch search;
        std::vector<TImageMatch> expected;
    } cases[] = {
        {"exact, in column order", pair, exact, {{0, 3}, {1, 1}, {2, 1}, {3, 0}}},
        {"within a tolerance", pair, near, {{0, 3}, {1, 1}, {2, 1}, {3, 0}, {4, 2}}},
        {"centres", pair, centre, {{1, 3}, {2, 1}, {3, 1}, {4, 0}}},
        {"a column needle", column, exact, {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 2}}},
        {"1 x 1", Picture(1, 1, {n}), exact, {{4, 2}}},
        {"1 x 1, centre is the pixel", Picture(1, 1, {n}), centre, {{4, 2}}},
        {"the haystack itself", haystack, exact, {{0, 0}}},
        {"the haystack itself, centre", haystack, centre, {{3, 2}}},
        {"a picture of the haystack's size that differs", Picture(6, 4, std::vector<uint32_t>(24, o)), exact, {}},
        {"wider than the haystack", Picture(7, 1, std::vector<uint32_t>(7, o)), exact, {}},
        {"taller than the haystack", Picture(1, 5, std::vector<uint32_t>(5, o)), exact, {}},
        {"no pixels", Picture(0, 0, {}), exact, {}},
        {"no rows", Picture(3, 0, {}), exact, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindBitmapIn(c.needle, haystack, c.search), c.expected);
    }
}

TEST(FindBitmapIn, FindsANeedleCutAtEveryEdgeAndCorner)
{
    const TPackedImage haystack = Distinct(9, 7);
    const int32_t w = 3;
    const int32_t h = 2;
    const int32_t right = haystack.Width - w;
    const int32_t bottom = haystack.Height - h;
    const TImageMatch places[] = {
        {0, 0}, {right, 0}, {0, bottom}, {right, bottom},  // corners
        {4, 0}, {4, bottom}, {0, 3}, {right, 3},           // edges
        {4, 3},                                            // inside
    };
    for (const TImageMatch& place : places)
        for (const int32_t tolerance : {0, 5}) {
            SCOPED_TRACE(testing::Message() << "at " << place.X << "," << place.Y << ", tolerance " << tolerance);
            TImageSearch search;
            search.Tolerance = tolerance;
            const std::vector<TImageMatch> expected{place};
            EXPECT_EQ(FindBitmapIn(Cut(haystack, place.X, place.Y, w, h), haystack, search), expected);
        }
}

// Pictures of few, near colours, so that most positions match in part: the fast search must give exactly
// what the plain one gives, for every tolerance, sample count and seed.
TEST(FindBitmapIn, AgreesWithThePlainSearchOnManyPictures)
{
    std::mt19937 random(17);
    const uint8_t levels[] = {100, 101, 102, 108, 109, 110, 120};
    const int32_t tolerances[] = {-3, 0, 1, 2, 3, 10, 11, 255, 400};
    auto pick = [&](int32_t below) { return static_cast<int32_t>(random() % static_cast<uint32_t>(below)); };
    auto colour = [&](int32_t kinds) {
        uint32_t value = 0;
        for (int part = 0; part < 3; ++part) value = value << 8 | levels[pick(kinds)];
        return value;
    };
    for (int round = 0; round < 1500; ++round) {
        const int32_t kinds = 1 + pick(3);
        const int32_t width = 1 + pick(round % 10 == 0 ? 40 : 9);
        const int32_t height = 1 + pick(round % 10 == 0 ? 30 : 7);
        std::vector<uint32_t> pixels;
        for (int32_t i = 0; i < width * height; ++i) pixels.push_back(colour(kinds));
        const TPackedImage haystack = Picture(width, height, pixels);
        const int32_t w = 1 + pick(std::min(width + 1, 5));
        const int32_t h = 1 + pick(std::min(height + 1, 5));
        TPackedImage needle;
        if (w <= width && h <= height && pick(2) == 0) {
            needle = Cut(haystack, pick(width - w + 1), pick(height - h + 1), w, h);
        } else {
            std::vector<uint32_t> own;
            for (int32_t i = 0; i < w * h; ++i) own.push_back(colour(kinds));
            needle = Picture(w, h, own);
        }
        TImageSearch search;
        search.Tolerance = tolerances[pick(static_cast<int32_t>(std::size(tolerances)))];
        search.SampleCount = pick(4) == 0 ? -1 : pick(120);
        search.Centre = pick(2) == 0;
        search.Seed = random();
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << w << "x" << h << " in " << width << "x" << height
                                        << ", tolerance " << search.Tolerance);
        ASSERT_EQ(FindBitmapIn(needle, haystack, search), PlainSearch(needle, haystack, search));
    }
}

// One colour everywhere but for a single pixel of the needle: windows that share all but one pixel with
// the needle must all be refused, and a haystack of the needle's colour alone matches everywhere.
TEST(FindBitmapIn, RefusesWindowsThatDifferInOnePixel)
{
    const uint32_t flat = 0x202020;
    std::vector<uint32_t> almost(16 * 16, flat);
    almost[7 * 16 + 9] = flat + 1;
    const TPackedImage needle = Picture(16, 16, almost);
    const TPackedImage haystack = Picture(64, 48, std::vector<uint32_t>(64 * 48, flat));
    for (const int32_t tolerance : {0, 1}) {
        TImageSearch search;
        search.Tolerance = tolerance;
        EXPECT_TRUE(FindBitmapIn(needle, haystack, search).empty()) << "tolerance " << tolerance;
    }
    TImageSearch near;
    near.Tolerance = 2;
    EXPECT_EQ(FindBitmapIn(needle, haystack, near).size(), size_t{49 * 33});
}

TEST(CompareImages, GivesThePercentageOfEqualBytes)
{
    const TPackedImage picture = Picture(2, 1, {0x112233, 0x445566});
    const struct {
        const char* name;
        TPackedImage other;
        int32_t expected;
    } cases[] = {
        {"itself", picture, 100},
        {"other width", Picture(1, 1, {0x112233}), -1},
        {"other height", Picture(2, 2, {0x112233, 0x445566, 0, 0}), -1},
        {"4 of 6 bytes equal: 66.6 cut to 66", Picture(2, 1, {0x112233, 0x005500}), 66},
        {"1 of 6 bytes equal: 16.6 cut to 16", Picture(2, 1, {0x002200, 0x000000}), 16},
        {"nothing equal", Picture(2, 1, {0, 0}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareImages(picture, c.other), c.expected);
    }
    EXPECT_EQ(CompareImages(Picture(0, 0, {}), Picture(0, 0, {})), 100);
    EXPECT_EQ(CompareImages(Picture(0, 3, {}), Picture(0, 3, {})), 100);
}

// The way from a file to a search: a bottom-up 24-bit file is found in itself at its corner, and the same
// file whose header claims more rows than it holds is refused with the reason, so no search runs on it.
TEST(FindBitmapIn, SearchesPicturesReadFromBitmapFiles)
{
    using bitmap_maker::BitmapFileBytes;
    using bitmap_maker::BitmapRows;
    const std::vector<uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x654321, 0xFFFFFF};
    const std::string file = BitmapFileBytes({3, 2, 24}, BitmapRows(3, 2, 24, colours));
    const TBitmapDecode decoded = DecodeBitmapFile(file);
    ASSERT_TRUE(decoded.Image) << decoded.Error;
    const TPackedImage haystack = PackImage(*decoded.Image);
    EXPECT_EQ(ColorValueAt(haystack, 0, 1), 0x563412u);  // 0x123456 as R + G * 256 + B * 65536
    const std::vector<TImageMatch> corner{{0, 0}};
    EXPECT_EQ(FindBitmapIn(haystack, haystack, TImageSearch{}), corner);
    const std::vector<TImageMatch> secondRow{{1, 1}};
    EXPECT_EQ(FindBitmapIn(Cut(haystack, 1, 1, 2, 1), haystack, TImageSearch{}), secondRow);

    std::string taller = file;
    bitmap_maker::SetU32(taller, 22, 3);
    const TBitmapDecode refused = DecodeBitmapFile(taller);
    EXPECT_FALSE(refused.Image);
    EXPECT_NE(refused.Error.find("pixel data runs past the end"), std::string::npos) << refused.Error;
}

} // namespace
