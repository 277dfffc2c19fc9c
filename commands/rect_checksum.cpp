// The rectangle checksum's walk over a screen copy and its rounding.
#include "commands/rect_checksum.h"

#include <stdexcept>

namespace rect_checksum {

namespace {

int64_t ColorValue(uint32_t pixel)
{
    const uint32_t red = (pixel >> 16) & 0xFF;
    const uint32_t green = (pixel >> 8) & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return red | green << 8 | blue << 16;
}

// The 32-bit product of the index and the value, wrapped as two's complement.
int64_t WrappedProduct(uint32_t index, uint32_t value)
{
    return static_cast<int32_t>(index * value);
}

} // namespace

int64_t RectChecksumSum(const TBitmapImage& screen, const TChecksumRect& rect,
                        const std::function<bool()>& beforePixel)
{
    int64_t sum = 0;
    uint32_t index = 0;
    for (int64_t x = rect.X1; x <= rect.X2; ++x) {
        bool stopped = false;
        for (int64_t y = rect.Y1; y <= rect.Y2; ++y) {
            if (beforePixel && beforePixel()) {
                stopped = true;
                break;
            }
            if (y < 0 || y >= screen.Height) throw std::out_of_range("Scan line index out of range");
            ++index;
            if (x < 0 || x >= screen.Width) continue;
            const uint32_t pixel = screen.Pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.Width) +
                                                 static_cast<size_t>(x)];
            sum += WrappedProduct(index, static_cast<uint32_t>(ColorValue(pixel)));
        }
        if (stopped) break;
    }
    return sum;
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
