// Tests of pictures loaded from bytes: each kind decoded and drawn at its own size, and bad data of each kind giving a reason and an empty picture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <windows.h>

#include "tests/ui/bitmap_maker.h"
#include "ui/handles.h"
#include "ui/picture_files.h"

namespace {

// Red is in the high byte, as in a 32-bit DIB pixel read as a number. The RGB macro of GDI puts
// red in the low byte, so these constants must not be passed as a COLORREF.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// What `picture` looks like drawn at (0, 0) on a white surface of the given size; pixels 0x00RRGGBB.
class TRendering {
public:
    // Paints the surface white, draws the picture over it and copies the pixels out, since the
    // surface is released when the constructor ends.
    TRendering(const TPictureData& picture, int width, int height) : width_(width)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from top to bottom, which lets At compute y * width
        // + x directly.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const TBitmapHandle surface(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        const TMemoryDC dc(::CreateCompatibleDC(nullptr));
        // Declared after the surface and the DC so that it is destroyed before them: a bitmap
        // cannot be deleted while it is selected into a DC.
        const TSelectedObject selected(dc.Get(), surface.Get());
        const RECT all{0, 0, width, height};
        const TBrushHandle white(::CreateSolidBrush(RGB(255, 255, 255)));
        ::FillRect(dc.Get(), &all, white.Get());
        DrawPicture(dc.Get(), picture, 0, 0);
        ::GdiFlush();
        // Read only after GdiFlush, because GDI may batch calls and the memory could otherwise
        // still lack the latest drawing.
        const auto* pixels = static_cast<const uint32_t*>(bits);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width) * height);
        // The top byte is no part of the colour and may differ with the way a pixel was drawn, so
        // it is cleared before comparing.
        for (uint32_t& pixel : pixels_) pixel &= 0xFFFFFF;
    }

    // Does no range check: x and y must lie within the size given to the constructor.
    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

private:
    int width_;
    std::vector<uint32_t> pixels_;
};

// Compares blue, green and red separately, as one step of red would outweigh the whole range of
// the others in a plain difference. With a tolerance of 40, 0xE00000 is near 0xFF0000 (31 apart)
// but 0xC00000 is not (63 apart).
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// A 4 x 2 bitmap: red, green, blue, white on top; black, grey, red, white below.
std::string SmallBitmap()
{
    return bitmap_maker::BitmapFileBytes(
        {4, 2, 24}, bitmap_maker::BitmapRows(4, 2, 24, {kRed, 0x00FF00, 0x0000FF, kWhite, 0, 0x808080, kRed, kWhite}));
}

// A JPEG of 16 x 8 pixels: the left half red, the right half blue.
std::string JpegFile()
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 8;
    // Starts as zeros, so the green bytes need no assignment below.
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const bool left = i % kWidth < kWidth / 2;
        rgb[3 * i] = left ? 255 : 0;
        rgb[3 * i + 2] = left ? 0 : 255;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and updates both
    // variables; the caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    // Must be set before jpeg_set_defaults, which chooses its settings from the input colour
    // space.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop ends after 8 rows; each row starts
    // 48 bytes after the one before.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[info.next_scanline * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied after jpeg_finish_compress, which writes out the last data and settles the final
    // buffer and size.
    std::string encoded(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return encoded;
}

// A JPEG whose frame header claims `width` x `height` pixels.
std::string JpegOfSize(uint16_t width, uint16_t height)
{
    std::string jpeg = JpegFile();
    // Finds the baseline frame header. After the marker come 2 bytes of length and 1 of precision,
    // so the height is at 5 and the width at 7, high byte first: 60000 is 0xEA60 and is stored as
    // EA, 60. The compressed data stays that of 16 x 8 pixels.
    const size_t frame = jpeg.find("\xFF\xC0");
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// An icon file of one 16 x 16 image, 32 bits per pixel, all red and opaque.
std::string IconFile()
{
    using bitmap_maker::PutU16;
    using bitmap_maker::PutU32;
    std::string image;
    PutU32(image, 40);
    PutU32(image, 16);
    PutU32(image, 32);  // colour rows and mask rows
    PutU16(image, 1);
    PutU16(image, 32);
    // The fields so far take 16 bytes; these 24 fill the header up to the 40 it declares and leave
    // the compression at 0, meaning plain pixels.
    image.append(24, '\0');
    for (int pixel = 0; pixel < 16 * 16; ++pixel) PutU32(image, 0xFF000000 | kRed);
    // A mask row has 16 bits, padded to 4 bytes, and there are 16 rows.
    image.append(16 * 4, '\0');  // the mask: every pixel shown
    std::string file;
    PutU16(file, 0);
    PutU16(file, 1);
    PutU16(file, 1);
    // Width, height, colour count and a reserved byte. The explicit length is needed because the
    // literal contains zero bytes.
    file += std::string("\x10\x10\x00\x00", 4);
    PutU16(file, 1);
    PutU16(file, 32);
    // Comes to 40 + 1024 + 64 = 1128 bytes: header, pixels and mask.
    PutU32(file, static_cast<uint32_t>(image.size()));
    // Where the image starts: 6 bytes of file header plus one directory entry of 16.
    PutU32(file, 22);
    return file + image;
}

void FillRed(HDC dc, RECT area)
{
    const TBrushHandle red(::CreateSolidBrush(RGB(255, 0, 0)));
    ::FillRect(dc, &area, red.Get());
}

// An enhanced metafile that fills 30 x 20 pixels red.
std::string EnhMetafile()
{
    // Without a reference DC the screen is used, without a file name the metafile stays in memory,
    // and without a rectangle the bounds are taken from what is drawn.
    const HDC dc = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    FillRed(dc, {0, 0, 30, 20});
    const TEnhMetafile metafile(::CloseEnhMetaFile(dc));
    // The first call, with no buffer, only returns the size; the second fills the string.
    std::string bytes(::GetEnhMetaFileBits(metafile.Get(), 0, nullptr), '\0');
    ::GetEnhMetaFileBits(metafile.Get(), static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    return bytes;
}

// Lets TUniqueHandle own an old-style metafile, which needs DeleteMetaFile; the function for
// enhanced metafiles does not take this handle.
struct TWinMetafileTraits {
    using Handle = HMETAFILE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DeleteMetaFile(handle); }
};

// A placeable Windows metafile of 30 x 20 units at 96 units an inch, filled red.
std::string PlaceableMetafile()
{
    const HDC dc = ::CreateMetaFileA(nullptr);
    ::SetWindowExtEx(dc, 30, 20, nullptr);
    FillRed(dc, {0, 0, 30, 20});
    const TUniqueHandle<TWinMetafileTraits> metafile(::CloseMetaFile(dc));
    std::string records(::GetMetaFileBitsEx(metafile.Get(), 0, nullptr), '\0');
    ::GetMetaFileBitsEx(metafile.Get(), static_cast<UINT>(records.size()), records.data());
    std::string header;
    bitmap_maker::PutU32(header, 0x9AC6CDD7);
    // Handle, left, top, right, bottom, units per inch and two reserved words. With the 4 bytes
    // before them that makes 20, and the checksum brings the header to 22.
    for (const uint32_t word : {0u, 0u, 0u, 30u, 20u, 96u, 0u, 0u}) bitmap_maker::PutU16(header, word);
    uint32_t checksum = 0;
    // XORs the ten words, low byte first. Here 0xCDD7 ^ 0x9AC6 gives 0x5711, and the words 30, 20
    // and 96 turn that into 0x577B. The casts to uint8_t keep bytes above 0x7F from being
    // sign-extended.
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= static_cast<uint8_t>(header[at]) | static_cast<uint32_t>(static_cast<uint8_t>(header[at + 1])) << 8;
    bitmap_maker::PutU16(header, checksum);
    return header + records;
}

int ScreenDpi()
{
    const TWindowDC screen;
    return ::GetDeviceCaps(screen.Get(), LOGPIXELSX);
}

TEST(PictureFiles, BitmapDrawsItsPixels)
{
    const TPictureLoad load = LoadPictureBytes(SmallBitmap(), true);
    ASSERT_EQ(load.Error, "");
    EXPECT_EQ(load.Picture.Kind, TPictureKind::Bitmap);
    EXPECT_EQ(load.Picture.Width, 4);
    EXPECT_EQ(load.Picture.Height, 2);
    // Two columns and one row larger than the picture, so that stretching or drawing outside its
    // size shows up as a pixel that is not white.
    const TRendering drawn(load.Picture, 6, 3);
    const uint32_t expected[3][6] = {{kRed, 0x00FF00, 0x0000FF, kWhite, kWhite, kWhite},
                                     {0, 0x808080, kRed, kWhite, kWhite, kWhite},
                                     {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(drawn.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(PictureFiles, JpegDrawsItsHalves)
{
    const TPictureLoad load = LoadPictureBytes(JpegFile(), false);
    ASSERT_EQ(load.Error, "");
    EXPECT_EQ(load.Picture.Kind, TPictureKind::Bitmap);
    EXPECT_EQ(load.Picture.Width, 16);
    EXPECT_EQ(load.Picture.Height, 8);
    const TRendering drawn(load.Picture, 20, 10);
    // JPEG is lossy, so the colours are compared with a tolerance, and at points well away from
    // the edge between the halves at x = 8.
    EXPECT_PRED3(Near, drawn.At(2, 4), kRed, 40);
    EXPECT_PRED3(Near, drawn.At(13, 4), 0x0000FF, 40);
    EXPECT_EQ(drawn.At(18, 9), kWhite);
}

TEST(PictureFiles, IconDrawsAtItsSize)
{
    const TPictureLoad load = LoadPictureBytes(IconFile(), false);
    ASSERT_EQ(load.Error, "");
    EXPECT_EQ(load.Picture.Kind, TPictureKind::Icon);
    EXPECT_EQ(load.Picture.Width, 16);
    EXPECT_EQ(load.Picture.Height, 16);
    const TRendering drawn(load.Picture, 20, 20);
    EXPECT_EQ(drawn.At(8, 8), kRed);
    EXPECT_EQ(drawn.At(17, 17), kWhite);
}

TEST(PictureFiles, MetafilesDrawAtTheirSize)
{
    const int dpi = ScreenDpi();
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {{"enhanced", EnhMetafile()}, {"placeable", PlaceableMetafile()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPictureLoad load = LoadPictureBytes(c.Bytes, false);
        ASSERT_EQ(load.Error, "");
        EXPECT_EQ(load.Picture.Kind, TPictureKind::Metafile);
        // Both files measure 30 x 20 at 96 to the inch, so the size in pixels grows with the
        // screen: at 120 dpi the width expected is 30 * 120 / 96 = 37. The margin of 2 allows for
        // rounding.
        EXPECT_NEAR(load.Picture.Width, 30 * dpi / 96, 2);
        EXPECT_NEAR(load.Picture.Height, 20 * dpi / 96, 2);
        const TRendering drawn(load.Picture, 40, 30);
        EXPECT_EQ(drawn.At(load.Picture.Width / 2, load.Picture.Height / 2), kRed);
        EXPECT_EQ(drawn.At(38, 28), kWhite);
    }
}

struct TBadCase {
    const char* Name;
    std::string Bytes;
    // Passed on as the second argument of LoadPictureBytes; when true, even a valid JPEG or icon
    // is refused.
    bool BitmapOnly;
    const char* Error;  // a part of the reason
};

std::string Cut(std::string bytes, size_t size) { return bytes.substr(0, size); }

// Works on its own copy, so the sample stays intact for the other cases. It replaces four bytes,
// so patching a 16-bit field also sets the field after it.
std::string Patched32(std::string bytes, size_t at, uint32_t value)
{
    bitmap_maker::SetU32(bytes, at, value);
    return bytes;
}

// Each case damages one field or cuts one place of a sample that the tests above load without
// error, so the reason can be tied to that single change.
std::vector<TBadCase> BadCases()
{
    // Offset 28 of the file is the bit count: 14 bytes of file header and 14 into the info header.
    const std::string bitmap = SmallBitmap();
    // The cut at the scan marker plus 20 keeps the 14 bytes of the scan header and 6 bytes of
    // image data.
    const std::string jpeg = JpegFile();
    // Offset 2 holds the type and the count, so writing 1 leaves type 1 with 0 images. Offset 14
    // is the image size in the directory entry, and 22 + 12 holds planes and bits per pixel, so 1
    // | 3 << 16 means 1 plane of 3 bits.
    const std::string icon = IconFile();
    // The end record takes the last 20 bytes and starts with its type, which one case overwrites
    // so that no end is found.
    const std::string emf = EnhMetafile();
    // Its first record follows 22 bytes of placeable header and 18 of metafile header, and begins
    // with its size.
    const std::string wmf = PlaceableMetafile();
    std::string badChecksum = wmf;
    // Byte 20 is the low byte of the stored checksum; flipping one bit makes it disagree with
    // header words that are themselves unchanged.
    badChecksum[20] = static_cast<char>(badChecksum[20] ^ 1);
    // The header record gives its own size at offset 4. The next record starts right after it,
    // with its type first and its size 4 bytes further on.
    const uint32_t emfHeaderSize = static_cast<uint8_t>(emf[4]) | static_cast<uint8_t>(emf[5]) << 8;
    return {
        {"empty", "", false, "empty"},
        {"no picture", "GIF89a and so on", false, "not a picture"},
        {"JPEG where a bitmap is asked for", jpeg, true, "not a bitmap file"},
        {"icon where a bitmap is asked for", icon, true, "not a bitmap file"},
        {"cut bitmap", Cut(bitmap, bitmap.size() - 2), false, "bad bitmap file: the file is shorter"},
        {"bitmap of 2 bits per pixel", Patched32(bitmap, 28, 2), true, "2 bits per pixel"},
        {"JPEG cut in half", Cut(jpeg, jpeg.size() / 2), false, "bad JPEG file"},
        {"JPEG cut after its headers", Cut(jpeg, jpeg.find("\xFF\xDA") + 20), false, "bad JPEG file"},
        {"JPEG start and rubbish", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, 'x'), false, "bad JPEG file"},
        {"JPEG of 60000 x 60000 pixels", JpegOfSize(60000, 60000), false, "too large"},
        {"icon without images", Patched32(icon, 2, 1), false, "no image"},
        {"icon directory cut", Cut(icon, 12), false, "directory runs past the end"},
        {"icon image past the end", Cut(icon, icon.size() - 1), false, "runs past the end"},
        {"icon image shorter than its header", Patched32(icon, 14, 200), false, "shorter than its header says"},
        {"icon image of 3 bits", Patched32(icon, 22 + 12, 1 | 3 << 16), false, "3 bits per pixel"},
        {"metafile cut", Cut(emf, emf.size() - 4), false, "shorter than its header says"},
        {"metafile record of size 0", Patched32(emf, emfHeaderSize + 4, 0), false, "record's size"},
        {"metafile without end record", Patched32(emf, emf.size() - 20, EMR_HEADER + 100), false, "no end record"},
        {"placeable metafile checksum", badChecksum, false, "checksum"},
        {"placeable metafile cut", Cut(wmf, wmf.size() - 2), false, "shorter than its header says"},
        {"placeable metafile record of size 0", Patched32(wmf, 22 + 18, 0), false, "record's size"},
    };
}

TEST(PictureFiles, BadDataGivesAReasonAndAnEmptyPicture)
{
    for (const TBadCase& c : BadCases()) {
        SCOPED_TRACE(c.Name);
        const TPictureLoad load = LoadPictureBytes(c.Bytes, c.BitmapOnly);
        // Looks for a part of the message only, so its wording around that part may change.
        EXPECT_NE(load.Error.find(c.Error), std::string::npos) << load.Error;
        EXPECT_EQ(load.Picture.Kind, TPictureKind::None);
        // No handle of any kind may be left in the result after a failure, even if decoding had
        // already begun.
        EXPECT_FALSE(load.Picture.Bitmap || load.Picture.Icon || load.Picture.Metafile);
        const TRendering drawn(load.Picture, 4, 4);
        EXPECT_EQ(drawn.At(1, 1), kWhite) << "an empty picture draws nothing";
    }
}

} // namespace
