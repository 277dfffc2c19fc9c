// Icons: drawn squares from 32-bit colour and mask bitmaps, icons extracted from files, copies.
#include "ui/icons.h"

#include <cstdint>
#include <vector>

#include <shellapi.h>

namespace {

// A 32-bit BGRA pixel of a colour reference, fully opaque.
uint32_t OpaquePixel(COLORREF colour)
{
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

std::vector<uint32_t> SquarePixels(int size, COLORREF fill, COLORREF frame, COLORREF mark)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    const int markStart = size / 3;
    const int markEnd = size - size / 3;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool onFrame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            const bool onMark = x >= markStart && x < markEnd && y >= markStart && y < markEnd;
            const COLORREF colour = onFrame ? frame : (onMark ? mark : fill);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = OpaquePixel(colour);
        }
    }
    return pixels;
}

} // namespace

TIconHandle CreateSquareIcon(int size, COLORREF fill, COLORREF frame, COLORREF mark)
{
    const std::vector<uint32_t> pixels = SquarePixels(size, fill, frame, mark);
    TBitmapHandle colour(::CreateBitmap(size, size, 1, 32, pixels.data()));
    // Word-aligned monochrome rows, all zero: every pixel opaque.
    const size_t maskRowBytes = static_cast<size_t>((size + 15) / 16) * 2;
    const std::vector<uint8_t> maskBits(maskRowBytes * static_cast<size_t>(size), 0);
    TBitmapHandle mask(::CreateBitmap(size, size, 1, 1, maskBits.data()));
    if (!colour || !mask) return {};

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.Get();
    info.hbmMask = mask.Get();
    return TIconHandle(::CreateIconIndirect(&info));
}

TIconHandle ExtractIconFromFile(const std::string& file, int index)
{
    // Index -1 asks the system for the number of icons, not for an icon.
    if (index == -1) return {};
    HICON icon = ::ExtractIconA(::GetModuleHandleA(nullptr), file.c_str(), static_cast<UINT>(index));
    // The value 1 means "not a file with icons".
    if (reinterpret_cast<INT_PTR>(icon) == 1) return {};
    return TIconHandle(icon);
}

TIconHandle CopyIconHandle(HICON icon) { return TIconHandle(icon ? ::CopyIcon(icon) : nullptr); }
