// Pictures from a file's bytes: the kind told by the content, each kind's structure checked against the bytes before Windows is handed the data, and pictures drawn at their own size.
#include "ui/picture_files.h"

#include <cstring>
#include <vector>

#include "ui/bitmap_file.h"
#include "ui/jpeg_file.h"

namespace {

// Turns a picture file's bytes into a TPictureLoad that holds either a picture with its pixel size
// or an error text. LoadPictureBytes asks FormatOf for a TFormat, judged from the leading bytes,
// and switches on it to one loader. Bitmaps and JPEG go through their decoders to PictureOfImage,
// which copies the pixels into a DIB section. Icons and metafiles first pass a check that returns
// an empty string for good data; only then does Windows get the bytes. DrawPicture later picks the
// GDI call by the Kind the loader stored.
enum class TFormat { Unknown, Bitmap, Jpeg, Icon, EnhMetafile, PlaceableMetafile };

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEnhMetafileSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEnhMetafileHeaderSize = 80;
constexpr uint64_t kPlaceableHeaderSize = 22;
constexpr uint64_t kMetaHeaderSize = 18;
constexpr int kHundredthsOfMmPerInch = 2540;

// Reads little-endian, so the bytes 34 12 give 0x1234. The cast through uint8_t keeps a byte above
// 0x7F from being sign-extended over the upper bits. Nothing here checks the range: the caller
// must have made sure that at + 1 lies inside `bytes`.
uint32_t U16(std::string_view bytes, uint64_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// The lower half comes first; U16 returns 32 bits, so the shift by 16 loses nothing. Needs four
// readable bytes at `at`.
uint32_t U32(std::string_view bytes, uint64_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }

int32_t I32(std::string_view bytes, uint64_t at) { return static_cast<int32_t>(U32(bytes, at)); }

// Reinterprets the 16 bits as signed, so 0xFFFF reads as -1; placeable bounds may lie left of or
// above the origin.
int16_t I16(std::string_view bytes, uint64_t at) { return static_cast<int16_t>(U16(bytes, at)); }

TPictureLoad Failed(std::string error)
{
    TPictureLoad load;
    load.Error = std::move(error);
    return load;
}

TFormat FormatOf(std::string_view bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return TFormat::Bitmap;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return TFormat::Jpeg;
    if (bytes.size() >= 4 && U32(bytes, 0) == kPlaceableKey) return TFormat::PlaceableMetafile;
    // The signature ends at byte 44, hence the size test. The leading 1 is the type of the header
    // record, which must come first in an enhanced metafile.
    if (bytes.size() >= 44 && U32(bytes, 0) == 1 && U32(bytes, 40) == kEnhMetafileSignature)
        return TFormat::EnhMetafile;
    // Icons start with the words 0 and 1. A cursor file has 2 as its second word and so ends up as
    // Unknown.
    if (bytes.size() >= 4 && U16(bytes, 0) == 0 && U16(bytes, 2) == 1) return TFormat::Icon;
    return TFormat::Unknown;
}

// Falls back to 96 when the device reports nothing usable, so that sizes scaled by the result do
// not collapse to zero.
int ScreenPixelsPerInch(int index)
{
    const TWindowDC screen;
    const int perInch = ::GetDeviceCaps(screen.Get(), index);
    return perInch > 0 ? perInch : 96;
}

// ---------------------------------------------------------------------------------------------------
// Bitmaps and JPEG: decoded pixels in a 32-bit top-down DIB section.

TPictureLoad FromPixels(const TBitmapDecode& decoded, std::string_view kind)
{
    // A missing Image is the decoder's sign of failure; its own Error text becomes the tail of the
    // message.
    if (!decoded.Image) return Failed("bad " + std::string(kind) + ": " + decoded.Error);
    return PictureOfImage(*decoded.Image);
}

// ---------------------------------------------------------------------------------------------------
// Icons: the directory, the chosen image's place and its header checked, then made an icon.

struct TIconEntry {
    uint32_t Width = 0;  // 256 for the 0 of the directory
    uint32_t Bits = 0;
    uint64_t Offset = 0;
    uint64_t Size = 0;
};

// A DIB icon image holds its header, palette, colour rows and mask rows; a PNG one is checked by Windows.
std::string CheckIconImage(std::string_view image)
{
    if (image.size() >= 8 && image.substr(0, 8) == "\x89PNG\r\n\x1A\n") return {};
    if (image.size() < sizeof(BITMAPINFOHEADER) || U32(image, 0) < sizeof(BITMAPINFOHEADER))
        return "its image has no bitmap header";
    const int32_t width = I32(image, 4);
    // An icon's header counts the colour rows and the mask rows together: a 32 x 32 image says 64.
    // A value of 1 is refused below because halving it would leave no rows.
    const int32_t doubleHeight = I32(image, 8);
    const uint32_t bits = U16(image, 14);
    // The product is taken in 64 bits so that two large 32-bit values cannot overflow before the
    // comparison. The limit is applied to the doubled height.
    if (width <= 0 || doubleHeight <= 1 || int64_t{width} * doubleHeight > kMaxPicturePixels)
        return "its image's size is not a picture's";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "its image has " + std::to_string(bits) + " bits per pixel";
    const uint32_t used = U32(image, 32);
    // Above 8 bits no palette is counted. Otherwise the header's own count holds if it is neither
    // 0 nor too large: at 8 bits, 16 means 16 colours, while 0 means the full 256.
    const uint64_t colours = bits > 8 ? 0 : used != 0 && used < (1u << bits) ? used : 1u << bits;
    const uint64_t height = static_cast<uint64_t>(doubleHeight) / 2;
    // Rows are padded to whole 4-byte units. For 32 x 32 at 4 bits, a colour row takes 16 bytes
    // and a mask row 4, so with a 40-byte header and 16 palette entries the image needs 40 + 64 +
    // 20 * 32 = 744 bytes.
    const uint64_t colourStride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t maskStride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    const uint64_t needed = U32(image, 0) + colours * 4 + (colourStride + maskStride) * height;
    if (needed > image.size()) return "its image is shorter than its header says";
    return {};
}

// The largest image of the directory, and of those the deepest.
std::string ChooseIconEntry(std::string_view bytes, TIconEntry& chosen)
{
    if (bytes.size() < 6) return "the directory is cut short";
    const uint32_t count = U16(bytes, 4);
    if (count == 0) return "it holds no image";
    if (6 + uint64_t{count} * 16 > bytes.size()) return "its directory runs past the end of the file";
    for (uint32_t index = 0; index < count; ++index) {
        const uint64_t at = 6 + uint64_t{index} * 16;
        TIconEntry entry;
        entry.Width = static_cast<uint8_t>(bytes[at]) == 0 ? 256 : static_cast<uint8_t>(bytes[at]);
        entry.Bits = U16(bytes, at + 6);
        entry.Size = U32(bytes, at + 8);
        entry.Offset = U32(bytes, at + 12);
        // Both values were widened to 64 bits, so their sum cannot wrap round. The test runs for
        // each entry reached, chosen or not, so one bad entry rejects the whole file.
        if (entry.Offset + entry.Size > bytes.size()) return "an image runs past the end of the file";
        // The first entry seeds the choice, and the strict comparisons let the earlier of two
        // equal entries win. Only the width is compared, not the height.
        if (index == 0 || entry.Width > chosen.Width || (entry.Width == chosen.Width && entry.Bits > chosen.Bits))
            chosen = entry;
    }
    return CheckIconImage(bytes.substr(chosen.Offset, chosen.Size));
}

TPictureLoad LoadIcon(std::string_view bytes)
{
    TIconEntry entry;
    const std::string error = ChooseIconEntry(bytes, entry);
    if (!error.empty()) return Failed("bad icon file: " + error);
    std::vector<BYTE> image(bytes.begin() + static_cast<ptrdiff_t>(entry.Offset),
                            bytes.begin() + static_cast<ptrdiff_t>(entry.Offset + entry.Size));
    // With a desired size of 0 x 0 and no LR_DEFAULTSIZE, Windows keeps the image's own size
    // instead of scaling it to the system's icon size.
    TIconHandle icon(::CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                                0, 0, LR_DEFAULTCOLOR));
    if (!icon) return Failed("bad icon file: Windows did not take its image");
    ICONINFO parts{};
    if (!::GetIconInfo(icon.Get(), &parts)) return Failed("bad icon file: its image has no size");
    // GetIconInfo hands out new bitmaps that the caller must delete, so both go straight into
    // owning handles.
    const TBitmapHandle colour(parts.hbmColor);
    const TBitmapHandle mask(parts.hbmMask);
    BITMAP size{};
    ::GetObjectA(colour ? colour.Get() : mask.Get(), sizeof(size), &size);
    TPictureLoad load;
    load.Picture.Kind = TPictureKind::Icon;
    load.Picture.Icon = std::move(icon);
    load.Picture.Width = size.bmWidth;
    // An icon without a colour bitmap has its two masks stacked in one bitmap of double height: 32
    // x 64 there means a 32 x 32 icon.
    load.Picture.Height = colour ? size.bmHeight : size.bmHeight / 2;
    return load;
}

// ---------------------------------------------------------------------------------------------------
// Metafiles: the header and every record's size checked up to the end record.

std::string CheckEnhMetafile(std::string_view bytes, uint32_t& total)
{
    if (bytes.size() < kEnhMetafileHeaderSize) return "its header is cut short";
    const uint32_t headerSize = U32(bytes, 4);
    // The header's total goes back to the caller, which passes only that many bytes to Windows;
    // anything after it in the file is left out.
    total = U32(bytes, 48);
    if (headerSize < kEnhMetafileHeaderSize || headerSize > total) return "its header's size is wrong";
    if (total > bytes.size()) return "the file is shorter than its header says";
    // The walk starts at the header, itself a record, and needs 8 bytes for each type and size.
    // The minimum size of 8 also guarantees progress, since a size of 0 would loop forever.
    for (uint64_t at = 0; at + 8 <= total;) {
        const uint32_t type = U32(bytes, at);
        const uint32_t size = U32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > total) return "a record's size is wrong";
        if (type == EMR_EOF) return {};
        at += size;
    }
    return "it has no end record";
}

TPictureLoad LoadEnhMetafile(std::string_view bytes)
{
    uint32_t total = 0;
    const std::string error = CheckEnhMetafile(bytes, total);
    if (!error.empty()) return Failed("bad metafile: " + error);
    TEnhMetafile metafile(::SetEnhMetaFileBits(total, reinterpret_cast<const BYTE*>(bytes.data())));
    if (!metafile) return Failed("bad metafile: Windows did not take it");
    // The frame is in hundredths of a millimetre; the bounds, in device pixels, stand in for an empty one.
    int width = MulDiv(I32(bytes, 32) - I32(bytes, 24), ScreenPixelsPerInch(LOGPIXELSX), kHundredthsOfMmPerInch);
    // A frame 2540 units high is one inch, so it gives 96 pixels on a 96-per-inch screen.
    int height = MulDiv(I32(bytes, 36) - I32(bytes, 28), ScreenPixelsPerInch(LOGPIXELSY), kHundredthsOfMmPerInch);
    if (width <= 0 || height <= 0) {
        // The bounds include their last pixel, hence the + 1: 0 to 99 is 100 pixels wide.
        width = I32(bytes, 16) - I32(bytes, 8) + 1;
        height = I32(bytes, 20) - I32(bytes, 12) + 1;
    }
    TPictureLoad load;
    load.Picture.Kind = TPictureKind::Metafile;
    load.Picture.Metafile = std::move(metafile);
    load.Picture.Width = width > 0 ? width : 0;
    load.Picture.Height = height > 0 ? height : 0;
    return load;
}

std::string CheckPlaceableMetafile(std::string_view bytes, uint64_t& size)
{
    if (bytes.size() < kPlaceableHeaderSize + kMetaHeaderSize) return "its header is cut short";
    uint32_t checksum = 0;
    // The header's first ten 16-bit words, XORed together, must equal the eleventh, at byte 20.
    for (uint64_t at = 0; at < 20; at += 2) checksum ^= U16(bytes, at);
    if (checksum != U16(bytes, 20)) return "its header's checksum is wrong";
    // The word at 14 is the number of units per inch; LoadPlaceableMetafile divides by it, so zero
    // must be refused here.
    if (U16(bytes, 14) == 0 || I16(bytes, 10) <= I16(bytes, 6) || I16(bytes, 12) <= I16(bytes, 8))
        return "its bounds are empty";
    const std::string_view meta = bytes.substr(kPlaceableHeaderSize);
    const uint32_t type = U16(meta, 0);
    if ((type != 1 && type != 2) || U16(meta, 2) != kMetaHeaderSize / 2) return "its metafile header is wrong";
    // Metafile sizes count 16-bit words, so they are doubled to bytes, after widening so that the
    // doubling cannot overflow.
    size = uint64_t{U32(meta, 6)} * 2;
    if (size < kMetaHeaderSize) return "its metafile header is wrong";
    if (size > meta.size()) return "the file is shorter than its header says";
    // A record has a 4-byte size in words and a 2-byte function number, so it takes at least 6
    // bytes; function 0 ends the file.
    for (uint64_t at = kMetaHeaderSize; at + 6 <= size;) {
        const uint64_t recordSize = uint64_t{U32(meta, at)} * 2;
        if (recordSize < 6 || at + recordSize > size) return "a record's size is wrong";
        if (U16(meta, at + 4) == 0) return {};
        at += recordSize;
    }
    return "it has no end record";
}

TPictureLoad LoadPlaceableMetafile(std::string_view bytes)
{
    uint64_t size = 0;
    const std::string error = CheckPlaceableMetafile(bytes, size);
    if (!error.empty()) return Failed("bad metafile: " + error);
    const int inch = static_cast<int>(U16(bytes, 14));
    const int width = I16(bytes, 10) - I16(bytes, 6);
    const int height = I16(bytes, 12) - I16(bytes, 8);
    // Windows wants the extents in hundredths of a millimetre: 1440 units at 1440 per inch become
    // 2540. The same width becomes 96 pixels below on a 96-per-inch screen.
    METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(width, kHundredthsOfMmPerInch, inch),
                         MulDiv(height, kHundredthsOfMmPerInch, inch), nullptr};
    const TWindowDC screen;
    // The data starts after the placeable header, which is not part of the metafile proper; `size`
    // likewise counts from there.
    TEnhMetafile metafile(::SetWinMetaFileBits(static_cast<UINT>(size),
                                               reinterpret_cast<const BYTE*>(bytes.data() + kPlaceableHeaderSize),
                                               screen.Get(), &picture));
    if (!metafile) return Failed("bad metafile: Windows did not take it");
    TPictureLoad load;
    load.Picture.Kind = TPictureKind::Metafile;
    load.Picture.Metafile = std::move(metafile);
    load.Picture.Width = MulDiv(width, ScreenPixelsPerInch(LOGPIXELSX), inch);
    load.Picture.Height = MulDiv(height, ScreenPixelsPerInch(LOGPIXELSY), inch);
    return load;
}

} // namespace

TPictureLoad PictureOfImage(const TBitmapImage& image)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.Width;
    // A negative height makes the section top-down, so its first row in memory is the top one.
    info.bmiHeader.biHeight = -image.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return Failed("no bitmap of " + std::to_string(image.Width) + " x " +
                                        std::to_string(image.Height) + " pixels could be made");
    // Rows of 32-bit pixels need no padding, so one copy fills the section. Pixels must hold no
    // more than Width x Height values.
    std::memcpy(bits, image.Pixels.data(), image.Pixels.size() * sizeof(uint32_t));
    ::GdiFlush();
    TPictureLoad load;
    load.Picture.Kind = TPictureKind::Bitmap;
    load.Picture.Bitmap = std::move(bitmap);
    load.Picture.Width = image.Width;
    load.Picture.Height = image.Height;
    return load;
}

TPictureLoad LoadPictureBytes(std::string_view bytes, bool bitmapOnly)
{
    if (bytes.empty()) return Failed("the picture data is empty");
    const TFormat format = FormatOf(bytes);
    // Tested before any decoding, so a valid JPEG or icon is refused here too.
    if (bitmapOnly && format != TFormat::Bitmap) return Failed("the data is not a bitmap file");
    switch (format) {
    case TFormat::Bitmap: return FromPixels(DecodeBitmapFile(bytes), "bitmap file");
    case TFormat::Jpeg: return FromPixels(DecodeJpegFile(bytes), "JPEG file");
    case TFormat::Icon: return LoadIcon(bytes);
    case TFormat::EnhMetafile: return LoadEnhMetafile(bytes);
    case TFormat::PlaceableMetafile: return LoadPlaceableMetafile(bytes);
    case TFormat::Unknown: break;
    }
    return Failed("the data is not a picture: no bitmap, JPEG, icon or metafile");
}

void DrawPicture(HDC dc, const TPictureData& picture, int x, int y)
{
    switch (picture.Kind) {
    case TPictureKind::Bitmap: {
        const TMemoryDC source(::CreateCompatibleDC(dc));
        if (!source) return;
        // Declared after `source` and so destroyed before it, while the memory DC still exists.
        const TSelectedObject selected(source.Get(), picture.Bitmap.Get());
        ::BitBlt(dc, x, y, picture.Width, picture.Height, source.Get(), 0, 0, SRCCOPY);
        return;
    }
    case TPictureKind::Icon:
        ::DrawIconEx(dc, x, y, picture.Icon.Get(), picture.Width, picture.Height, 0, nullptr, DI_NORMAL);
        return;
    case TPictureKind::Metafile: {
        // Playing scales the metafile to this rectangle, so the pixel size worked out at loading
        // decides how large it appears.
        const RECT bounds{x, y, x + picture.Width, y + picture.Height};
        ::PlayEnhMetaFile(dc, picture.Metafile.Get(), &bounds);
        return;
    }
    case TPictureKind::None: return;
    }
}
