// Bitmap files (.bmp): decoded into pixels with every header field and size checked against the file's bytes, and written as 24-bit pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most pixels a decoded picture may have (128 MB of pixels): a header that asks for more is refused
// before anything is allocated.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;

// An image of 32-bit pixels, 0x00RRGGBB, row by row from the top.
struct TBitmapImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

// The image, or none and why not ("not a bitmap file", "the file is shorter than its header says", ...).
struct TBitmapDecode {
    std::optional<TBitmapImage> Image;
    std::string Error;
};

// Reads a bitmap file: the file header with the core, info, V4 or V5 header; 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed, with colour masks, or run-length encoded (4 and 8 bits), bottom-up or top-down.
TBitmapDecode DecodeBitmapFile(std::string_view bytes);

// The picture as a 24-bit Windows bitmap file: an info header, rows bottom-up, each padded to 4 bytes.
// Empty for a picture without pixels or of more than kMaxPicturePixels.
std::string EncodeBitmapFile(const TBitmapImage& image);
