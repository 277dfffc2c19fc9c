// Bitmap files decoded into pixels.
#include "ui/bitmap_file.h"

TBitmapDecode DecodeBitmapFile(std::string_view) { return {std::nullopt, "bitmap files cannot be read yet"}; }
