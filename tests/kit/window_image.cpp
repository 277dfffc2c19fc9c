// Screen capture: a BitBlt of a screen rectangle into a top-down DIB section, kept as bytes; the BMP file of a window written from it.
#include "tests/kit/window_image.h"

#include <cstring>
#include <fstream>

#include "ui/handles.h"

namespace {

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr int kBytesPerPixel = 3;

// Used for both the DIB section and the file, so the captured bytes can be written out unchanged.
// `stride` must already include the row padding, as `biSizeImage` is taken from it.
BITMAPINFOHEADER TopDownHeader(int width, int height, size_t stride)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;  // negative: the first row is the top one
    header.biPlanes = 1;
    header.biBitCount = 8 * kBytesPerPixel;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    return header;
}

bool WriteBitmapFile(const std::string& path, const TCapturedImage& image)
{
    const BITMAPINFOHEADER header = TopDownHeader(image.Width, image.Height, image.Stride);
    BITMAPFILEHEADER file{};
    file.bfType = kBitmapSignature;
    // The pixels follow the two headers directly, since a 24-bit bitmap needs no colour table.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(image.Pixels.data()), static_cast<std::streamsize>(image.Pixels.size()));
    return static_cast<bool>(out);
}

} // namespace

COLORREF TCapturedImage::PixelAt(int x, int y) const
{
    // Rows are stepped by `Stride`, not by width: in an image 5 wide with stride 16, pixel (2, 1)
    // starts at byte 16 + 6 = 22. Blue comes first there, while RGB takes red first.
    const uint8_t* pixel = Pixels.data() + static_cast<size_t>(y) * Stride + static_cast<size_t>(x) * kBytesPerPixel;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

std::optional<TCapturedImage> CaptureScreenArea(const RECT& area)
{
    TCapturedImage image;
    image.Width = area.right - area.left;
    image.Height = area.bottom - area.top;
    // Must precede the casts to size_t below, which would turn a negative size into a huge one.
    if (image.Width <= 0 || image.Height <= 0) return std::nullopt;
    // Rounds the row up to a multiple of four, as DIB rows require: width 5 gives 15 bytes, stored
    // as 16; width 4 stays at 12.
    image.Stride = (static_cast<size_t>(image.Width) * kBytesPerPixel + 3) & ~size_t{3};

    BITMAPINFO info{};
    info.bmiHeader = TopDownHeader(image.Width, image.Height, image.Stride);
    const TWindowDC screen;
    const TMemoryDC memory(::CreateCompatibleDC(screen.Get()));
    void* bits = nullptr;
    const TBitmapHandle bitmap(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) return std::nullopt;
    {
        const TSelectedObject selected(memory.Get(), bitmap.Get());
        if (!::BitBlt(memory.Get(), 0, 0, image.Width, image.Height, screen.Get(), area.left, area.top, SRCCOPY))
            return std::nullopt;
    }
    ::GdiFlush();
    // GDI may batch its drawing, so the section's memory is read only after the flush.
    image.Pixels.resize(info.bmiHeader.biSizeImage);
    // `bits` belongs to the bitmap, so the pixels are copied out while it still exists.
    std::memcpy(image.Pixels.data(), bits, image.Pixels.size());
    return image;
}

// The source is the screen, so anything covering the window appears in the picture.
std::optional<TCapturedImage> CaptureWindow(HWND window)
{
    RECT bounds{};
    if (!::GetWindowRect(window, &bounds)) return std::nullopt;
    return CaptureScreenArea(bounds);
}

std::optional<TCapturedImage> CaptureScreen()
{
    // The origin is negative when a monitor lies left of or above the primary one: left -1280 and
    // width 3200 give right 1920.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT area{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return CaptureScreenArea(area);
}

bool SaveWindowImage(HWND window, const std::string& path)
{
    const std::optional<TCapturedImage> image = CaptureWindow(window);
    // A failed capture stops here, before any file is created or overwritten.
    return image && WriteBitmapFile(path, *image);
}
