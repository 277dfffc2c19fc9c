// Bitmap files decoded into pixels (the headers read and checked against the bytes, then the rows, uncompressed or run-length encoded) and encoded as 24-bit files.
#include "ui/bitmap_file.h"

#include <array>
#include <bit>

namespace {

// Turns the bytes of a bitmap file into 0xRRGGBB pixels, top row first, and such pixels back into
// a file. DecodeBitmapFile runs ReadHeader, then ReadPalette, then DecodeRows or DecodeRunLength,
// all sharing one THeader that the earlier steps fill and check for the later ones. These steps
// return an error text, empty on success, and the first error ends the decoding. The byte readers
// check no bounds, so a step compares its range with the file's size before reading.
// EncodeBitmapFile writes one form only, uncompressed and bottom-up.
constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

// The numbers are those stored in the file and are compared with the header field directly, so
// they must not change.
enum TCompression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

uint32_t U16(std::string_view bytes, uint64_t at)
{
    // The low byte comes first. The cast to uint8_t keeps a byte of 0x80 or more from being
    // sign-extended where char is signed, which would set all the higher bits.
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint32_t U32(std::string_view bytes, uint64_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }

int32_t I32(std::string_view bytes, uint64_t at) { return static_cast<int32_t>(U32(bytes, at)); }

uint8_t Byte(std::string_view bytes, uint64_t at) { return static_cast<uint8_t>(bytes[at]); }

std::string Number(int64_t value) { return std::to_string(value); }

// One colour channel of a 16- or 32-bit pixel: its mask, where it starts and how many bits it has.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    uint32_t Value(uint32_t pixel) const
    {
        if (Bits == 0) return 0;
        const uint32_t value = (pixel & Mask) >> Shift;
        // Wider channels keep their top eight bits: the 10-bit value 1023 becomes 1023 >> 2 = 255.
        if (Bits >= 8) return value >> (Bits - 8);
        const uint32_t maximum = (1u << Bits) - 1;
        // Narrower channels are stretched to 0..255 with rounding, so that the largest value gives
        // full brightness. With 5 bits the maximum is 31: 31 gives 255, and 16 gives (4080 + 15) /
        // 31 = 132.
        return (value * 255 + maximum / 2) / maximum;
    }
};

// A mask is one run of set bits (or none).
bool MakeChannel(uint32_t mask, TChannel& channel)
{
    channel = {};
    // A zero mask is an absent channel whose Value is 0. It has to leave here, since countr_zero
    // would give 32 and a shift by 32 is undefined.
    if (mask == 0) return true;
    channel.Mask = mask;
    channel.Shift = std::countr_zero(mask);
    const uint32_t run = mask >> channel.Shift;
    // Adding 1 to an unbroken run of ones clears them all: 0x03E0 shifts down to 0x1F, and 0x1F &
    // 0x20 is 0. A gap leaves a bit standing: 0x0500 shifts down to 5, and 5 & 6 is 4. A full
    // 32-bit mask wraps to 0 and passes.
    if ((run & (run + 1)) != 0) return false;
    channel.Bits = std::popcount(run);
    return true;
}

struct THeader {
    uint32_t HeaderSize = 0;
    int64_t Width = 0;
    int64_t Height = 0;  // always positive; TopDown says which row comes first
    bool TopDown = false;
    uint32_t Bits = 0;
    uint32_t Compression = kRgb;
    uint32_t ImageSize = 0;
    uint32_t ColoursUsed = 0;
    std::array<uint32_t, 3> Masks{};  // red, green, blue
    uint64_t PaletteAt = 0;           // where the palette starts, after the header and any masks
    uint64_t PixelsAt = 0;
};

bool IsKnownHeaderSize(uint32_t size)
{
    // The sizes above 40 begin with the same fields as the 40-byte header, so ReadInfoHeader
    // serves them all; only the 12-byte one has a layout of its own.
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

std::string ReadCoreHeader(std::string_view bytes, THeader& header)
{
    // The 12-byte header has 16-bit sizes without a sign, so such a bitmap is always bottom-up.
    // Compression, ImageSize and ColoursUsed keep their defaults: uncompressed, and a full
    // palette.
    header.Width = U16(bytes, 18);
    header.Height = U16(bytes, 20);
    if (header.Width == 0 || header.Height == 0)
        return "the bitmap's size " + Number(header.Width) + " x " + Number(header.Height) + " is not a picture's";
    if (U16(bytes, 22) != 1) return "the bitmap has " + Number(U16(bytes, 22)) + " colour planes, not 1";
    header.Bits = U16(bytes, 24);
    if (header.Bits != 1 && header.Bits != 4 && header.Bits != 8 && header.Bits != 24)
        return "bitmaps of " + Number(header.Bits) + " bits per pixel are not supported";
    return {};
}

std::string ReadMasks(std::string_view bytes, THeader& header)
{
    const bool usesMasks = header.Compression == kBitFields || header.Compression == kAlphaBitFields;
    if (!usesMasks) {
        // Without masks in the file, 16-bit pixels hold five bits per channel, and the other set
        // matches the 0xRRGGBB layout, which leaves the top byte of a 32-bit pixel unread.
        header.Masks = header.Bits == 16 ? std::array<uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                         : std::array<uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
        return {};
    }
    if (header.Bits != 16 && header.Bits != 32) return "colour masks are only for 16 and 32 bits per pixel";
    // Offset 54 serves both cases: right behind a 40-byte header, or at the same place inside a
    // larger one. Only in the first case do the masks push the palette back.
    const uint64_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    // Masks follow an info header; the larger headers hold them.
    if (header.HeaderSize == kInfoHeaderSize) header.PaletteAt += header.Compression == kAlphaBitFields ? 16 : 12;
    if (masksAt + 12 > bytes.size()) return "the colour masks run past the end of the file";
    for (size_t channel = 0; channel < 3; ++channel) header.Masks[channel] = U32(bytes, masksAt + 4 * channel);
    return {};
}

std::string ReadInfoHeader(std::string_view bytes, THeader& header)
{
    const int32_t width = I32(bytes, 18);
    const int32_t height = I32(bytes, 22);
    // A negative height means top-down. INT32_MIN is refused because its positive counterpart,
    // 2147483648, does not fit the image's 32-bit height.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return "the bitmap's size " + Number(width) + " x " + Number(height) + " is not a picture's";
    header.Width = width;
    header.TopDown = height < 0;
    // A stored height of -10 becomes TopDown with a Height of 10, so later code never meets a
    // negative one.
    header.Height = header.TopDown ? -int64_t{height} : height;
    if (U16(bytes, 26) != 1) return "the bitmap has " + Number(U16(bytes, 26)) + " colour planes, not 1";
    header.Bits = U16(bytes, 28);
    header.Compression = U32(bytes, 30);
    header.ImageSize = U32(bytes, 34);
    header.ColoursUsed = U32(bytes, 46);
    switch (header.Bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return "bitmaps of " + Number(header.Bits) + " bits per pixel are not supported";
    }
    switch (header.Compression) {
    case kRgb: break;
    case kRle8:
    case kRle4:
        if (header.Bits != (header.Compression == kRle8 ? 8u : 4u))
            return "run-length encoding does not fit " + Number(header.Bits) + " bits per pixel";
        if (header.TopDown) return "a run-length encoded bitmap cannot be stored top-down";
        break;
    case kBitFields:
    case kAlphaBitFields: break;
    default: return "bitmaps of compression " + Number(header.Compression) + " are not supported";
    }
    // Comes last, because the masks depend on the bit depth and compression read above.
    return ReadMasks(bytes, header);
}

std::string ReadHeader(std::string_view bytes, THeader& header)
{
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return "not a bitmap file";
    if (bytes.size() < kFileHeaderSize + 4) return "the file is shorter than a bitmap's header";
    // Only a size larger than the file is an error; a smaller one, zero included, passes, and the
    // later checks go by the real number of bytes.
    if (U32(bytes, 2) > bytes.size()) return "the file is shorter than its header says";
    header.PixelsAt = U32(bytes, 10);
    header.HeaderSize = U32(bytes, 14);
    if (!IsKnownHeaderSize(header.HeaderSize))
        return "bitmap headers of " + Number(header.HeaderSize) + " bytes are not supported";
    header.PaletteAt = kFileHeaderSize + header.HeaderSize;
    // From here on the whole header is known to be present, which the two header readers rely on
    // for their fixed offsets.
    if (header.PaletteAt > bytes.size()) return "the file is shorter than a bitmap's header";
    const std::string error =
        header.HeaderSize == kCoreHeaderSize ? ReadCoreHeader(bytes, header) : ReadInfoHeader(bytes, header);
    if (!error.empty()) return error;
    // Both factors are 64-bit and below 2^31, so the product cannot overflow. The limit also
    // bounds the memory that the decoders allocate for the pixels.
    if (header.Width * header.Height > kMaxPicturePixels)
        return "the bitmap of " + Number(header.Width) + " x " + Number(header.Height) + " pixels is too large";
    return {};
}

std::string ReadPalette(std::string_view bytes, const THeader& header, std::vector<uint32_t>& palette)
{
    uint64_t end = header.PaletteAt;
    if (header.Bits <= 8) {
        const uint32_t most = 1u << header.Bits;
        // Zero means a full palette, and a larger count than the pixels can index is cut down to
        // it: a 4-bit bitmap gets 16 entries for 0 as well as for 300.
        const uint32_t count = header.ColoursUsed == 0 || header.ColoursUsed > most ? most : header.ColoursUsed;
        const uint64_t entrySize = header.HeaderSize == kCoreHeaderSize ? 3 : 4;
        // Three bytes per entry after the 12-byte header, four after the others. A full 4-bit
        // palette behind a 40-byte header ends at 54 + 16 * 4 = 118, and the pixels may not begin
        // before that.
        end += count * entrySize;
        if (end > bytes.size()) return "the palette runs past the end of the file";
        for (uint32_t index = 0; index < count; ++index) {
            const uint64_t at = header.PaletteAt + index * entrySize;
            palette.push_back(uint32_t{Byte(bytes, at + 2)} << 16 | uint32_t{Byte(bytes, at + 1)} << 8 |
                              Byte(bytes, at));
        }
    }
    if (header.PixelsAt < end) return "the pixel data begins inside the bitmap's header or palette";
    return {};
}

uint32_t PaletteColour(const std::vector<uint32_t>& palette, uint32_t index)
{
    // A palette may be shorter than the pixels' range of indices; an index past its end gives
    // black.
    return index < palette.size() ? palette[index] : 0;
}

// Turns one stored row into pixels. It keeps references to the header and the palette, so both
// must outlive it.
class TRowDecoder {
public:
    TRowDecoder(const THeader& header, const std::vector<uint32_t>& palette) : header_(header), palette_(palette)
    {
        // The results can be ignored: DecodeRows has run CheckMasks for the depths above 8 bits,
        // and the lower ones never use the channels.
        MakeChannel(header.Masks[0], red_);
        MakeChannel(header.Masks[1], green_);
        MakeChannel(header.Masks[2], blue_);
    }

    void Decode(std::string_view row, uint32_t* pixels) const
    {
        for (int64_t x = 0; x < header_.Width; ++x) pixels[x] = Pixel(row, static_cast<uint64_t>(x));
    }

private:
    uint32_t Masked(uint32_t value) const { return red_.Value(value) << 16 | green_.Value(value) << 8 | blue_.Value(value); }

    uint32_t Pixel(std::string_view row, uint64_t x) const
    {
        switch (header_.Bits) {
        // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 =
        // 5. With 4 bits, likewise, an even x takes the upper half of its byte.
        case 1: return PaletteColour(palette_, (Byte(row, x / 8) >> (7 - x % 8)) & 1);
        case 4: return PaletteColour(palette_, (Byte(row, x / 2) >> (x % 2 == 0 ? 4 : 0)) & 15);
        case 8: return PaletteColour(palette_, Byte(row, x));
        case 16: return Masked(U16(row, 2 * x));
        case 24: return uint32_t{Byte(row, 3 * x + 2)} << 16 | uint32_t{Byte(row, 3 * x + 1)} << 8 | Byte(row, 3 * x);
        default: return Masked(U32(row, 4 * x));
        }
    }

    const THeader& header_;
    const std::vector<uint32_t>& palette_;
    TChannel red_, green_, blue_;
};

std::string CheckMasks(const THeader& header)
{
    // A 16-bit pixel cannot reach mask bits above 0xFFFF, so such a mask is refused even when it
    // is a single run.
    const uint32_t limit = header.Bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (const uint32_t mask : header.Masks) {
        TChannel channel;
        if (mask > limit || !MakeChannel(mask, channel)) return "the bitmap's colour masks are not runs of bits";
    }
    return {};
}

std::string DecodeRows(std::string_view bytes, const THeader& header, const std::vector<uint32_t>& palette,
                       TBitmapImage& image)
{
    if (header.Bits > 8) {
        const std::string error = CheckMasks(header);
        if (!error.empty()) return error;
    }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes of which 15 are used.
    const uint64_t stride = (static_cast<uint64_t>(header.Width) * header.Bits + 31) / 32 * 4;
    // Checked before the allocation and for all rows at once, the last row's padding included, so
    // that the loop below can read without checks.
    if (header.PixelsAt + stride * static_cast<uint64_t>(header.Height) > bytes.size())
        return "the pixel data runs past the end of the file";
    image.Pixels.assign(static_cast<size_t>(header.Width * header.Height), 0);
    const TRowDecoder decoder(header, palette);
    for (int64_t row = 0; row < header.Height; ++row) {
        // Rows are read in file order; a bottom-up file's first row goes to the last line of the
        // image.
        const int64_t y = header.TopDown ? row : header.Height - 1 - row;
        const std::string_view data = bytes.substr(header.PixelsAt + static_cast<uint64_t>(row) * stride, stride);
        decoder.Decode(data, &image.Pixels[static_cast<size_t>(y * header.Width)]);
    }
    return {};
}

// Run-length encoded rows, bottom-up: runs and literal groups of pixels, with escapes for the end of a
// row, the end of the picture and a jump. Pixels that fall outside the picture are dropped.
class TRunLengthDecoder {
public:
    TRunLengthDecoder(std::string_view data, const THeader& header, const std::vector<uint32_t>& palette,
                      TBitmapImage& image)
        : data_(data), header_(header), palette_(palette), image_(image), fourBits_(header.Compression == kRle4)
    {
    }

    std::string Decode()
    {
        constexpr std::string_view kEndsEarly = "the run-length encoded pixel data ends before its end mark";
        // Each pass uses up at least two bytes or returns, so the loop ends on any data. Reaching
        // the top of the picture also ends it, without an end mark.
        while (y_ < header_.Height) {
            if (!Has(2)) return std::string(kEndsEarly);
            const uint8_t count = Next();
            const uint8_t code = Next();
            if (count > 0) {
                // With 4 bits a run alternates between the two halves of its code byte: count 5
                // and code 0x12 give 1, 2, 1, 2, 1.
                for (uint32_t index = 0; index < count; ++index)
                    Put(fourBits_ ? (index % 2 == 0 ? code >> 4 : code & 15) : code);
                continue;
            }
            if (code == 0) {
                // Only this escape starts a new row. A run that is too long does not wrap; Put
                // drops what lies past the right edge.
                x_ = 0;
                ++y_;
            } else if (code == 1) {
                return {};
            } else if (code == 2) {
                if (!Has(2)) return std::string(kEndsEarly);
                // A jump moves right and up, relative to the current place. The pixels it skips
                // keep the 0 they were filled with, which is black.
                x_ += Next();
                y_ += Next();
            } else if (!Literal(code)) {
                return std::string(kEndsEarly);
            }
        }
        return {};
    }

private:
    // at_ never passes the end of the data, so the subtraction cannot wrap; this holds as long as
    // Next and Literal read only what Has has confirmed.
    bool Has(uint64_t count) const { return data_.size() - at_ >= count; }
    uint8_t Next() { return Byte(data_, at_++); }

    // `count` pixels written one by one, their bytes padded to a whole number of 16-bit words.
    bool Literal(uint32_t count)
    {
        // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes, padded to 4. The padding has to be skipped
        // as well, or the next pair would be read one byte too early.
        const uint64_t size = fourBits_ ? (count + 1) / 2 : count;
        const uint64_t padded = (size + 1) / 2 * 2;
        if (!Has(padded)) return false;
        for (uint32_t index = 0; index < count; ++index) {
            const uint8_t byte = Byte(data_, at_ + (fourBits_ ? index / 2 : index));
            Put(fourBits_ ? (index % 2 == 0 ? byte >> 4 : byte & 15) : byte);
        }
        at_ += padded;
        return true;
    }

    void Put(uint32_t index)
    {
        // x_ and y_ never go below zero, so the upper limits are enough. x_ advances for dropped
        // pixels too, which keeps the position in step with the data.
        if (x_ < header_.Width && y_ < header_.Height)
            image_.Pixels[static_cast<size_t>((header_.Height - 1 - y_) * header_.Width + x_)] =
                PaletteColour(palette_, index);
        ++x_;
    }

    std::string_view data_;
    uint64_t at_ = 0;
    const THeader& header_;
    const std::vector<uint32_t>& palette_;
    TBitmapImage& image_;
    bool fourBits_;
    int64_t x_ = 0;
    int64_t y_ = 0;
};

std::string DecodeRunLength(std::string_view bytes, const THeader& header, const std::vector<uint32_t>& palette,
                            TBitmapImage& image)
{
    // Needed before the subtraction below, which would wrap to a huge unsigned number.
    if (header.PixelsAt > bytes.size()) return "the pixel data runs past the end of the file";
    const uint64_t available = bytes.size() - header.PixelsAt;
    if (header.ImageSize > available) return "the pixel data runs past the end of the file";
    // A header may leave the size at 0; the data then reaches to the end of the file, and the
    // decoder stops at the end mark or the last row.
    const uint64_t size = header.ImageSize == 0 ? available : header.ImageSize;
    // Filled with black first, since the encoded data may leave pixels out.
    image.Pixels.assign(static_cast<size_t>(header.Width * header.Height), 0);
    return TRunLengthDecoder(bytes.substr(header.PixelsAt, size), header, palette, image).Decode();
}

} // namespace

TBitmapDecode DecodeBitmapFile(std::string_view bytes)
{
    THeader header;
    std::string error = ReadHeader(bytes, header);
    std::vector<uint32_t> palette;
    if (error.empty()) error = ReadPalette(bytes, header, palette);
    // Stops before the decoders, which rely on a checked header and a complete palette.
    if (!error.empty()) return {std::nullopt, std::move(error)};
    TBitmapImage image;
    image.Width = static_cast<int32_t>(header.Width);
    image.Height = static_cast<int32_t>(header.Height);
    const bool runLength = header.Compression == kRle8 || header.Compression == kRle4;
    error = runLength ? DecodeRunLength(bytes, header, palette, image) : DecodeRows(bytes, header, palette, image);
    // A failure part of the way through discards the pixels decoded so far; the caller gets either
    // a whole image or an error.
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(image), {}};
}

namespace {

constexpr uint32_t kEncodedBitsPerPixel = 24;
constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void AppendU16(std::string& bytes, uint32_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void AppendU32(std::string& bytes, uint32_t value)
{
    AppendU16(bytes, value & 0xFFFF);
    AppendU16(bytes, value >> 16);
}

// The file header and the info header of a bottom-up, uncompressed 24-bit picture.
void AppendHeaders(std::string& bytes, const TBitmapImage& image, uint32_t pixelBytes)
{
    const uint32_t pixelsAt = static_cast<uint32_t>(kFileHeaderSize) + kInfoHeaderSize;
    bytes += "BM";
    // The file's total size: a 2 x 2 picture has rows of 8 bytes, so 54 + 16 = 70.
    AppendU32(bytes, pixelsAt + pixelBytes);
    AppendU32(bytes, 0);
    AppendU32(bytes, pixelsAt);
    AppendU32(bytes, kInfoHeaderSize);
    AppendU32(bytes, static_cast<uint32_t>(image.Width));
    // A positive height marks the rows as bottom-up, so it has to agree with the row order in
    // EncodeBitmapFile.
    AppendU32(bytes, static_cast<uint32_t>(image.Height));
    AppendU16(bytes, 1);
    AppendU16(bytes, kEncodedBitsPerPixel);
    AppendU32(bytes, kRgb);
    AppendU32(bytes, pixelBytes);
    AppendU32(bytes, kPixelsPerMetre);
    AppendU32(bytes, kPixelsPerMetre);
    AppendU32(bytes, 0);
    AppendU32(bytes, 0);
}

} // namespace

std::string EncodeBitmapFile(const TBitmapImage& image)
{
    // An empty result is the only sign of failure: for a size that is not positive, too many
    // pixels, or a pixel count that does not match the size, which the copying loop relies on.
    if (image.Width <= 0 || image.Height <= 0) return {};
    const int64_t pixelCount = int64_t{image.Width} * image.Height;
    if (pixelCount > kMaxPicturePixels || image.Pixels.size() != static_cast<size_t>(pixelCount)) return {};
    const size_t width = static_cast<size_t>(image.Width);
    // Rounds up to a multiple of four: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives 16.
    const size_t rowBytes = (width * 3 + 3) & ~size_t{3};
    const size_t pixelBytes = rowBytes * static_cast<size_t>(image.Height);
    std::string bytes;
    bytes.reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    AppendHeaders(bytes, image, static_cast<uint32_t>(pixelBytes));
    const size_t rowsAt = bytes.size();
    // The zeros become the padding at the end of the rows; the loop writes only the colour bytes.
    bytes.resize(rowsAt + pixelBytes, '\0');
    for (size_t row = 0; row < static_cast<size_t>(image.Height); ++row) {
        // The bottom row comes first.
        const uint32_t* source = image.Pixels.data() + (static_cast<size_t>(image.Height) - 1 - row) * width;
        char* out = bytes.data() + rowsAt + row * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            // Stored as blue, green, red, the order the decoder reads for 24 bits; the pixel's top
            // byte is dropped.
            const uint32_t pixel = source[x];
            *out++ = static_cast<char>(pixel & 0xFF);
            *out++ = static_cast<char>((pixel >> 8) & 0xFF);
            *out++ = static_cast<char>((pixel >> 16) & 0xFF);
        }
    }
    return bytes;
}
