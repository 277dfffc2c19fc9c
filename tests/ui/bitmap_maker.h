// Bitmap files made in tests: the headers, masks and palette of any depth around rows given as values or as encoded bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bitmap_maker {

struct TBitmapLayout {
    TBitmapLayout(int32_t width, int32_t height, uint16_t bits, uint32_t headerSize = 40, uint32_t compression = 0,
                std::vector<uint32_t> palette = {}, std::array<uint32_t, 3> masks = {}, uint32_t coloursUsed = 0)
        : Width(width), Height(height), Bits(bits), HeaderSize(headerSize), Compression(compression),
          Palette(std::move(palette)), Masks(masks), ColoursUsed(coloursUsed)
    {
    }

    int32_t Width = 0;
    int32_t Height = 0;  // negative: top-down
    uint16_t Bits = 24;
    uint32_t HeaderSize = 40;  // 12 (core), 40, 108 or 124
    uint32_t Compression = 0;
    std::vector<uint32_t> Palette;  // 0x00RRGGBB
    std::array<uint32_t, 3> Masks{};  // red, green, blue; written when Compression is 3
    uint32_t ColoursUsed = 0;         // written as is (the palette is written whole anyway)
};

inline void PutU16(std::string& bytes, uint32_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutU32(std::string& bytes, uint32_t value)
{
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

inline void SetU32(std::string& bytes, size_t at, uint32_t value)
{
    std::string four;
    PutU32(four, value);
    bytes.replace(at, 4, four);
}

// The whole file: file header, the bitmap header, the masks after an info header, the palette, then
// `pixels` as given.
inline std::string BitmapFileBytes(const TBitmapLayout& layout, std::string_view pixels)
{
    std::string header;
    if (layout.HeaderSize == 12) {
        PutU32(header, 12);
        PutU16(header, static_cast<uint32_t>(layout.Width));
        PutU16(header, static_cast<uint32_t>(layout.Height));
        PutU16(header, 1);
        PutU16(header, layout.Bits);
    } else {
        PutU32(header, layout.HeaderSize);
        PutU32(header, static_cast<uint32_t>(layout.Width));
        PutU32(header, static_cast<uint32_t>(layout.Height));
        PutU16(header, 1);
        PutU16(header, layout.Bits);
        PutU32(header, layout.Compression);
        PutU32(header, layout.Compression == 1 || layout.Compression == 2 ? static_cast<uint32_t>(pixels.size()) : 0);
        PutU32(header, 2835);
        PutU32(header, 2835);
        PutU32(header, layout.ColoursUsed);
        PutU32(header, 0);
        if (layout.Compression == 3)
            for (const uint32_t mask : layout.Masks) PutU32(header, mask);
        if (layout.HeaderSize > 40) header.resize(layout.HeaderSize, '\0');
    }
    for (const uint32_t colour : layout.Palette) {
        header.push_back(static_cast<char>(colour & 0xFF));
        header.push_back(static_cast<char>((colour >> 8) & 0xFF));
        header.push_back(static_cast<char>((colour >> 16) & 0xFF));
        if (layout.HeaderSize != 12) header.push_back('\0');
    }
    std::string file = "BM";
    const auto offset = static_cast<uint32_t>(14 + header.size());
    PutU32(file, offset + static_cast<uint32_t>(pixels.size()));
    PutU32(file, 0);
    PutU32(file, offset);
    return file + header + std::string(pixels);
}

// Uncompressed rows of `values` (top row first; palette indices, 24-bit colours or 16- and 32-bit pixel
// values), each row padded to four bytes, in the file's order.
inline std::string BitmapRows(int32_t width, int32_t height, uint16_t bits, const std::vector<uint32_t>& values)
{
    const bool topDown = height < 0;
    const int32_t rows = topDown ? -height : height;
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    std::string data;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t y = topDown ? row : rows - 1 - row;
        std::string line(stride, '\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = values[static_cast<size_t>(y * width + x)];
            unsigned char* at = reinterpret_cast<unsigned char*>(line.data());
            switch (bits) {
            case 1: at[x / 8] |= static_cast<unsigned char>((value & 1) << (7 - x % 8)); break;
            case 4: at[x / 2] |= static_cast<unsigned char>((value & 15) << (x % 2 == 0 ? 4 : 0)); break;
            case 8: at[x] = static_cast<unsigned char>(value); break;
            case 16:
                at[2 * x] = static_cast<unsigned char>(value);
                at[2 * x + 1] = static_cast<unsigned char>(value >> 8);
                break;
            case 24:
                at[3 * x] = static_cast<unsigned char>(value);
                at[3 * x + 1] = static_cast<unsigned char>(value >> 8);
                at[3 * x + 2] = static_cast<unsigned char>(value >> 16);
                break;
            default:
                for (int part = 0; part < 4; ++part) at[4 * x + part] = static_cast<unsigned char>(value >> (8 * part));
            }
        }
        data += line;
    }
    return data;
}

} // namespace bitmap_maker
