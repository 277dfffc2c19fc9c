// The rectangle checksum's walk over a screen copy and its rounding.
#include "commands/rect_checksum.h"

#include <algorithm>
#include <stdexcept>

namespace rect_checksum {

namespace {

// The colour value of a 0x00RRGGBB pixel: red in the low byte.
uint32_t ColorValue(uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}

struct TWalk {
    uint32_t Index = 0;  // the running index k of the last pixel, wrapping as the 32-bit products do
    int64_t Sum = 0;
};

// Adds one column's pixels from Y1 to Y2; false when a stop came before one of them.
bool AddColumn(const TBitmapImage& screen, int32_t x, const TChecksumRect& rect,
               const std::function<bool()>& beforePixel, TWalk& walk)
{
    const auto stride = static_cast<size_t>(screen.Width);
    const uint32_t* pixel = screen.Pixels.data() + static_cast<size_t>(rect.Y1) * stride + static_cast<size_t>(x);
    for (int32_t y = rect.Y1; y <= rect.Y2; ++y, pixel += stride) {
        if (beforePixel && beforePixel()) return false;
        ++walk.Index;
        walk.Sum += static_cast<int32_t>(walk.Index * ColorValue(*pixel));
    }
    return true;
}

// The index moved on over `columns` columns of `rows` pixels each, modulo 2^32.
uint32_t IndexAfter(int64_t columns, int32_t rows)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows));
}

} // namespace

int64_t RectChecksumSum(const TBitmapImage& screen, const TChecksumRect& rect,
                        const std::function<bool()>& beforePixel)
{
    if (rect.X2 < rect.X1 || rect.Y2 < rect.Y1) return 0;
    if (rect.Y1 < 0 || rect.Y2 >= screen.Height) throw std::out_of_range("Scan line index out of range");
    const int32_t rows = rect.Y2 - rect.Y1 + 1;
    const int32_t first = std::max(rect.X1, 0);
    const int32_t last = std::min(rect.X2, screen.Width - 1);
    TWalk walk;
    walk.Index = IndexAfter(static_cast<int64_t>(first) - rect.X1, rows);
    for (int32_t x = first; x <= last; ++x)
        if (!AddColumn(screen, x, rect, beforePixel, walk)) break;
    return walk.Sum;
}

std::string RoundedChecksumText(int64_t sum)
{
    int64_t quotient = sum / 1000;
    int64_t remainder = sum % 1000;
    if (remainder < 0) {
        remainder += 1000;
        --quotient;
    }
    if (remainder > 500 || (remainder == 500 && quotient % 2 != 0)) ++quotient;
    return std::to_string(quotient);
}

} // namespace rect_checksum
