// The image rules of the image commands: packing, colour matching, the needle search and the byte comparison.
#include "commands/image_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace image_search {

namespace {

constexpr size_t kBytesPerPixel = 3;
constexpr int32_t kMaxTolerance = 255;
// At least this many random samples are tried at a candidate, however small the needle.
constexpr int64_t kMinimumSamples = 50;
// The bases of the window hash: one along a row, one down a column (any odd numbers serve; these spread well).
constexpr uint32_t kAlongRowBase = 0x85EBCA77u;
constexpr uint32_t kDownColumnBase = 0x9E3779B1u;
// Window positions tested together for a hash hit before any is looked at alone.
constexpr size_t kScanBlock = 16;

size_t PixelOffset(const TPackedImage& image, int32_t x, int32_t y)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)) * kBytesPerPixel;
}

const uint8_t* PixelAt(const TPackedImage& image, int32_t x, int32_t y)
{
    return image.Bytes.data() + PixelOffset(image, x, y);
}

// The pixel's three bytes as one number, the symbol the window hash weighs.
uint32_t PixelSymbol(const uint8_t* pixel)
{
    return pixel[0] | static_cast<uint32_t>(pixel[1]) << 8 | static_cast<uint32_t>(pixel[2]) << 16;
}

// The same from one four-byte read, for a pixel that is not the picture's last (the fourth byte is the
// next pixel's): cheaper in the rolling loops.
uint32_t InnerPixelSymbol(const uint8_t* pixel)
{
    static_assert(std::endian::native == std::endian::little, "the four-byte read takes the first byte as the lowest");
    uint32_t word = 0;
    std::memcpy(&word, pixel, sizeof word);
    return word & 0xFFFFFFu;
}

// Whether one channel byte lies within the tolerance (2 to 255) of another.
bool ChannelNear(uint8_t a, uint8_t b, int32_t tolerance)
{
    const int32_t difference = a > b ? a - b : b - a;
    return difference < tolerance;
}

// Whether `count` bytes of two rows lie within the tolerance of each other, byte by byte (a pixel matches
// by ColorsMatch exactly when its three channel bytes do). Written for the vectoriser: no early exit inside.
bool BytesNear(const uint8_t* a, const uint8_t* b, size_t count, int32_t tolerance)
{
    const auto limit = static_cast<uint8_t>(tolerance - 1);
    uint8_t far = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t difference = a[i] > b[i] ? static_cast<uint8_t>(a[i] - b[i]) : static_cast<uint8_t>(b[i] - a[i]);
        far |= difference > limit;
    }
    return far == 0;
}

uint32_t Power(uint32_t base, int64_t exponent)
{
    uint32_t result = 1;
    for (; exponent > 0; exponent >>= 1) {
        if (exponent & 1) result *= base;
        base *= base;
    }
    return result;
}

// The samples' generator: fractions in [0, 1) of 2^32 from a linear congruential step, scaled to a range.
int32_t NextSample(uint32_t& seed, int32_t range)
{
    seed = seed * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(range)) >> 32);
}

TImageMatch Reported(const TPackedImage& needle, int32_t x, int32_t y, bool centre)
{
    if (!centre) return {x, y};
    return {x + needle.Width / 2, y + needle.Height / 2};
}

// Matches are found row by row; the result lists them column by column, then row by row, each at the
// place reported for it (its corner or its centre). A counting sort on the column keeps each column's rows in order, however many matches.
std::vector<TImageMatch> ColumnByColumn(const std::vector<TImageMatch>& rowByRow, const TPackedImage& needle,
                                        int32_t positions, bool centre)
{
    std::vector<size_t> starts(static_cast<size_t>(positions) + 1, 0);
    for (const TImageMatch& match : rowByRow) ++starts[static_cast<size_t>(match.X) + 1];
    for (size_t x = 1; x < starts.size(); ++x) starts[x] += starts[x - 1];
    std::vector<TImageMatch> sorted(rowByRow.size());
    for (const TImageMatch& match : rowByRow)
        sorted[starts[static_cast<size_t>(match.X)]++] = Reported(needle, match.X, match.Y, centre);
    return sorted;
}

// The search where matching colours are equal (tolerance 1 or less). Every needle-sized window gets the
// hash sum of v(x+i, y+j) * A^(x+i) * C^(h-1-j) mod 2^32 over its pixels, with A along the rows and C down
// the columns; the needle at (x, y) has A^x times its own hash. The column sums of h rows roll down the
// haystack (two products per pixel), and along each row a running sum gives every window's hash at once
// (one product per pixel): a few passes over memory whatever the content. Only windows whose hash equals
// the needle's are compared, byte for byte, so every match is exact.
class TExactSearch {
public:
    TExactSearch(const TPackedImage& needle, const TPackedImage& haystack)
        : Needle(needle), Haystack(haystack), Positions(haystack.Width - needle.Width + 1),
          RowPowers(static_cast<size_t>(haystack.Width)), Columns(static_cast<size_t>(haystack.Width)),
          Running(static_cast<size_t>(haystack.Width) + 1), Targets(static_cast<size_t>(Positions))
    {
        uint32_t power = 1;
        for (uint32_t& rowPower : RowPowers) {
            rowPower = power;
            power *= kAlongRowBase;
        }
        const uint32_t needleHash = NeedleHash();
        for (int32_t x = 0; x < Positions; ++x) Targets[static_cast<size_t>(x)] = needleHash * RowPowers[static_cast<size_t>(x)];
        LeavingWeight = Power(kDownColumnBase, Needle.Height);
    }

    std::vector<TImageMatch> Run()
    {
        std::vector<TImageMatch> found;
        SumFirstColumns();
        const int32_t lastRow = Haystack.Height - Needle.Height;
        for (int32_t y = 0; y <= lastRow; ++y) {
            if (y > 0) RollColumnsDown(y);
            ScanRow(y, found);
        }
        return found;
    }

private:
    uint32_t NeedleHash() const
    {
        uint32_t hash = 0;
        for (int32_t x = 0; x < Needle.Width; ++x) {
            uint32_t column = 0;
            for (int32_t y = 0; y < Needle.Height; ++y)
                column = column * kDownColumnBase + PixelSymbol(PixelAt(Needle, x, y));
            hash += column * RowPowers[static_cast<size_t>(x)];
        }
        return hash;
    }

    // The column sums of the haystack's top h rows.
    void SumFirstColumns()
    {
        std::fill(Columns.begin(), Columns.end(), 0u);
        const size_t last = Columns.size() - 1;
        for (int32_t y = 0; y < Needle.Height; ++y) {
            const uint8_t* row = PixelAt(Haystack, 0, y);
            for (size_t x = 0; x < last; ++x) Columns[x] = Columns[x] * kDownColumnBase + InnerPixelSymbol(row + 3 * x);
            Columns[last] = Columns[last] * kDownColumnBase + PixelSymbol(row + 3 * last);
        }
    }

    // The column sums moved from rows y-1 .. y+h-2 to rows y .. y+h-1.
    void RollColumnsDown(int32_t y)
    {
        const uint8_t* leaving = PixelAt(Haystack, 0, y - 1);
        const uint8_t* entering = PixelAt(Haystack, 0, y - 1 + Needle.Height);
        const uint32_t leavingWeight = LeavingWeight;
        uint32_t* columns = Columns.data();
        const size_t last = Columns.size() - 1;
        for (size_t x = 0; x < last; ++x)
            columns[x] = columns[x] * kDownColumnBase - InnerPixelSymbol(leaving + 3 * x) * leavingWeight +
                         InnerPixelSymbol(entering + 3 * x);
        columns[last] = columns[last] * kDownColumnBase - PixelSymbol(leaving + 3 * last) * leavingWeight +
                        PixelSymbol(entering + 3 * last);
    }

    // Every window of row y whose hash is the needle's, checked byte for byte.
    void ScanRow(int32_t y, std::vector<TImageMatch>& found)
    {
        uint32_t* running = Running.data();
        const uint32_t* columns = Columns.data();
        const uint32_t* powers = RowPowers.data();
        running[0] = 0;
        for (size_t x = 0; x < Columns.size(); ++x) running[x + 1] = running[x] + columns[x] * powers[x];
        for (size_t start = 0; start < Targets.size(); start += kScanBlock) {
            const size_t end = std::min(start + kScanBlock, Targets.size());
            if (AnyHashHit(start, end)) CheckHashHits(start, end, y, found);
        }
    }

    // Whether a window from `start` to below `end` has the needle's hash: a test without branches, for the
    // vectoriser, since hits are rare.
    bool AnyHashHit(size_t start, size_t end) const
    {
        const uint32_t* running = Running.data();
        const uint32_t* targets = Targets.data();
        const auto width = static_cast<size_t>(Needle.Width);
        uint32_t hit = 0;
        for (size_t x = start; x < end; ++x) hit |= running[x + width] - running[x] == targets[x];
        return hit != 0;
    }

    void CheckHashHits(size_t start, size_t end, int32_t y, std::vector<TImageMatch>& found) const
    {
        const auto width = static_cast<size_t>(Needle.Width);
        for (size_t x = start; x < end; ++x) {
            if (Running[x + width] - Running[x] != Targets[x]) continue;
            const auto column = static_cast<int32_t>(x);
            if (NeedleEqualAt(column, y)) found.push_back({column, y});
        }
    }

    bool NeedleEqualAt(int32_t x, int32_t y) const
    {
        const size_t rowBytes = static_cast<size_t>(Needle.Width) * kBytesPerPixel;
        for (int32_t row = 0; row < Needle.Height; ++row)
            if (std::memcmp(PixelAt(Needle, 0, row), PixelAt(Haystack, x, y + row), rowBytes) != 0) return false;
        return true;
    }

    const TPackedImage& Needle;
    const TPackedImage& Haystack;
    const int32_t Positions;  // window positions along a row
    std::vector<uint32_t> RowPowers;  // A^x
    std::vector<uint32_t> Columns;    // per haystack column: the hash of the h pixels of the current rows
    std::vector<uint32_t> Running;    // Running[x]: the sum of Columns[i] * A^i for i below x
    std::vector<uint32_t> Targets;    // the needle's hash at each position: its own hash times A^x
    uint32_t LeavingWeight = 0;       // C^h, the weight of the row that leaves the column sums
};

// The search within a tolerance (2 to 255): at each position whose pixel matches the needle's top-left
// colour, random needle pixels are tried (the first mismatch rejects), then every pixel. Along each row
// the positions are first marked, without branches, where the top-left pixel matches and where the needle
// pixel least like it (the probe) matches too: a needle mostly of its corner's colour on a haystack mostly
// of that colour is then not sampled at nearly every position.
class TToleranceSearch {
public:
    TToleranceSearch(const TPackedImage& needle, const TPackedImage& haystack, const TImageSearch& search)
        : Needle(needle), Haystack(haystack), Tolerance(std::min(search.Tolerance, kMaxTolerance)),
          Samples(SampleDraws(needle, search.SampleCount)), Seed(search.Seed), Probe(LeastLikeCorner(needle)),
          Marks(static_cast<size_t>(haystack.Width - needle.Width + 1))
    {
    }

    std::vector<TImageMatch> Run()
    {
        std::vector<TImageMatch> found;
        for (int32_t y = 0; y <= Haystack.Height - Needle.Height; ++y) {
            MarkMatches(y, {0, 0}, false);
            MarkMatches(y, Probe, true);
            for (size_t x = 0; x < Marks.size(); ++x) {
                if (!Marks[x]) continue;
                const auto column = static_cast<int32_t>(x);
                if (SamplesMatchAt(column, y) && NeedleNearAt(column, y)) found.push_back({column, y});
            }
        }
        return found;
    }

private:
    // N + 1 draws: FIP_SCANPIXELS held to the needle's pixels, then raised to the minimum.
    static int64_t SampleDraws(const TPackedImage& needle, int32_t sampleCount)
    {
        const int64_t pixels = static_cast<int64_t>(needle.Width) * needle.Height;
        return std::max<int64_t>(std::min<int64_t>(sampleCount, pixels), kMinimumSamples) + 1;
    }

    // The needle pixel whose largest channel difference from the top-left pixel is largest (the first such).
    static TImageMatch LeastLikeCorner(const TPackedImage& needle)
    {
        const uint8_t* corner = needle.Bytes.data();
        TImageMatch best;
        int32_t bestDifference = -1;
        for (int32_t y = 0; y < needle.Height; ++y)
            for (int32_t x = 0; x < needle.Width; ++x) {
                const uint8_t* pixel = PixelAt(needle, x, y);
                int32_t difference = 0;
                for (size_t part = 0; part < kBytesPerPixel; ++part)
                    difference = std::max(difference, std::abs(pixel[part] - corner[part]));
                if (difference <= bestDifference) continue;
                bestDifference = difference;
                best = {x, y};
            }
        return best;
    }

    // Marks the positions of row y where the haystack pixel under the needle's pixel `at` matches it;
    // with `narrow`, only among the positions already marked.
    void MarkMatches(int32_t y, TImageMatch at, bool narrow)
    {
        const uint8_t* colour = PixelAt(Needle, at.X, at.Y);
        const uint8_t* row = PixelAt(Haystack, at.X, y + at.Y);
        const int32_t tolerance = Tolerance;
        uint8_t* marks = Marks.data();
        const size_t count = Marks.size();
        const uint8_t keep = narrow ? 0 : 1;
        for (size_t x = 0; x < count; ++x) {
            const uint8_t* pixel = row + 3 * x;
            const bool near = ChannelNear(pixel[0], colour[0], tolerance) & ChannelNear(pixel[1], colour[1], tolerance) &
                              ChannelNear(pixel[2], colour[2], tolerance);
            marks[x] = static_cast<uint8_t>((marks[x] | keep) & near);
        }
    }

    bool SamplesMatchAt(int32_t x, int32_t y)
    {
        for (int64_t draw = 0; draw < Samples; ++draw) {
            const int32_t rx = NextSample(Seed, Needle.Width);
            const int32_t ry = NextSample(Seed, Needle.Height);
            if (!BytesNear(PixelAt(Needle, rx, ry), PixelAt(Haystack, x + rx, y + ry), kBytesPerPixel, Tolerance))
                return false;
        }
        return true;
    }

    bool NeedleNearAt(int32_t x, int32_t y) const
    {
        const size_t rowBytes = static_cast<size_t>(Needle.Width) * kBytesPerPixel;
        for (int32_t row = 0; row < Needle.Height; ++row)
            if (!BytesNear(PixelAt(Needle, 0, row), PixelAt(Haystack, x, y + row), rowBytes, Tolerance)) return false;
        return true;
    }

    const TPackedImage& Needle;
    const TPackedImage& Haystack;
    const int32_t Tolerance;
    const int64_t Samples;
    uint32_t Seed;
    const TImageMatch Probe;
    std::vector<uint8_t> Marks;  // per position of the current row: 1 where the marked pixels match
};

} // namespace

TPackedImage PackImage(const TBitmapImage& image)
{
    TPackedImage packed;
    packed.Width = image.Width;
    packed.Height = image.Height;
    packed.Bytes.resize(image.Pixels.size() * kBytesPerPixel);
    uint8_t* out = packed.Bytes.data();
    for (const uint32_t pixel : image.Pixels) {
        *out++ = static_cast<uint8_t>(pixel);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel >> 16);
    }
    return packed;
}

uint32_t ColorValueAt(const TPackedImage& image, int32_t x, int32_t y)
{
    const uint8_t* pixel = PixelAt(image, x, y);
    return pixel[2] | static_cast<uint32_t>(pixel[1]) << 8 | static_cast<uint32_t>(pixel[0]) << 16;
}

bool ColorsMatch(uint32_t a, uint32_t b, int32_t tolerance)
{
    if (tolerance <= 0) return a == b;
    const int32_t t = std::min(tolerance, kMaxTolerance);
    for (const int shift : {0, 16, 8}) {
        const int32_t channelA = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t channelB = static_cast<int32_t>((b >> shift) & 0xFF);
        if (channelA <= channelB - t || channelA >= channelB + t) return false;
    }
    return true;
}

std::vector<TImageMatch> FindBitmapIn(const TPackedImage& needle, const TPackedImage& haystack,
                                      const TImageSearch& search)
{
    if (needle.Width <= 0 || needle.Height <= 0) return {};
    if (needle.Width > haystack.Width || needle.Height > haystack.Height) return {};
    // A tolerance of 1 accepts no channel difference: the colours must be equal, as with 0.
    const std::vector<TImageMatch> found = search.Tolerance <= 1 ? TExactSearch(needle, haystack).Run()
                                                                 : TToleranceSearch(needle, haystack, search).Run();
    return ColumnByColumn(found, needle, haystack.Width - needle.Width + 1, search.Centre);
}

int32_t CompareImages(const TPackedImage& first, const TPackedImage& second)
{
    if (first.Width != second.Width || first.Height != second.Height) return -1;
    if (first.Bytes.empty()) return 100;
    const uint8_t* a = first.Bytes.data();
    const uint8_t* b = second.Bytes.data();
    const size_t size = first.Bytes.size();
    uint64_t count = 0;
    for (size_t i = 0; i < size; ++i) count += a[i] == b[i];
    return static_cast<int32_t>(count * 100 / size);
}

} // namespace image_search
