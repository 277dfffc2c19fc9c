// Any bytes read as a bitmap file give a picture or a reason, never both; a picture's pixels fill it, are
// 0x00RRGGBB, and written as a 24-bit file read back as the same picture.
#include "tests/fuzz/fuzz_support.h"
#include "ui/bitmap_file.h"

namespace {

bool FillsItsSize(const TBitmapImage& image)
{
    return image.Width > 0 && image.Height > 0 && int64_t{image.Width} * image.Height <= kMaxPicturePixels &&
           image.Pixels.size() == static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
}

bool HasOnlyColours(const TBitmapImage& image)
{
    for (const uint32_t pixel : image.Pixels)
        if (pixel > 0xFFFFFF) return false;
    return true;
}

void CheckWrittenAgain(const TBitmapImage& image)
{
    const TBitmapDecode again = DecodeBitmapFile(EncodeBitmapFile(image));
    FuzzCheck(again.Image.has_value(), "a written picture reads back");
    FuzzCheck(again.Image->Width == image.Width && again.Image->Height == image.Height &&
                  again.Image->Pixels == image.Pixels,
              "a written picture reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TBitmapDecode decoded = DecodeBitmapFile(FuzzText(data, size));
    FuzzCheck(decoded.Image.has_value() != !decoded.Error.empty(), "a picture or a reason, never both");
    if (!decoded.Image) return 0;
    FuzzCheck(FillsItsSize(*decoded.Image), "the pixels fill the picture");
    FuzzCheck(HasOnlyColours(*decoded.Image), "pixels are 0x00RRGGBB");
    CheckWrittenAgain(*decoded.Image);
    return 0;
}
