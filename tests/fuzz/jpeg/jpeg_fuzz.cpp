// Any bytes read as a JPEG file give a picture or a reason, never both; a picture's pixels fill it and
// are 0x00RRGGBB, and a small one written as a JPEG file reads back at its size.
#include "tests/fuzz/fuzz_support.h"
#include "ui/jpeg_file.h"

namespace {

// Writing again is only tried on pictures this small, to keep every input quick.
constexpr int64_t kRewrittenPixels = 64 * 64;

void CheckWrittenAgain(const TBitmapImage& image)
{
    if (int64_t{image.Width} * image.Height > kRewrittenPixels) return;
    const TJpegEncode written = EncodeJpegFile(image, 75);
    FuzzCheck(written.Bytes.has_value() != !written.Error.empty(), "a written file or a reason, never both");
    FuzzCheck(written.Bytes.has_value(), "a decoded picture can be written");
    const TBitmapDecode again = DecodeJpegFile(*written.Bytes);
    FuzzCheck(again.Image && again.Image->Width == image.Width && again.Image->Height == image.Height,
              "a written picture reads back at its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TBitmapDecode decoded = DecodeJpegFile(FuzzText(data, size));
    FuzzCheck(decoded.Image.has_value() != !decoded.Error.empty(), "a picture or a reason, never both");
    if (!decoded.Image) return 0;
    const TBitmapImage& image = *decoded.Image;
    FuzzCheck(image.Width > 0 && image.Height > 0 && int64_t{image.Width} * image.Height <= kMaxPicturePixels &&
                  image.Pixels.size() == static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height),
              "the pixels fill the picture");
    for (const uint32_t pixel : image.Pixels) FuzzCheck(pixel <= 0xFFFFFF, "pixels are 0x00RRGGBB");
    CheckWrittenAgain(image);
    return 0;
}
