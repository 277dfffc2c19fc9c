// The JPEG library built for Windows encodes and decodes an image in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Compresses a small generated gradient to a JPEG held in memory, decompresses it again and
// compares the result with the source byte by byte. GradientRgb makes the pixels, Encode turns
// them into a JPEG stream, and the test reads that stream back through the decoder. All three use
// one layout, rows from the top without padding and three bytes a pixel, so an index means the
// same byte in source and result.
constexpr int kWidth = 16;
constexpr int kHeight = 8;

std::vector<unsigned char> GradientRgb()
{
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The pixel at x = 2, y = 1 starts at byte (1 * 16 + 2) * 3 = 54.
            unsigned char* p = &pixels[(y * kWidth + x) * 3];
            // The factors keep both ramps within a byte: x ends at 15 * 16 = 240, y at 7 * 32 =
            // 224.
            p[0] = static_cast<unsigned char>(x * 16);
            p[1] = static_cast<unsigned char>(y * 32);
            p[2] = 128;
        }
    return pixels;
}

std::vector<unsigned char> Encode(std::vector<unsigned char>& rgb, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // Must be set before jpeg_create_compress, which already reports errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer makes the library allocate the output; buffer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[cinfo.next_scanline * kWidth * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> encoded(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress leaves the output buffer to the caller, so it is freed here, after the
    // copy.
    std::free(buffer);
    return encoded;
}

} // namespace

TEST(JpegLibrary, RoundTripKeepsSizeAndApproximateColours)
{
    std::vector<unsigned char> rgb = GradientRgb();
    std::vector<unsigned char> encoded = Encode(rgb, 90);
    ASSERT_GT(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[1], 0xD8);

    jpeg_decompress_struct dinfo{};
    jpeg_error_mgr jerr{};
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, encoded.data(), static_cast<unsigned long>(encoded.size()));
    ASSERT_EQ(jpeg_read_header(&dinfo, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&dinfo);
    EXPECT_EQ(dinfo.output_width, static_cast<JDIMENSION>(kWidth));
    EXPECT_EQ(dinfo.output_height, static_cast<JDIMENSION>(kHeight));
    std::vector<unsigned char> decoded(kWidth * kHeight * 3);
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW row = &decoded[dinfo.output_scanline * kWidth * 3];
        jpeg_read_scanlines(&dinfo, &row, 1);
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);

    // JPEG is lossy, so each byte may be off by up to 24.
    for (size_t i = 0; i < rgb.size(); ++i)
        EXPECT_NEAR(decoded[i], rgb[i], 24) << "byte " << i;
}
