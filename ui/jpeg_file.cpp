// JPEG files decoded into pixels and encoded from them: the library's error exit jumps back to the step at work, which gives up with the library's message.
#include "ui/jpeg_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

using TMessage = std::array<char, JMSG_LENGTH_MAX>;

// The library's error manager with the place to jump back to; the library sees only the first member.
struct TJpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    TMessage* Message;
};

[[noreturn]] void LeaveOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->Message->data());
    std::longjmp(errors->Jump, 1);
}

// Warnings are for corrupt or missing data that the library would paper over with grey rows: they end
// the decoding too. Trace messages are dropped.
void LeaveOnWarning(j_common_ptr info, int level)
{
    if (level < 0) LeaveOnError(info);
}

void PrintNothing(j_common_ptr) {}

template <typename Info>
void SetUpErrors(Info& info, TJpegErrors& errors, TMessage& message)
{
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = LeaveOnError;
    errors.Manager.emit_message = LeaveOnWarning;
    errors.Manager.output_message = PrintNothing;
    errors.Message = &message;
}

// The two steps below hold no object with a destructor: an error of the library leaves them by longjmp
// back to their setjmp, which frees the decompressor and reports the failure.

bool ReadJpegSize(const unsigned char* data, unsigned long size, JDIMENSION& width, JDIMENSION& height,
                  TMessage& message)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    SetUpErrors(info, errors, message);
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes into `pixels`, `width` 32-bit pixels a row (blue, green, red, then a filler byte).
bool ReadJpegPixels(const unsigned char* data, unsigned long size, uint32_t* pixels, JDIMENSION width,
                    JDIMENSION height, TMessage& message)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    SetUpErrors(info, errors, message);
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height) {
        std::snprintf(message.data(), message.size(), "the picture's size changed while it was decoded");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<size_t>(info.output_scanline) * width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

TBitmapDecode DecodeJpegFile(std::string_view bytes)
{
    if (bytes.size() > ULONG_MAX) return {std::nullopt, "the JPEG file is too large"};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    TMessage message{};
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    if (!ReadJpegSize(data, size, width, height, message)) return {std::nullopt, message.data()};
    if (width == 0 || height == 0 || int64_t{width} * height > kMaxPicturePixels)
        return {std::nullopt, "the JPEG picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels is too large"};
    TBitmapImage image;
    image.Width = static_cast<int32_t>(width);
    image.Height = static_cast<int32_t>(height);
    image.Pixels.assign(static_cast<size_t>(width) * height, 0);
    if (!ReadJpegPixels(data, size, image.Pixels.data(), width, height, message)) return {std::nullopt, message.data()};
    for (uint32_t& pixel : image.Pixels) pixel &= 0x00FFFFFF;
    return {std::move(image), {}};
}

namespace {

// The library's output buffer: it allocates it with malloc and grows it as it writes; freed here.
struct TJpegOutput {
    unsigned char* Data = nullptr;
    unsigned long Size = 0;

    TJpegOutput() = default;
    ~TJpegOutput() { std::free(Data); }
    TJpegOutput(const TJpegOutput&) = delete;
    TJpegOutput& operator=(const TJpegOutput&) = delete;
};

// Holds no object with a destructor, as the decoding steps above: the output lives with the caller.
bool WriteJpeg(const TBitmapImage& image, int quality, TJpegOutput& output, TMessage& message)
{
    jpeg_compress_struct info{};
    TJpegErrors errors{};
    SetUpErrors(info, errors, message);
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.Data, &output.Size);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    // 0x00RRGGBB pixels in memory are blue, green, red and a filler byte.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t width = static_cast<size_t>(image.Width);
    while (info.next_scanline < info.image_height) {
        // The library only reads the rows it is given.
        auto* row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(image.Pixels.data() + info.next_scanline * width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

TJpegEncode EncodeJpegFile(const TBitmapImage& image, int quality)
{
    const int64_t pixels = int64_t{image.Width} * image.Height;
    if (image.Width <= 0 || image.Height <= 0 || pixels > kMaxPicturePixels ||
        image.Pixels.size() != static_cast<size_t>(pixels))
        return {std::nullopt, "the picture of " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                                  " pixels cannot be written as a JPEG file"};
    TJpegOutput output;
    TMessage message{};
    if (!WriteJpeg(image, std::clamp(quality, 1, 100), output, message)) return {std::nullopt, message.data()};
    return {std::string(reinterpret_cast<const char*>(output.Data), output.Size), {}};
}
