// The screen command family: pixel colours, rectangle checksums, the waits for a colour or a change, screen captures to the clipboard and to files, bitmap comparison, image search on the screen or in a file, the wait for an image, and the screen size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CommandDispatcher;
struct TRunContext;

namespace screen_commands {

// ---- Rules that need no Windows header ----

// FIP_SCANPIXELS as resolved: a number when the script set it, 100 when it resolves to its own name.
int32_t ScanPixelCount(const std::string& resolvedSetting);
inline constexpr int32_t kDefaultScanPixels = 100;

// WaitScreenImage's argument: the needle file and the tolerance, both unresolved. Without a comma the
// whole text is the needle and the tolerance is "0"; with one, the text after the first comma is the
// tolerance.
struct TWaitImageArguments {
    std::string Needle;
    std::string Tolerance;
};
TWaitImageArguments SplitWaitImageArgument(const std::string& argument);

// What a capture is saved as, by the upper-cased file name: ".BMP" anywhere makes a bitmap file, else
// ".JPG" anywhere a JPEG file, else nothing.
enum class TCaptureFileKind { None, Bitmap, Jpeg };
TCaptureFileKind CaptureFileKindOf(const std::string& fileName);

// SCREENCAP_RESULT codes.
inline constexpr int32_t kCaptureSaved = 0;
inline constexpr int32_t kCaptureUnknownKind = 1;
inline constexpr int32_t kCaptureSaveFailed = 2;
inline constexpr int32_t kCaptureNoFile = 3;
inline constexpr int32_t kCaptureEmptyRectangle = 4;

// The JPEG quality of captures.
inline constexpr int kCaptureJpegQuality = 90;

// Writes `bytes` to a new file beside `target` and puts it in the target's place in one rename, so
// that a failure leaves an existing target as it was; the new file is removed on failure. False when
// the file could not be made, written or renamed.
bool SaveFileReplacing(const std::string& target, const std::string& bytes);

// ---- Commands that act on Windows ----
#ifdef _WIN32

// GetPixelColor>x,y,result variable: the colour value of the screen point, -1 outside the screen.
void GetPixelColor(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitPixelColor>colour,x,y,seconds: WPC_RESULT "TRUE" once the point shows the colour, "FALSE" after
// the time-out (whole seconds); a colour seen in the round the time-out passes counts.
void WaitPixelColor(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetRectCheckSum>x1,y1,x2,y2,result variable: the rounded checksum of the rectangle (GRC_YIELD).
void GetRectCheckSum(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitRectChanged>x1,y1,x2,y2,seconds: WRC_RESULT "TRUE" once the checksum differs from the first,
// "FALSE" after the time-out (whole seconds); a change seen in the round the time-out passes counts.
void WaitRectChanged(TRunContext& ctx, const std::string& argument, int32_t extra);
// ScreenCapture>x1,y1,x2,y2,file: the rectangle (right and bottom edges left out) to the clipboard and
// to a bitmap or JPEG file; SCREENCAP_RESULT the code.
void ScreenCapture(TRunContext& ctx, const std::string& argument, int32_t extra);
// CompareBitmaps>first,second,result variable: the percentage of equal bytes, -1 for a missing file
// or pictures of different sizes.
void CompareBitmaps(TRunContext& ctx, const std::string& argument, int32_t extra);
// FindImagePos>needle,haystack or SCREEN,tolerance,mode,x name,y name,count variable: every match.
void FindImagePos(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitScreenImage>needle[,tolerance]: until the needle shows on the screen (WSI_RESULT the count),
// WSI_TIMEOUT passes (WSI_TIMEDOUT "TRUE") or a stop.
void WaitScreenImage(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetScreenRes>x variable,y variable: the primary screen's width and height.
void GetScreenRes(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds GPC, WPC, GRC, WRC, SCP, CPB, FIP, WSI and GSR.
void Bind(CommandDispatcher& dispatcher);

#endif

} // namespace screen_commands
