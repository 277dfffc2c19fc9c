// JPEG files decoded into pixels: the library's error exit jumps back to the decoding step, which gives up with the library's message.
#include "ui/jpeg_file.h"

#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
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

void SetUpErrors(jpeg_decompress_struct& info, TJpegErrors& errors, TMessage& message)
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
