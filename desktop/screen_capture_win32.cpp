// Copying the screen through GDI: one BitBlt into a display-compatible bitmap, its pixels read back at 32 bits, top row first.
#include "desktop/screen_capture_win32.h"

#include "desktop/clipboard_guards.h"

namespace screen_capture {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

// The bitmap's pixels as 0x00RRGGBB, top row first; none when the system would not give them.
std::optional<TBitmapImage> PixelsOf(HDC screen, HBITMAP bitmap, int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    TBitmapImage image{width, height, {}};
    image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), image.Pixels.data(), &info, DIB_RGB_COLORS) != height)
        return std::nullopt;
    for (uint32_t& pixel : image.Pixels) pixel &= kColourBits;
    return image;
}

// The screen area copied with the raster operation `rop` into a bitmap of its own.
std::optional<TCapture> CopyScreenArea(int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop)
{
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPicturePixels) return std::nullopt;
    const TWindowDC screen;
    if (!screen.Get()) return std::nullopt;
    TMemoryDC memory(::CreateCompatibleDC(screen.Get()));
    TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), width, height));
    if (!memory || !bitmap) return std::nullopt;
    {
        const TSelectedObject selected(memory.Get(), bitmap.Get());
        if (!::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), x, y, rop)) return std::nullopt;
    }
    // The bitmap is out of the memory context again, as reading its bits asks.
    std::optional<TBitmapImage> image = PixelsOf(screen.Get(), bitmap.Get(), width, height);
    if (!image) return std::nullopt;
    return TCapture{std::move(bitmap), std::move(*image)};
}

} // namespace

TScreenSize ScreenSize() { return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

int64_t ScreenPixel(int32_t x, int32_t y)
{
    const int32_t left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int32_t top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    if (x < left || y < top || x - left >= ::GetSystemMetrics(SM_CXVIRTUALSCREEN) ||
        y - top >= ::GetSystemMetrics(SM_CYVIRTUALSCREEN))
        return -1;
    const TWindowDC screen;
    if (!screen.Get()) return -1;
    const COLORREF colour = ::GetPixel(screen.Get(), x, y);
    if (colour == CLR_INVALID) return -1;
    // A colour reference holds red in its low byte, as the colour value does.
    return static_cast<int64_t>(colour & kColourBits);
}

std::optional<TBitmapImage> CopyWholeScreen()
{
    RECT desktop{};
    if (!::GetWindowRect(::GetDesktopWindow(), &desktop)) return std::nullopt;
    std::optional<TCapture> capture =
        CopyScreenArea(desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top, SRCCOPY);
    if (!capture) return std::nullopt;
    return std::move(capture->Image);
}

std::optional<TCapture> CaptureRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return CopyScreenArea(x, y, width, height, SRCCOPY | CAPTUREBLT);
}

std::optional<TBitmapImage> BitmapPixels(HBITMAP bitmap)
{
    BITMAP shape{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(shape), &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0 ||
        int64_t{shape.bmWidth} * shape.bmHeight > kMaxPicturePixels)
        return std::nullopt;
    const TWindowDC screen;
    if (!screen.Get()) return std::nullopt;
    return PixelsOf(screen.Get(), bitmap, shape.bmWidth, shape.bmHeight);
}

bool PutBitmapOnClipboard(HWND owner, TBitmapHandle bitmap)
{
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_BITMAP, bitmap.Get())) return false;
    // The clipboard owns it now.
    bitmap.Release();
    return true;
}

} // namespace screen_capture
