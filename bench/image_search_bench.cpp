// Benchmark of the image search on in-memory pictures: a 32 x 32 needle near the end of a 1920 x 1080 haystack, exact and within a tolerance, on plain and on treacherous content, beside one pass over the haystack's bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "commands/image_search.h"

using namespace image_search;

namespace {

constexpr int32_t kHaystackWidth = 1920;
constexpr int32_t kHaystackHeight = 1080;
constexpr int32_t kNeedleSize = 32;
constexpr int32_t kNeedleX = 1850;  // near the end: the last columns and rows searched
constexpr int32_t kNeedleY = 1030;
constexpr int kRounds = 9;
constexpr double kExactGoalMs = 5;
constexpr double kToleranceGoalMs = 480;  // what the popular template matcher takes for the exact needle

// A small generator of its own, so that the pictures are the same on every machine.
struct TBenchRandom {
    uint32_t State = 12345;
    uint32_t Next()
    {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
};

// A screen-like picture: rectangles of flat colour with some noise.
TPackedImage ScreenLike()
{
    TPackedImage image{kHaystackWidth, kHaystackHeight, std::vector<uint8_t>(size_t{kHaystackWidth} * kHaystackHeight * 3)};
    TBenchRandom random;
    for (int32_t y = 0; y < kHaystackHeight; ++y)
        for (int32_t x = 0; x < kHaystackWidth; ++x) {
            const uint32_t block = static_cast<uint32_t>((x / 40) * 7919 + (y / 24) * 104729);
            uint32_t colour = block * 2654435761u >> 8;
            if (random.Next() % 16 == 0) colour = random.Next();
            uint8_t* pixel = image.Bytes.data() + (static_cast<size_t>(y) * kHaystackWidth + x) * 3;
            for (int part = 0; part < 3; ++part) pixel[part] = static_cast<uint8_t>(colour >> (8 * part));
        }
    return image;
}

// A picture almost all of one colour, with a few pixels of another here and there: nearly every position
// matches a needle's top-left pixel of that colour.
TPackedImage MostlyOneColour(uint8_t value)
{
    TPackedImage image{kHaystackWidth, kHaystackHeight,
                       std::vector<uint8_t>(size_t{kHaystackWidth} * kHaystackHeight * 3, value)};
    TBenchRandom random;
    for (size_t at = 0; at < image.Bytes.size(); at += 3)
        if (random.Next() % 50 == 0) image.Bytes[at + random.Next() % 3] = static_cast<uint8_t>(value + 100);
    return image;
}

// The needle cut out of the haystack at (kNeedleX, kNeedleY).
TPackedImage NeedleOf(const TPackedImage& haystack)
{
    TPackedImage needle{kNeedleSize, kNeedleSize, {}};
    for (int32_t y = 0; y < kNeedleSize; ++y) {
        const uint8_t* row = haystack.Bytes.data() + (static_cast<size_t>(kNeedleY + y) * haystack.Width + kNeedleX) * 3;
        needle.Bytes.insert(needle.Bytes.end(), row, row + kNeedleSize * 3);
    }
    return needle;
}

template <typename Work>
double MedianMilliseconds(Work work)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One search timed; false when it does not find the needle where it was cut out, and only there.
bool BenchSearch(const char* label, const TPackedImage& haystack, const TPackedImage& needle, int32_t tolerance,
                 double goalMs)
{
    TImageSearch search;
    search.Tolerance = tolerance;
    search.Seed = 42;
    std::vector<TImageMatch> matches;
    const double ms = MedianMilliseconds([&] { matches = FindBitmapIn(needle, haystack, search); });
    std::printf("%s, tolerance %d: %.2f ms per search (median of %d; goal under %.0f ms)\n", label, tolerance, ms,
                kRounds, goalMs);
    const bool found = std::find(matches.begin(), matches.end(), TImageMatch{kNeedleX, kNeedleY}) != matches.end();
    if (!found || (tolerance == 0 && matches.size() != 1)) {
        std::fprintf(stderr, "%s: %zu matches, the needle %s among them\n", label, matches.size(), found ? "is" : "is not");
        return false;
    }
    return true;
}

// The yardstick: one plain pass reading every byte of the haystack.
void BenchOnePass(const TPackedImage& haystack)
{
    uint64_t total = 0;
    const double ms = MedianMilliseconds([&] {
        uint64_t sum = 0;
        for (const uint8_t byte : haystack.Bytes) sum += byte;
        total += sum;
    });
    std::printf("one pass over the haystack's %zu bytes: %.2f ms (sum %llu)\n", haystack.Bytes.size(), ms,
                static_cast<unsigned long long>(total % 1000));
}

} // namespace

int main()
{
    std::printf("haystack %d x %d, needle %d x %d at (%d, %d)\n", kHaystackWidth, kHaystackHeight, kNeedleSize,
                kNeedleSize, kNeedleX, kNeedleY);
    const TPackedImage screen = ScreenLike();
    const TPackedImage flat = MostlyOneColour(0x40);
    BenchOnePass(screen);
    bool ok = true;
    ok &= BenchSearch("screen-like picture", screen, NeedleOf(screen), 0, kExactGoalMs);
    ok &= BenchSearch("screen-like picture", screen, NeedleOf(screen), 8, kToleranceGoalMs);
    ok &= BenchSearch("almost one colour, the needle's corner nearly everywhere", flat, NeedleOf(flat), 0, kExactGoalMs);
    ok &= BenchSearch("almost one colour, the needle's corner nearly everywhere", flat, NeedleOf(flat), 8,
                      kToleranceGoalMs);
    return ok ? 0 : 1;
}
