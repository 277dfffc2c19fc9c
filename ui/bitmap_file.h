// Bitmap files (.bmp) decoded into pixels, with every header field and size checked against the file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

TBitmapDecode DecodeBitmapFile(std::string_view bytes);
