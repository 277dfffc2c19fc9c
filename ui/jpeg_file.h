// JPEG files decoded into pixels and encoded from them by libjpeg-turbo, with the library's errors and warnings returned as a reason instead of ending the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/bitmap_file.h"

// The picture, or none and why not (the library's message for bad or truncated data).
TBitmapDecode DecodeJpegFile(std::string_view bytes);

// The JPEG file's bytes, or none and why not.
struct TJpegEncode {
    std::optional<std::string> Bytes;
    std::string Error;
};

// The picture as a baseline JPEG file of `quality` (1 to 100; held to that range).
TJpegEncode EncodeJpegFile(const TBitmapImage& image, int quality);
