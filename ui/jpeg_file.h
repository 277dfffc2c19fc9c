// JPEG files decoded into pixels by libjpeg-turbo, with the library's errors and warnings returned as a reason instead of ending the process.
#pragma once

#include <string_view>

#include "ui/bitmap_file.h"

// The picture, or none and why not (the library's message for bad or truncated data).
TBitmapDecode DecodeJpegFile(std::string_view bytes);
