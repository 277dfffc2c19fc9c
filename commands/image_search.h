// The pixels the image commands compare and search: pictures packed to 3 bytes per pixel, colours matched within a tolerance, every place a needle shows in a haystack, and the byte comparison of two pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/bitmap_file.h"

namespace image_search {

// A picture at 24 bits per pixel: blue, green and red bytes for each pixel, rows from the top, no padding.
struct TPackedImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bytes;  // Width * Height * 3
};

// The picture's pixels packed once, so that the searches read memory directly.
TPackedImage PackImage(const TBitmapImage& image);
// The colour value (R + G * 256 + B * 65536) of a pixel inside the picture.
uint32_t ColorValueAt(const TPackedImage& image, int32_t x, int32_t y);

// Whether colour `a` matches colour `b`: equal, with a tolerance of 0 or less; otherwise (the tolerance
// held at 255) each channel of `a` lies strictly between `b`'s less the tolerance and `b`'s plus it, so a
// tolerance t accepts channel differences up to t - 1.
bool ColorsMatch(uint32_t a, uint32_t b, int32_t tolerance);

struct TImageMatch {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TImageMatch&, const TImageMatch&) = default;
};

struct TImageSearch {
    int32_t Tolerance = 0;
    // FIP_SCANPIXELS: how many needle pixels, drawn at random, are tried at a candidate before all of them.
    int32_t SampleCount = 100;
    bool Centre = false;  // mode 1: report the centre (x + w div 2, y + h div 2), not the top-left corner
    uint32_t Seed = 0;    // the random samples' seed (the commands take it from the clock)
};

// Every place where each needle pixel matches the haystack pixel under it (ColorsMatch with the search's
// tolerance), in the order column by column, then row by row. None when the needle is larger than the
// haystack in either direction or has no pixels.
std::vector<TImageMatch> FindBitmapIn(const TPackedImage& needle, const TPackedImage& haystack,
                                      const TImageSearch& search);

// The percentage of equal bytes of two pictures of one size (the fraction cut off); -1 when their widths
// or heights differ; 100 for two pictures without pixels.
int32_t CompareImages(const TPackedImage& first, const TPackedImage& second);

} // namespace image_search
