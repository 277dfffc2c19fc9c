// Benchmark of the screen capture: the full-screen copy, and its BMP and JPEG (quality 90) encodings, each timed apart.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop/screen_capture_win32.h"
#include "ui/bitmap_file.h"
#include "ui/jpeg_file.h"

namespace {

// Being even, this makes the median the upper of the two middle times: index 10 / 2 = 5, the sixth
// smallest.
constexpr int kRounds = 10;
constexpr int kJpegQuality = 90;

using Clock = std::chrono::steady_clock;

struct TTiming {
    double Best = 0;
    double Median = 0;
};

// The best and the median of `rounds` runs of `step`, in milliseconds.
TTiming Time(int rounds, const std::function<void()>& step)
{
    // Each run is kept, since the median needs them all in order. `rounds` must be at least 1,
    // because an empty list has no front and no middle element.
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void Print(const char* what, const TTiming& timing, const std::string& detail = {})
{
    std::printf("%-44s best %8.2f ms  median %8.2f ms%s\n", what, timing.Best, timing.Median, detail.c_str());
}

// A picture of the screen's size whose every pixel differs from its neighbours: the JPEG encoder's worst case.
TBitmapImage Noise(int32_t width, int32_t height)
{
    TBitmapImage image{width, height, {}};
    // A fixed start value gives the same picture in every run, so timings compare. It must not be
    // 0: the shifts and XORs below would then yield 0 for every pixel.
    uint32_t state = 2463534242u;
    // Both sides are widened before multiplying, so the product is not limited to 32 bits.
    image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (uint32_t& pixel : image.Pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low 24 bits go into the picture; `state` keeps all 32 for the next step.
        pixel = state & 0xFFFFFF;
    }
    return image;
}

// A failed encoding has no bytes and is reported as size 0.
size_t JpegSize(const TJpegEncode& jpeg) { return jpeg.Bytes ? jpeg.Bytes->size() : 0; }

} // namespace

int main()
{
    const screen_capture::TScreenSize size = screen_capture::ScreenSize();
    std::printf("screen %d x %d, %d rounds each\n", size.Width, size.Height, kRounds);
    std::optional<TBitmapImage> screen;
    // Each round overwrites `screen`, so the last copy remains as input for the encoders below.
    // Releasing the previous copy falls within the measured time.
    Print("whole-screen copy (checksum)", Time(kRounds, [&] { screen = screen_capture::CopyWholeScreen(); }));
    if (!screen) {
        std::fprintf(stderr, "the screen could not be copied\n");
        return 1;
    }
    Print("rectangle capture with layered windows", Time(kRounds, [&] {
              // The capture is dropped at the end of each round, so its release is timed too. A
              // failure is only reported and the rounds go on, as nothing later uses this picture.
              std::optional<screen_capture::TCapture> capture =
                  screen_capture::CaptureRectangle(0, 0, size.Width, size.Height);
              if (!capture) std::fprintf(stderr, "capture failed\n");
          }));
    std::string bitmap;
    // Timed in a statement of its own: inside the Print call, the size could be read before the
    // encoding had filled `bitmap`, since the order of evaluating arguments is not fixed.
    const TTiming bitmapTiming = Time(kRounds, [&] { bitmap = EncodeBitmapFile(*screen); });
    Print("BMP encoding of the screen", bitmapTiming, "  (" + std::to_string(bitmap.size()) + " bytes)");
    TJpegEncode jpeg;
    const TTiming jpegTiming = Time(kRounds, [&] { jpeg = EncodeJpegFile(*screen, kJpegQuality); });
    Print("JPEG encoding of the screen (quality 90)", jpegTiming, "  (" + std::to_string(JpegSize(jpeg)) + " bytes)");
    const TBitmapImage noise = Noise(size.Width, size.Height);
    // Reuses `jpeg`, so the size printed next and the exit code both refer to the noise picture's
    // last encoding.
    const TTiming noiseTiming = Time(kRounds, [&] { jpeg = EncodeJpegFile(noise, kJpegQuality); });
    Print("JPEG encoding of noise of the screen's size", noiseTiming, "  (" + std::to_string(JpegSize(jpeg)) + " bytes)");
    return jpeg.Bytes ? 0 : 1;
}
