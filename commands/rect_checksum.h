// The checksum of a screen rectangle: every pixel's colour value weighted by its running index, summed exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/bitmap_file.h"

namespace rect_checksum {

// Both corners are included.
struct TChecksumRect {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
};

// The sum of k * v over the rectangle of the screen copy, column by column from X1 to X2 and in each
// column row by row from Y1 to Y2: v is the pixel's colour value (R + G * 256 + B * 65536), k its running
// index from 1, and each product wraps to 32 bits before it is added. The checksum is this sum / 1000;
// the sum itself is exact, so two checksums compare on it. 0 when X2 is below X1 or Y2 below Y1.
// `beforePixel` runs before each pixel that is read (it lets messages run and yields) and returns true
// once a stop is requested: the column then ends, and the walk after it, with the sum so far.
// A column outside the copy counts as black: it moves the running index on by its pixels, adds nothing
// and is not walked (no `beforePixel` for it), so a pixel's weight is its place in the rectangle. A row
// outside the copy throws std::out_of_range before any pixel is read.
int64_t RectChecksumSum(const TBitmapImage& screen, const TChecksumRect& rect,
                        const std::function<bool()>& beforePixel);

// The checksum (sum / 1000) rounded to the nearest whole number, halves to the even one, in decimal.
std::string RoundedChecksumText(int64_t sum);

} // namespace rect_checksum
