// Tests of the bitmap file reader: small files of every depth and layout, and truncated or hostile files refused with a reason.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/bitmap_maker.h"
#include "ui/bitmap_file.h"

namespace {

using bitmap_maker::BitmapFileBytes;
using bitmap_maker::BitmapRows;
using bitmap_maker::SetU32;
using bitmap_maker::TBitmapLayout;

// Builds bitmap files in memory, byte by byte, and checks what the decoder makes of them. A 3 x 2
// picture is stored in many layouts and must come back as the same 0xRRGGBB pixels, top row first,
// unless the layout itself loses detail. Broken files are made from good ones by cutting or
// patching header fields, and each must yield no image and a fitting reason. The last tests take
// the opposite way and encode pictures, reading them back or looking at the bytes.
constexpr int32_t kWidth = 3;  // rows of 3 pixels need padding at every depth

// The colours of the 3 x 2 test picture, top row first.
const std::vector<uint32_t> kColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456};
// Uses each palette entry once, in order, so an indexed picture with kColours as its palette
// decodes to kColours itself.
const std::vector<uint32_t> kIndices{0, 1, 2, 3, 4, 5};

// Exchanges red and blue: 0x123456 becomes 0x563412. The top byte must be 0, as c >> 16 would
// carry it into the result.
std::vector<uint32_t> Swapped(const std::vector<uint32_t>& colours)
{
    std::vector<uint32_t> swapped;
    for (const uint32_t c : colours) swapped.push_back((c & 0xFF) << 16 | (c & 0xFF00) | c >> 16);
    return swapped;
}

// Values are colours or palette indices, depending on the layout's depth, given top row first; the
// height goes on with its sign, negative meaning top-down.
std::string Uncompressed(TBitmapLayout layout, const std::vector<uint32_t>& values)
{
    return BitmapFileBytes(layout, BitmapRows(layout.Width, layout.Height, layout.Bits, values));
}

struct TValidCase {
    const char* Name;
    std::string File;
    std::vector<uint32_t> Pixels;  // top row first
};

std::vector<TValidCase> ValidCases()
{
    // The 12-byte core header has no field for the number of colours, so an 8-bit file with it
    // carries all 256 entries; resize fills the rest with black.
    std::vector<uint32_t> fullPalette = kColours;
    fullPalette.resize(256);
    // Full and half channels. A half of 16 out of 31 widens to 0x84, while the 6-bit green of the
    // next list, 32 out of 63, widens to 0x82, which is why the two greys differ.
    const std::vector<uint32_t> halves555{31 << 10, 31 << 5, 31, 0x7FFF, 16 << 10 | 16 << 5 | 16, 0};
    const std::vector<uint32_t> halves565{31 << 11, 63 << 5, 31, 0xFFFF, 16 << 11 | 32 << 5 | 16, 0};
    // A set top byte shows whether the decoder clears it, since the expected pixels have 0 there.
    std::vector<uint32_t> withAlpha;
    for (const uint32_t c : kColours) withAlpha.push_back(c | 0xFF000000);
    const std::vector<uint32_t> bitsOf1{1, 0, 1, 0, 1, 1};
    // Rows are stored bottom-up. 00 03 announces three literal indices, 3 4 5, and a zero pads
    // them to an even length; 00 00 ends the row. Then come two pixels of index 0 and one of index
    // 2 for the top row, and 00 01 ends the picture. The length is given because the data holds
    // zero bytes.
    const std::string rle8{"\x00\x03\x03\x04\x05\x00" "\x00\x00" "\x02\x00" "\x01\x02" "\x00\x01", 14};
    // A run of 3 with the byte 34 alternates its two halves: 3, 4, 3. The literal 01 20 holds the
    // indices 0, 1, 2 and one unused half; its two bytes need no padding.
    const std::string rle4{"\x03\x34" "\x00\x00" "\x00\x03\x01\x20" "\x00\x01", 10};
    // One pixel of index 1 leaves the position at column 1 of the bottom row; the jump 00 02 01 01
    // moves one right and one up, so the index 2 lands in the top right corner. Skipped pixels are
    // black, not palette entry 0, which is red here.
    const std::string delta{"\x01\x01" "\x00\x02\x01\x01" "\x01\x02" "\x00\x01", 10};
    // A run of 9 and a literal of 5 meet rows of 3 pixels. The surplus is dropped without spilling
    // into the next row, and the literal's unused bytes and its padding still have to be stepped
    // over.
    const std::string clipped{"\x09\x01" "\x00\x00" "\x00\x05\x02\x02\x02\x02\x02\x00" "\x00\x01", 14};
    // A layout lists width, height, bits per pixel, header size, compression, palette, channel
    // masks and the number of palette colours. An index beyond the palette is expected to give
    // black.
    return {
        {"1 bit", Uncompressed({kWidth, 2, 1, 40, 0, {0x000000, 0xFFFFFF}}, bitsOf1),
         {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}},
        {"4 bits", Uncompressed({kWidth, 2, 4, 40, 0, kColours, {}, 6}, kIndices), kColours},
        {"8 bits", Uncompressed({kWidth, 2, 8, 40, 0, kColours, {}, 6}, kIndices), kColours},
        {"8 bits, core header", Uncompressed({kWidth, 2, 8, 12, 0, fullPalette}, kIndices), kColours},
        {"8 bits, index past the palette", Uncompressed({kWidth, 2, 8, 40, 0, {0xFF0000}, {}, 1}, {0, 9, 0, 0, 0, 0}),
         {0xFF0000, 0, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
        {"16 bits, 5-5-5", Uncompressed({kWidth, 2, 16}, halves555),
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848484, 0}},
        {"16 bits, 5-6-5 masks", Uncompressed({kWidth, 2, 16, 40, 3, {}, {0xF800, 0x07E0, 0x001F}}, halves565),
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848284, 0}},
        {"24 bits", Uncompressed({kWidth, 2, 24}, kColours), kColours},
        {"24 bits, top-down", Uncompressed({kWidth, -2, 24}, kColours), kColours},
        {"24 bits, V4 header", Uncompressed({kWidth, 2, 24, 108}, kColours), kColours},
        {"32 bits, alpha byte dropped", Uncompressed({kWidth, 2, 32}, withAlpha), kColours},
        {"32 bits, V5 header with masks",
         Uncompressed({kWidth, -2, 32, 124, 3, {}, {0x0000FF, 0x00FF00, 0xFF0000}}, Swapped(kColours)), kColours},
        {"RLE8: literal, end of line, runs", BitmapFileBytes({kWidth, 2, 8, 40, 1, kColours, {}, 6}, rle8),
         {0xFF0000, 0xFF0000, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456}},
        {"RLE4: run of two colours, literal", BitmapFileBytes({kWidth, 2, 4, 40, 2, kColours, {}, 6}, rle4),
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0xFFFFFF}},
        {"RLE8: a jump leaves black", BitmapFileBytes({kWidth, 2, 8, 40, 1, kColours, {}, 6}, delta),
         {0, 0, 0x0000FF, 0x00FF00, 0, 0}},
        {"RLE8: runs past the row are dropped", BitmapFileBytes({kWidth, 2, 8, 40, 1, kColours, {}, 6}, clipped),
         {0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0x00FF00}},
    };
}

TEST(BitmapFile, DecodesEachDepthAndLayout)
{
    for (const TValidCase& c : ValidCases()) {
        SCOPED_TRACE(c.Name);
        const TBitmapDecode decoded = DecodeBitmapFile(c.File);
        // Stops here without an image, as the checks below dereference it.
        ASSERT_TRUE(decoded.Image) << decoded.Error;
        EXPECT_EQ(decoded.Image->Width, kWidth);
        EXPECT_EQ(decoded.Image->Height, 2);
        EXPECT_EQ(decoded.Image->Pixels, c.Pixels);
    }
}

struct TBadCase {
    const char* Name;
    std::string File;
    const char* Error;  // a part of the reason
};

// Works on its own copy, so one good file serves many cases. Four bytes are written even where the
// field has two: the patch at 28, the bit depth, also zeroes half of the compression at 30, which
// is 0 in that file anyway.
std::string Patched(std::string file, size_t at, uint32_t value)
{
    SetU32(file, at, value);
    return file;
}

std::vector<TBadCase> BadCases()
{
    // 14 + 40 bytes of headers and two rows of 9 bytes padded to 12 make 78 bytes.
    const std::string rgb = Uncompressed({kWidth, 2, 24}, kColours);
    const std::string indexed = Uncompressed({kWidth, 2, 8, 40, 0, kColours, {}, 6}, kIndices);
    const TBitmapLayout rle8{kWidth, 2, 8, 40, 1, kColours, {}, 6};
    // The missing byte is mere padding of the last row. The size field at offset 2 is made to
    // match, so that the file gets past the size check and is refused for its pixel data.
    std::string truncated = rgb.substr(0, rgb.size() - 1);
    SetU32(truncated, 2, static_cast<uint32_t>(truncated.size()));
    std::string twoPlanes = rgb;
    twoPlanes[26] = 2;
    // Keeps 3 of the 6 palette entries, 4 bytes each, with the size field again made to match.
    std::string shortPalette = indexed.substr(0, 14 + 40 + 4 * 3);
    SetU32(shortPalette, 2, static_cast<uint32_t>(shortPalette.size()));
    const std::string masksOnly = BitmapFileBytes({kWidth, 2, 16, 40, 3, {}, {0xF800, 0x07E0, 0x001F}}, {});
    // Several cases sit at a boundary. The height 0x80000000 has no positive counterpart in 32
    // bits, so it cannot simply be negated. Run-length data may be tiny for a huge picture, so
    // 6000 x 6000 must be refused by its dimensions, whereas a width of 4000 is acceptable and
    // fails for want of pixel data. The offset 14 + 40 + 8 points at the third palette entry, and
    // the mask 0xF0F0 has a gap between its bits.
    return {
        {"empty", "", "not a bitmap file"},
        {"other data", "GIF89a....................................", "not a bitmap file"},
        {"the file header alone", rgb.substr(0, 14), "shorter than a bitmap's header"},
        {"cut inside the info header", Patched(rgb.substr(0, 30), 2, 30), "shorter than a bitmap's header"},
        {"cut, size as written", rgb.substr(0, rgb.size() - 1), "shorter than its header says"},
        {"cut, size made to fit", truncated, "pixel data runs past the end"},
        {"header of 20 bytes", Patched(rgb, 14, 20), "headers of 20 bytes"},
        {"width 0", Patched(rgb, 18, 0), "is not a picture's"},
        {"negative width", Patched(rgb, 18, static_cast<uint32_t>(-3)), "is not a picture's"},
        {"height 0", Patched(rgb, 22, 0), "is not a picture's"},
        {"height of the smallest number", Patched(rgb, 22, 0x80000000u), "is not a picture's"},
        {"huge width and height", Patched(Patched(rgb, 18, 100000), 22, 100000), "too large"},
        {"huge top-down", Patched(Patched(rgb, 18, 0x7FFFFFFF), 22, static_cast<uint32_t>(-0x7FFFFFFF)), "too large"},
        {"huge run-length picture",
         Patched(Patched(BitmapFileBytes(rle8, std::string("\x00\x01", 2)), 18, 6000), 22, 6000), "too large"},
        {"wide, pixel data missing", Patched(rgb, 18, 4000), "pixel data runs past the end"},
        {"two planes", twoPlanes, "2 colour planes"},
        {"2 bits per pixel", Patched(rgb, 28, 2), "2 bits per pixel"},
        {"JPEG inside", Patched(rgb, 30, 4), "compression 4"},
        {"palette past the end", shortPalette, "palette runs past the end"},
        {"pixels inside the palette", Patched(indexed, 10, 14 + 40 + 8), "inside the bitmap's header or palette"},
        {"pixels inside the header", Patched(rgb, 10, 20), "inside the bitmap's header or palette"},
        {"masks past the end", Patched(masksOnly.substr(0, 14 + 40 + 6), 2, 14 + 40 + 6), "masks run past the end"},
        {"masks not runs of bits", Uncompressed({kWidth, 2, 32, 40, 3, {}, {0xF0F0, 0xFF0000, 0xFF}}, kColours),
         "not runs of bits"},
        {"16-bit mask wider than a pixel", Uncompressed({kWidth, 2, 16, 40, 3, {}, {0x1F0000, 0x07E0, 0x1F}}, kColours),
         "not runs of bits"},
        {"masks for 24 bits", Uncompressed({kWidth, 2, 24, 40, 3, {}, {0xFF0000, 0xFF00, 0xFF}}, kColours),
         "only for 16 and 32"},
        {"RLE8 with 4 bits", BitmapFileBytes({kWidth, 2, 4, 40, 1, kColours, {}, 6}, std::string("\x00\x01", 2)),
         "does not fit 4 bits"},
        {"RLE top-down", BitmapFileBytes({kWidth, -2, 8, 40, 1, kColours, {}, 6}, std::string("\x00\x01", 2)),
         "cannot be stored top-down"},
        {"RLE without its end mark", BitmapFileBytes(rle8, std::string("\x02\x01", 2)), "ends before its end mark"},
        {"RLE literal past the end", BitmapFileBytes(rle8, std::string("\x00\x09\x01\x01", 4)), "ends before its end mark"},
        {"RLE jump past the end", BitmapFileBytes(rle8, std::string("\x00\x02\x01", 3)), "ends before its end mark"},
        {"RLE size past the end", Patched(BitmapFileBytes(rle8, std::string("\x00\x01", 2)), 34, 400),
         "pixel data runs past the end"},
    };
}

TEST(BitmapFile, RefusesTruncatedAndHostileFiles)
{
    for (const TBadCase& c : BadCases()) {
        SCOPED_TRACE(c.Name);
        const TBitmapDecode decoded = DecodeBitmapFile(c.File);
        EXPECT_FALSE(decoded.Image);
        // A part of the message is enough, so the wording around it may change.
        EXPECT_NE(decoded.Error.find(c.Error), std::string::npos) << decoded.Error;
    }
}

// Every prefix of a valid file reads or is refused without reading past the bytes (the sanitizers
// watch the reads).
TEST(BitmapFile, EveryCutOfAValidFileIsRefused)
{
    for (const TValidCase& c : ValidCases()) {
        SCOPED_TRACE(c.Name);
        for (size_t size = 0; size < c.File.size(); ++size) {
            std::string cut = c.File.substr(0, size);
            // The size field takes bytes 2 to 5, so it can be rewritten from 6 bytes on. With it
            // matching the cut, the refusal has to come from the checks behind the size check.
            if (size >= 6) SetU32(cut, 2, static_cast<uint32_t>(size));
            EXPECT_FALSE(DecodeBitmapFile(cut).Image) << "cut to " << size << " bytes";
        }
    }
}

// Written pictures read back to the same pixels: widths whose rows need each amount of padding, a single
// pixel and a tall one; the rows go bottom-up and the channels stay in place.
TEST(BitmapFile, EncodedPicturesReadBackToTheSamePixels)
{
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
    } cases[] = {
        {"one pixel", 1, 1}, {"width 2 (2 bytes of padding)", 2, 3}, {"width 3 (3 bytes)", 3, 2},
        {"width 4 (none)", 4, 2}, {"width 5 (1 byte)", 5, 4}, {"one column", 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmapImage image{c.width, c.height, {}};
        // Neighbours differ and the channels are unequal, so swapped channels or shifted rows
        // would show. The first pixel is 0x010203 + 0x0000FF = 0x010302; the second overflows 24
        // bits and is masked to 0x010406.
        for (int32_t i = 0; i < c.width * c.height; ++i)
            image.Pixels.push_back(static_cast<uint32_t>(0x010203 * (i + 1) + (i % 2 ? 0xFF0000 : 0x0000FF)) & 0xFFFFFF);
        const std::string file = EncodeBitmapFile(image);
        // Rounds up to a multiple of 4: width 3 gives 9 bytes and a row of 12, width 5 gives 15
        // and a row of 16. The 54 below is the two headers, 14 + 40.
        const size_t rowBytes = (static_cast<size_t>(c.width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + rowBytes * static_cast<size_t>(c.height));
        const TBitmapDecode decoded = DecodeBitmapFile(file);
        ASSERT_TRUE(decoded.Image) << decoded.Error;
        EXPECT_EQ(decoded.Image->Width, c.width);
        EXPECT_EQ(decoded.Image->Height, c.height);
        EXPECT_EQ(decoded.Image->Pixels, image.Pixels);
    }
    // The bottom row is the first in the file, blue byte first.
    const std::string file = EncodeBitmapFile({1, 2, {0x112233, 0xAABBCC}});
    // Looks at the bytes themselves, because a mistake shared by encoder and decoder would cancel
    // out in the round trip.
    EXPECT_EQ(file.substr(54, 3), "\xCC\xBB\xAA");
}

// An empty string is the encoder's refusal. The last picture needs 2 x 2 = 4 pixels and has 3, so
// encoding it would read past the end of the vector.
TEST(BitmapFile, PicturesWithoutPixelsOrWithTooFewAreNotEncoded)
{
    EXPECT_EQ(EncodeBitmapFile({0, 0, {}}), "");
    EXPECT_EQ(EncodeBitmapFile({3, 0, {}}), "");
    EXPECT_EQ(EncodeBitmapFile({2, 2, {1, 2, 3}}), "");
}

} // namespace
