// SaveWindowImage: a BitBlt of the window's screen rectangle into a DIB section, written out with its BMP headers.
#include "tests/kit/window_image.h"

#include <fstream>

#include "ui/handles.h"

namespace {

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"

bool WriteBitmapFile(const std::string& path, const BITMAPINFOHEADER& header, const void* bits, DWORD size)
{
    BITMAPFILEHEADER file{};
    file.bfType = kBitmapSignature;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + size;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(static_cast<const char*>(bits), size);
    return static_cast<bool>(out);
}

} // namespace

bool SaveWindowImage(HWND window, const std::string& path)
{
    RECT bounds{};
    if (!::GetWindowRect(window, &bounds)) return false;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);

    const TWindowDC screen;
    const TMemoryDC memory(::CreateCompatibleDC(screen.Get()));
    void* bits = nullptr;
    const TBitmapHandle bitmap(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) return false;
    {
        const TSelectedObject selected(memory.Get(), bitmap.Get());
        if (!::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), bounds.left, bounds.top, SRCCOPY)) return false;
    }
    ::GdiFlush();
    return WriteBitmapFile(path, info.bmiHeader, bits, info.bmiHeader.biSizeImage);
}
