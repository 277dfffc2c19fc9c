// JPEG files written from pixels: they decode back to about the same picture, the quality shows in the size, and pictures that cannot be written give a reason.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ui/jpeg_file.h"

namespace {

// Blocks of flat colour, as a screen shows them: 8 by 8 pixel blocks of four colours.
TBitmapImage Blocks(int32_t width, int32_t height)
{
    constexpr uint32_t kColours[] = {0xFF0000, 0x00C000, 0x2040FF, 0xF0F0F0};
    TBitmapImage image{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image.Pixels.push_back(kColours[(x / 8 + y / 8) % 4]);
    return image;
}

int ChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (const int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

TEST(JpegFile, WrittenPicturesDecodeToAboutTheirPixels)
{
    for (const auto& [width, height] : {std::pair{64, 48}, std::pair{37, 5}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const TBitmapImage image = Blocks(width, height);
        const TJpegEncode encoded = EncodeJpegFile(image, 90);
        ASSERT_TRUE(encoded.Bytes) << encoded.Error;
        const TBitmapDecode decoded = DecodeJpegFile(*encoded.Bytes);
        ASSERT_TRUE(decoded.Image) << decoded.Error;
        ASSERT_EQ(decoded.Image->Width, width);
        ASSERT_EQ(decoded.Image->Height, height);
        // Pixels away from the blocks' edges keep their colour within a few steps.
        for (int32_t y = 2; y < height; y += 8)
            for (int32_t x = 2; x < width; x += 8) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                EXPECT_LE(ChannelDifference(decoded.Image->Pixels[at], image.Pixels[at]), 24) << x << "," << y;
            }
    }
}

TEST(JpegFile, LowerQualityGivesASmallerFile)
{
    TBitmapImage noise{64, 64, {}};
    uint32_t state = 12345;
    for (int i = 0; i < 64 * 64; ++i) noise.Pixels.push_back((state = state * 1103515245 + 12345) >> 8 & 0xFFFFFF);
    const TJpegEncode fine = EncodeJpegFile(noise, 90);
    const TJpegEncode coarse = EncodeJpegFile(noise, 20);
    ASSERT_TRUE(fine.Bytes && coarse.Bytes);
    EXPECT_LT(coarse.Bytes->size(), fine.Bytes->size());
}

TEST(JpegFile, PicturesWithoutPixelsOrWithTooFewGiveAReason)
{
    for (const TBitmapImage& image : {TBitmapImage{0, 0, {}}, TBitmapImage{4, 4, {1, 2, 3}}}) {
        const TJpegEncode encoded = EncodeJpegFile(image, 90);
        EXPECT_FALSE(encoded.Bytes);
        EXPECT_NE(encoded.Error, "");
    }
}

} // namespace
