// The screen commands on Windows: pixels and checksums read from screen copies, the waits over them, captures to the clipboard and to files, and the image search on the screen or in bitmap files.
#include "commands/screen_commands.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include <windows.h>

#include "commands/command_pattern.h"
#include "commands/image_search.h"
#include "commands/rect_checksum.h"
#include "desktop/desktop_services.h"
#include "desktop/screen_capture_win32.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "ui/bitmap_file.h"
#include "ui/jpeg_file.h"

namespace screen_commands {

namespace {

using image_search::TImageMatch;
using rect_checksum::TChecksumRect;

// How often a checksum lets messages run: one pass of the queue costs about as much as a thousand
// pixels, so it runs once a time slice, and the clock is read once every so many pixels.
constexpr uint64_t kMessageSliceMs = 5;
constexpr uint32_t kPixelsPerClockRead = 256;
constexpr const char* kScreenHaystack = "SCREEN";

int32_t NumberPiece(TRunContext& ctx, const std::string& piece) { return StrToIntOrZero(ctx.Resolve(piece)); }

// The first four pieces as the rectangle's corners, resolved.
TChecksumRect RectanglePieces(TRunContext& ctx, const std::vector<std::string>& pieces)
{
    return {NumberPiece(ctx, pieces[0]), NumberPiece(ctx, pieces[1]), NumberPiece(ctx, pieces[2]),
            NumberPiece(ctx, pieces[3])};
}

// What runs before each pixel of a checksum: the 1 millisecond sleep under GRC_YIELD, the messages on
// a time slice, and the stop.
class TChecksumPacer {
public:
    TChecksumPacer(TRunContext& ctx, bool yield) : ctx_(ctx), yield_(yield), lastMessages_(MillisecondClock(ctx)) {}

    bool BeforePixel()
    {
        if (yield_) ::Sleep(1);
        if (yield_ || ++pixels_ % kPixelsPerClockRead == 0) LetMessagesRun();
        return ctx_.StopSeen();
    }

private:
    void LetMessagesRun()
    {
        const uint64_t now = MillisecondClock(ctx_);
        if (now - lastMessages_ < kMessageSliceMs) return;
        ctx_.Host.ProcessMessages();
        lastMessages_ = MillisecondClock(ctx_);
    }

    TRunContext& ctx_;
    bool yield_;
    uint64_t lastMessages_;
    uint32_t pixels_ = 0;
};

// The exact checksum sum of the rectangle over one copy of the whole screen (GRC_YIELD read now).
int64_t ScreenChecksum(TRunContext& ctx, const TChecksumRect& rect)
{
    const std::optional<TBitmapImage> screen = screen_capture::CopyWholeScreen();
    if (!screen) throw std::runtime_error("The screen could not be copied.");
    TChecksumPacer pacer(ctx, SettingIsOn(ctx, "GRC_YIELD"));
    return rect_checksum::RectChecksumSum(*screen, rect, [&pacer] { return pacer.BeforePixel(); });
}

// Files removed when the object goes, whether they were made or not.
class TRemovedFiles {
public:
    explicit TRemovedFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    ~TRemovedFiles()
    {
        for (const std::string& path : paths_)
            if (FileExists(path)) RemoveFile(path);
    }
    TRemovedFiles(const TRemovedFiles&) = delete;
    TRemovedFiles& operator=(const TRemovedFiles&) = delete;

private:
    std::vector<std::string> paths_;
};

// The capture's file bytes in the kind asked for; empty when the encoder gave none.
std::string EncodedCapture(const TBitmapImage& image, TCaptureFileKind kind)
{
    if (kind == TCaptureFileKind::Bitmap) return EncodeBitmapFile(image);
    return EncodeJpegFile(image, kCaptureJpegQuality).Bytes.value_or(std::string());
}

// The rectangle from (x1, y1) up to (x2, y2), those edges left out, onto the clipboard and into `file`;
// the SCREENCAP_RESULT code.
int32_t CaptureScreenToFile(TRunContext& ctx, const TChecksumRect& rect, const std::string& file)
{
    if (rect.Y1 >= rect.Y2 || rect.X1 >= rect.X2) return kCaptureEmptyRectangle;
    const int64_t width = int64_t{rect.X2} - rect.X1;
    const int64_t height = int64_t{rect.Y2} - rect.Y1;
    if (width * height > kMaxPicturePixels) return kCaptureSaveFailed;
    std::optional<screen_capture::TCapture> capture = screen_capture::CaptureRectangle(
        rect.X1, rect.Y1, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!capture) return kCaptureSaveFailed;
    screen_capture::PutBitmapOnClipboard(DesktopOf(ctx).HostWindow(), std::move(capture->Bitmap));
    if (file.empty()) return kCaptureNoFile;
    const TCaptureFileKind kind = CaptureFileKindOf(file);
    if (kind == TCaptureFileKind::None) return kCaptureUnknownKind;
    const std::string bytes = EncodedCapture(capture->Image, kind);
    if (bytes.empty() || !SaveFileReplacing(file, bytes)) return kCaptureSaveFailed;
    return kCaptureSaved;
}

// The picture of a bitmap file; a file that cannot be read or decoded ends the command with the reason.
TBitmapImage ReadBitmapFile(const std::string& path)
{
    std::error_code error;
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) throw std::runtime_error("Cannot open the bitmap file \"" + path + "\": " + error.message() + ".");
    const std::optional<std::string> bytes = ReadWholeStream(file.get());
    if (!bytes) throw std::runtime_error("Cannot read the bitmap file \"" + path + "\".");
    TBitmapDecode decoded = DecodeBitmapFile(*bytes);
    if (!decoded.Image) throw std::runtime_error("The bitmap file \"" + path + "\" is not valid: " + decoded.Error + ".");
    return std::move(*decoded.Image);
}

// The whole display, layered windows included, from (0, 0) at its full size.
TBitmapImage WholeDisplay()
{
    const screen_capture::TScreenSize size = screen_capture::ScreenSize();
    std::optional<screen_capture::TCapture> capture = screen_capture::CaptureRectangle(0, 0, size.Width, size.Height);
    if (!capture) throw std::runtime_error("The screen could not be copied.");
    return std::move(capture->Image);
}

struct TImageQuery {
    std::string Needle;
    std::string Haystack;  // a bitmap file, or "SCREEN" for the whole display
    int32_t Tolerance = 0;
    bool Centre = false;
    int32_t SampleCount = kDefaultScanPixels;
};

// Every place the needle shows in the haystack; none (-1 to the script) when a file is missing.
std::optional<std::vector<TImageMatch>> FindImageOnScreen(TRunContext& ctx, const TImageQuery& query)
{
    if (!FileExists(query.Needle)) return std::nullopt;
    const bool screen = query.Haystack == kScreenHaystack;
    if (!screen && !FileExists(query.Haystack)) return std::nullopt;
    const TBitmapImage needle = ReadBitmapFile(query.Needle);
    const TBitmapImage haystack = screen ? WholeDisplay() : ReadBitmapFile(query.Haystack);
    const image_search::TImageSearch search{query.Tolerance, query.SampleCount, query.Centre,
                                            static_cast<uint32_t>(ctx.Host.SeedRandomFromClock())};
    return image_search::FindBitmapIn(image_search::PackImage(needle), image_search::PackImage(haystack), search);
}

// Where FindImagePos writes: the count, and each match i as x name_i and y name_i when both names are given.
struct TMatchNames {
    std::string X;
    std::string Y;
    std::string Count;
};

// Runs the search and writes its results; the count (-1 for a missing file).
int64_t FindAndWrite(TRunContext& ctx, const TImageQuery& query, const TMatchNames& names)
{
    const std::optional<std::vector<TImageMatch>> matches = FindImageOnScreen(ctx, query);
    const int64_t count = matches ? static_cast<int64_t>(matches->size()) : -1;
    SetResult(ctx, names.Count, IntToStr(count));
    if (!matches || names.X.empty() || names.Y.empty()) return count;
    for (size_t i = 0; i < matches->size(); ++i) {
        const std::string suffix = "_" + IntToStr(static_cast<int64_t>(i));
        SetResult(ctx, names.X + suffix, IntToStr((*matches)[i].X));
        SetResult(ctx, names.Y + suffix, IntToStr((*matches)[i].Y));
    }
    return count;
}

} // namespace

void GetPixelColor(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const int64_t colour = screen_capture::ScreenPixel(NumberPiece(ctx, pieces[0]), NumberPiece(ctx, pieces[1]));
    SetResult(ctx, pieces[2], IntToStr(colour));
}

void WaitPixelColor(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    const int64_t colour = NumberPiece(ctx, pieces[0]);
    const int32_t x = NumberPiece(ctx, pieces[1]);
    const int32_t y = NumberPiece(ctx, pieces[2]);
    const int64_t seconds = WholeSecondsTimeout(ctx.Resolve(pieces[3]));
    WaitWithTimeout(ctx, "WPC_RESULT", static_cast<double>(seconds), [&] {
        const int64_t seen = screen_capture::ScreenPixel(x, y);
        return seen >= 0 && seen == colour;
    });
}

void GetRectCheckSum(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 5);
    const int64_t sum = ScreenChecksum(ctx, RectanglePieces(ctx, pieces));
    SetResult(ctx, pieces[4], rect_checksum::RoundedChecksumText(sum));
}

void WaitRectChanged(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 5);
    const TChecksumRect rect = RectanglePieces(ctx, pieces);
    const int64_t seconds = WholeSecondsTimeout(ctx.Resolve(pieces[4]));
    const int64_t first = ScreenChecksum(ctx, rect);
    WaitWithTimeout(ctx, "WRC_RESULT", static_cast<double>(seconds), [&] {
        const int64_t sum = ScreenChecksum(ctx, rect);
        // A checksum a stop cut short is no change.
        return !ctx.StopSeen() && sum != first;
    });
}

void ScreenCapture(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 5);
    const TChecksumRect rect{StrToIntOrZero(pieces[0]), StrToIntOrZero(pieces[1]), StrToIntOrZero(pieces[2]),
                             StrToIntOrZero(pieces[3])};
    SetResult(ctx, "SCREENCAP_RESULT", IntToStr(CaptureScreenToFile(ctx, rect, pieces[4])));
}

void CompareBitmaps(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string first = ctx.Resolve(pieces[0]);
    const std::string second = ctx.Resolve(pieces[1]);
    int32_t result = -1;
    if (FileExists(first) && FileExists(second))
        result = image_search::CompareImages(image_search::PackImage(ReadBitmapFile(first)),
                                             image_search::PackImage(ReadBitmapFile(second)));
    SetResult(ctx, pieces[2], IntToStr(result));
}

void FindImagePos(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 7);
    const TImageQuery query{ctx.Resolve(pieces[0]), ctx.Resolve(pieces[1]), NumberPiece(ctx, pieces[2]),
                            NumberPiece(ctx, pieces[3]) == 1, ScanPixelCount(ReadSetting(ctx, "FIP_SCANPIXELS"))};
    FindAndWrite(ctx, query, {pieces[4], pieces[5], pieces[6]});
}

void WaitScreenImage(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TWaitImageArguments arguments = SplitWaitImageArgument(argument);
    const TImageQuery query{ctx.Resolve(arguments.Needle), {}, NumberPiece(ctx, arguments.Tolerance), false,
                            ScanPixelCount(ReadSetting(ctx, "FIP_SCANPIXELS"))};
    // The temporary-file routine makes an empty file of the name; the capture goes to the name + ".bmp".
    const std::string placeholder = DesktopOf(ctx).NewTemporaryFile();
    TImageQuery round = query;
    round.Haystack = placeholder + ".bmp";
    const TRemovedFiles removed({placeholder, round.Haystack});
    SetResult(ctx, "WSI_TIMEDOUT", "FALSE");
    const double seconds = TimeoutSeconds(ctx, ReadSetting(ctx, "WSI_TIMEOUT"));
    // The whole milliseconds of the time-out, kept as a double: a huge one must not wrap.
    const double limitMs = std::floor(seconds * 1000.0);
    const uint64_t start = MillisecondClock(ctx);
    const screen_capture::TScreenSize screen = screen_capture::ScreenSize();
    int64_t count = 0;
    while (count == 0 && !ctx.StopSeen()) {
        if (seconds > 0 && static_cast<double>(MillisecondClock(ctx) - start) > limitMs) {
            SetResult(ctx, "WSI_TIMEDOUT", "TRUE");
            break;
        }
        CaptureScreenToFile(ctx, {0, 0, screen.Width, screen.Height}, round.Haystack);
        count = FindAndWrite(ctx, round, {{}, {}, "WSI_RESULT"});
        ctx.Host.ProcessMessages();
    }
}

void GetScreenRes(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    const screen_capture::TScreenSize size = screen_capture::ScreenSize();
    SetResult(ctx, pieces[0], IntToStr(size.Width));
    SetResult(ctx, pieces[1], IntToStr(size.Height));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GPC", GetPixelColor);
    dispatcher.Bind("WPC", WaitPixelColor);
    dispatcher.Bind("GRC", GetRectCheckSum);
    dispatcher.Bind("WRC", WaitRectChanged);
    dispatcher.Bind("SCP", ScreenCapture);
    dispatcher.Bind("CPB", CompareBitmaps);
    dispatcher.Bind("FIP", FindImagePos);
    dispatcher.Bind("WSI", WaitScreenImage);
    dispatcher.Bind("GSR", GetScreenRes);
}

} // namespace screen_commands
