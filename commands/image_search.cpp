// The image rules of the image commands: packing, colour matching, the needle search and the byte comparison.
#include "commands/image_search.h"

#include <algorithm>

namespace image_search {

namespace {

constexpr size_t kBytesPerPixel = 3;

size_t PixelOffset(const TPackedImage& image, int32_t x, int32_t y)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)) * kBytesPerPixel;
}

// Whether every needle pixel matches the haystack pixel under it with the needle's corner at (x, y).
bool NeedleMatchesAt(const TPackedImage& needle, const TPackedImage& haystack, int32_t x, int32_t y,
                     int32_t tolerance)
{
    for (int32_t ny = 0; ny < needle.Height; ++ny)
        for (int32_t nx = 0; nx < needle.Width; ++nx)
            if (!ColorsMatch(ColorValueAt(needle, nx, ny), ColorValueAt(haystack, x + nx, y + ny), tolerance))
                return false;
    return true;
}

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
    const uint8_t* pixel = image.Bytes.data() + PixelOffset(image, x, y);
    return pixel[2] | static_cast<uint32_t>(pixel[1]) << 8 | static_cast<uint32_t>(pixel[0]) << 16;
}

bool ColorsMatch(uint32_t a, uint32_t b, int32_t tolerance)
{
    if (tolerance <= 0) return a == b;
    const int32_t t = std::min(tolerance, 255);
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
    std::vector<TImageMatch> matches;
    if (needle.Width <= 0 || needle.Height <= 0) return matches;
    if (needle.Width > haystack.Width || needle.Height > haystack.Height) return matches;
    for (int32_t x = 0; x <= haystack.Width - needle.Width; ++x)
        for (int32_t y = 0; y <= haystack.Height - needle.Height; ++y) {
            if (!NeedleMatchesAt(needle, haystack, x, y, search.Tolerance)) continue;
            if (search.Centre)
                matches.push_back({x + needle.Width / 2, y + needle.Height / 2});
            else
                matches.push_back({x, y});
        }
    return matches;
}

int32_t CompareImages(const TPackedImage& first, const TPackedImage& second)
{
    if (first.Width != second.Width || first.Height != second.Height) return -1;
    if (first.Bytes.empty()) return 100;
    uint64_t count = 0;
    for (size_t i = 0; i < first.Bytes.size(); ++i) count += first.Bytes[i] == second.Bytes[i];
    return static_cast<int32_t>(count * 100 / first.Bytes.size());
}

} // namespace image_search
