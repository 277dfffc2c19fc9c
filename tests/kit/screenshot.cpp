// PNG files with the Windows Imaging Component: a captured image encoded 24-bit BGR into a file stream, and a file decoded back to the same layout.
#include "tests/kit/screenshot.h"

#include <climits>
#include <cstdlib>

#include <shlwapi.h>
#include <wincodec.h>

#include "desktop/com_ptr.h"

namespace {

// Captured images are written as PNG files, and image files are read back as 24-bit BGR pixels. A
// save runs from capture through SavePng to EncodePng, which sets up stream and encoder and leaves
// the pixels to WriteFrame; a load goes through Decode. Both public paths open a COM scope before
// they create the factory the helpers borrow. Failures travel upwards as an empty pointer, false
// or nullopt, without exceptions.
TComPtr<IWICImagingFactory> CreateFactory()
{
    TComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  factory.PutVoid())))
        factory.Reset();
    return factory;
}

// The STGM flags in `mode` decide between creating and opening; callers must test the pointer,
// which is empty on failure.
TComPtr<IStream> OpenFileStream(const std::string& path, DWORD mode)
{
    TComPtr<IStream> stream;
    if (FAILED(::SHCreateStreamOnFileA(path.c_str(), mode, stream.Put()))) stream.Reset();
    return stream;
}

// The frame takes the pixels as they are only when it keeps their format; a PNG frame keeps 24-bit BGR.
bool WriteFrame(IWICBitmapFrameEncode& frame, const TCapturedImage& image)
{
    // WritePixels takes the buffer size as a UINT, so a larger image would be cut short by the
    // cast below.
    if (image.Pixels.size() > UINT_MAX) return false;
    // SetPixelFormat also writes to this variable: the encoder puts in the format it will really
    // use, so it is compared again after the call.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame.Initialize(nullptr)) || FAILED(frame.SetSize(image.Width, image.Height)) ||
        FAILED(frame.SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
        return false;
    // WritePixels asks for a non-const pointer although it only reads the pixels.
    auto* pixels = const_cast<BYTE*>(image.Pixels.data());
    return SUCCEEDED(frame.WritePixels(image.Height, static_cast<UINT>(image.Stride),
                                       static_cast<UINT>(image.Pixels.size()), pixels)) &&
           SUCCEEDED(frame.Commit());
}

bool EncodePng(IWICImagingFactory& factory, const TCapturedImage& image, const std::string& path)
{
    // Declared first, so that the file is closed after the encoder that writes it is done.
    const TComPtr<IStream> stream = OpenFileStream(path, STGM_CREATE | STGM_WRITE | STGM_SHARE_DENY_WRITE);
    TComPtr<IWICBitmapEncoder> encoder;
    if (!stream || FAILED(factory.CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)))
        return false;
    TComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(frame.Put(), nullptr)) || !WriteFrame(*frame.Get(), image)) return false;
    // The encoder's commit finishes the file and must follow the frame's own commit, which
    // WriteFrame has done by now.
    return SUCCEEDED(encoder->Commit());
}

std::optional<TCapturedImage> Decode(IWICImagingFactory& factory, const std::string& path)
{
    const TComPtr<IStream> stream = OpenFileStream(path, STGM_READ | STGM_SHARE_DENY_WRITE);
    TComPtr<IWICBitmapDecoder> decoder;
    TComPtr<IWICBitmapFrameDecode> frame;
    TComPtr<IWICFormatConverter> converter;
    // Each step needs the object made by the one before it, and the first failure skips the rest.
    // The converter gives BGR whatever format the file has.
    if (!stream ||
        FAILED(factory.CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
        FAILED(decoder->GetFrame(0, frame.Put())) || FAILED(factory.CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0;
    UINT height = 0;
    // The width limit keeps the row size below within 32 bits: 536870911 * 3 + 3 is 1610612736.
    // Both values also have to fit the int fields of the image.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > INT_MAX / 4 ||
        height > INT_MAX)
        return std::nullopt;
    TCapturedImage image;
    image.Width = static_cast<int>(width);
    image.Height = static_cast<int>(height);
    // Rows are padded to a multiple of four bytes: width 5 gives 15 + 3 = 18, rounded down to 16,
    // while width 4 stays at 12.
    image.Stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    image.Pixels.resize(image.Stride * height);
    // The null rectangle asks for the whole picture.
    if (image.Pixels.size() > UINT_MAX ||
        FAILED(converter->CopyPixels(nullptr, static_cast<UINT>(image.Stride), static_cast<UINT>(image.Pixels.size()),
                                     image.Pixels.data())))
        return std::nullopt;
    return image;
}

} // namespace

std::string ScreensFolder()
{
    const char* screens = std::getenv("KOLVEX_SCREENS_DIR");
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof(temp), temp);
    // A variable that is set but empty counts as missing. The call below makes just the last level
    // of the path, and a folder that exists already is no error.
    std::string folder = screens && *screens ? std::string(screens) : std::string(temp);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
    return folder;
}

bool SavePng(const TCapturedImage& image, const std::string& path)
{
    // Declared before the factory, so that the factory is released first when the function
    // returns.
    const TComScope com;
    const TComPtr<IWICImagingFactory> factory = CreateFactory();
    if (!factory) return false;
    // The stream is closed once EncodePng returns, so the file can be deleted after a failure.
    if (EncodePng(*factory.Get(), image, path)) return true;
    // A file the encoder left half written is no picture.
    ::DeleteFileA(path.c_str());
    return false;
}

bool SaveWindowPng(HWND window, const std::string& path)
{
    const std::optional<TCapturedImage> image = CaptureWindow(window);
    // Without a capture the file at `path` is left untouched.
    return image && SavePng(*image, path);
}

bool SaveScreenPng(const std::string& path)
{
    const std::optional<TCapturedImage> image = CaptureScreen();
    return image && SavePng(*image, path);
}

std::optional<TCapturedImage> LoadImageFile(const std::string& path)
{
    const TComScope com;
    const TComPtr<IWICImagingFactory> factory = CreateFactory();
    if (!factory) return std::nullopt;
    return Decode(*factory.Get(), path);
}
