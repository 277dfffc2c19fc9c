// Whole runs of the screen commands through runscript.exe against testwin's colour window: pixels, checksums, the waits, captures read back, bitmap comparison, image search and the screen size.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "tests/kit/testwin_colors.h"
#include "ui/bitmap_file.h"
#include "ui/handles.h"
#include "ui/jpeg_file.h"

namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;
using namespace testwin_colors;

// The process id keeps the windows of test runs going on at the same time apart. The peer gets
// this title on its command line, and SetUpTestSuite looks the window up by the same title.
const std::string kColorsWindow = "Kvx Screen Colours " + std::to_string(::GetCurrentProcessId());

// Takes 64 bits signed, so the -1 of a missed pixel and a whole unsigned colour value go through
// the same conversion unchanged.
std::string Text(int64_t value) { return std::to_string(value); }

std::string TempFolder()
{
    // GetTempPathA ends the folder with a backslash, which is why callers append a file name
    // directly.
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return folder;
}

// The trigger file of the peer: it takes a colour value written into it.
const std::string kTriggerFile = TempFolder() + "kvx_colors_" + std::to_string(::GetCurrentProcessId()) + ".txt";

// None means the file could not be opened; an empty file gives an empty string instead. Binary
// mode keeps the bytes as they are, with no line end translation.
std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files the host form's temporary-file routine makes ("zivr....tmp") and what is named after them.
std::vector<std::string> TemporaryCaptureFiles()
{
    std::vector<std::string> names;
    // Passing an error code makes a folder that cannot be opened count as empty instead of
    // throwing.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(TempFolder(), ignored)) {
        const std::string name = entry.path().filename().string();
        // Files left by earlier runs match too. That does no harm, because the caller compares a
        // list taken before its runs with one taken after them.
        if (name.starts_with("zivr")) names.push_back(name);
    }
    return names;
}

// A decoded image's pixel as a colour value (R + G * 256 + B * 65536).
uint32_t ValueAt(const TBitmapImage& image, int x, int y)
{
    // Pixels are stored row by row without padding, so the index is y * Width + x. Nothing checks
    // the range here: callers assert the image's width and height first.
    const uint32_t pixel = image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)];
    // The image keeps red in the high byte and blue in the low one, and a colour value has them
    // the other way round. Pixel 0x123456 gives 0x12 + 0x3400 + 0x560000 = 0x563412.
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}

// Gives the largest difference of a single channel, not the sum of the three. For 0x102030 and
// 0x132833 the channels differ by 3, 8 and 3, so the result is 8. The bytes become int before the
// subtraction, since an unsigned one would wrap below zero.
int ChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (const int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return largest;
}

// The bitmap the clipboard holds: its width and height; none when it holds no bitmap.
std::optional<SIZE> ClipboardBitmapSize()
{
    // One program at a time can hold the clipboard open, so this tries again for about 2 seconds
    // (200 times 10 ms). If it never opens, GetClipboardData fails and the result is none.
    for (int attempt = 0; attempt < 200 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(10);
    std::optional<SIZE> size;
    // The handle still belongs to the clipboard, so it is read while the clipboard is open and is
    // not deleted here.
    if (HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP))) {
        BITMAP info{};
        if (::GetObjectA(bitmap, sizeof(info), &info)) size = SIZE{info.bmWidth, info.bmHeight};
    }
    ::CloseClipboard();
    return size;
}

// Gives the clipboard a known content that is not a bitmap, so that a later look can tell whether
// a capture replaced it.
void PutClipboardText(const std::string& text)
{
    for (int attempt = 0; attempt < 200 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(10);
    ::EmptyClipboard();
    // SetClipboardData wants movable memory, and CF_TEXT ends at a NUL, hence the one byte more
    // than the text.
    TGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (void* data = ::GlobalLock(memory.Get())) {
        std::memcpy(data, text.c_str(), text.size() + 1);
        ::GlobalUnlock(memory.Get());
        // Once SetClipboardData succeeds the system owns the memory, so the wrapper must let go of
        // it. After a failure the wrapper keeps it.
        if (::SetClipboardData(CF_TEXT, memory.Get())) memory.Release();
    }
    ::CloseClipboard();
}

// One peer window serves the whole suite, while each test has a harness of its own. Tests may
// repaint the changing block and nothing else, because the others rely on the colours of the
// remaining blocks and of the pattern. The window must also stay where it is, as its position is
// read once.
class ScreenScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::DeleteFileA(kTriggerFile.c_str());
        // The trigger file is deleted before the peer starts, so that a file left under the same
        // process id is not taken for a colour to paint.
        peer = std::make_unique<TTestPeer>(
            std::vector<std::string>{"--colors", kColorsWindow, "--colors-trigger", kTriggerFile});
        // Client point 0,0 lies inside the border and title bar, so At(0, 0) is the first pixel of
        // the first block. This has to follow the start of the peer, which makes the window.
        POINT origin{0, 0};
        ::ClientToScreen(peer->TopWindow(kColorsWindow), &origin);
        left = origin.x;
        top = origin.y;
    }
    static void TearDownTestSuite()
    {
        // The peer goes first, so it is no longer watching the trigger file when that is deleted.
        peer.reset();
        ::DeleteFileA(kTriggerFile.c_str());
    }

    // A point of the colour window in screen coordinates, as script text "x,y".
    static std::string At(int x, int y) { return Text(left + x) + "," + Text(top + y); }
    // A rectangle of the colour window: its corners in screen coordinates, "x1,y1,x2,y2".
    static std::string Rect(int x1, int y1, int x2, int y2) { return At(x1, y1) + "," + At(x2, y2); }
    // With a block size of 40, for instance, block 2 starts at 80 and its centre is 100. The same
    // formula without the block offset, kBlockSize / 2, serves as the y of a centre.
    static int BlockCentre(int block) { return block * kBlockSize + kBlockSize / 2; }

    // The run's result, with no box shown.
    std::string ResultOf(const std::string& script, const TScriptOptions& options = {})
    {
        // Both checks below are non-fatal, so the result is still returned and the caller's
        // comparison is reported as well. Tests that expect a box, a stop or a certain duration
        // call RunScript themselves.
        const TScriptRun run = harness.RunScript(script, options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Boxes, Lines{}) << run.Errors;
        return run.Result();
    }

    // The path goes into the script text as it is, between the commas that separate a command's
    // arguments.
    std::string File(const std::string& name) const { return harness.Folder() + "\\" + name; }

    // A script line that makes the peer paint the changing block in `colour` shortly after.
    static std::string Trigger(uint32_t colour) { return "WriteLn>" + kTriggerFile + ",WRITTEN," + Text(colour) + "\n"; }

    // Static, because the suite's set-up fills these once for all tests; the harness below is an
    // ordinary member and is made anew for each test.
    static inline std::unique_ptr<TTestPeer> peer;
    static inline int left = 0;
    static inline int top = 0;
    const TScriptHarness harness;
};

TEST_F(ScreenScripts, PixelColoursOfTheBlocksAndMinusOneOutsideTheScreen)
{
    struct TPixelCase {
        std::string point;
        int64_t expected;
    };
    // All points go into one script, which stores the colours in C0, C1 and so on and joins them
    // at the end. One run of the program thus covers the whole table.
    std::vector<TPixelCase> cases;
    // The changing block is left out: its colour depends on which tests ran before on the shared
    // window.
    for (int block = 0; block < kChangingBlock; ++block)
        cases.push_back({At(BlockCentre(block), kBlockSize / 2), kBlockColours[block]});
    cases.push_back({At(kPatternLeft + 5, kPatternTop + 9), PatternColour(5, 9)});
    cases.push_back({At(0, 0), kBlockColours[0]});
    // On a screen of 1280 x 1024 the last column is 1279 and the last row 1023, so 1280,0 and
    // 0,1024 are the first points past the edge. The test needs a display of that size.
    for (const char* outside : {"-1,0", "0,-1", "1280,0", "0,1024", "100000,100000"}) cases.push_back({outside, -1});
    std::string script;
    std::string expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        script += "GetPixelColor>" + cases[i].point + ",C" + Text(static_cast<int64_t>(i)) + "\n";
        expected += (i ? " " : "") + Text(cases[i].expected);
    }
    script += "Let>MACRO_RESULT=";
    // Builds "%C0% %C1% ..." with a space before each item but the first, the same way the
    // expected text is joined above.
    for (size_t i = 0; i < cases.size(); ++i) script += (i ? " %C" : "%C") + Text(static_cast<int64_t>(i)) + "%";
    EXPECT_EQ(ResultOf(script), expected);
    // The pieces are resolved.
    EXPECT_EQ(ResultOf("Let>PX=" + Text(left + 1) + "\nGetPixelColor>%PX%," + Text(top + 1) + ",C\nLet>MACRO_RESULT=%C%"),
              Text(kBlockColours[0]));
}

// The checksum: each pixel's colour value times its running index (column by column), summed, / 1000.
int64_t ExpectedSum(const std::vector<std::vector<uint32_t>>& columns)
{
    int64_t sum = 0;
    // The index starts at 1 for the first pixel and runs on from one column to the next; it does
    // not start again at the top of a column.
    uint32_t index = 0;
    // The product wraps at 32 bits and is then read as signed, before it is added to the 64-bit
    // sum. White, 16777215, times index 128 is 2147483520 and still fits; times 129 it is
    // 2164260735, which counts as -2130706561. The order of the columns and rows therefore matters
    // for the sum.
    for (const auto& column : columns)
        for (const uint32_t value : column) sum += static_cast<int32_t>(++index * value);
    // The plain sum goes back; the division by 1000 is left to Rounded.
    return sum;
}

// Divides by 1000 and rounds to the nearest whole number, a half going to the even one: 2500 gives
// 2, 3500 gives 4, and 16777215 gives 16777. Meant for sums of zero or more, since the remainder
// of a negative sum is negative and would not round.
std::string Rounded(int64_t sum)
{
    const int64_t whole = sum / 1000;
    const int64_t part = sum % 1000;
    return Text(part > 500 || (part == 500 && whole % 2 != 0) ? whole + 1 : whole);
}

TEST_F(ScreenScripts, RectangleChecksumsOfKnownColours)
{
    const uint32_t first = kBlockColours[0];
    const uint32_t second = kBlockColours[1];
    // 10 x 10 inside the first block; 6 columns of the first block then 4 of the second, 10 rows; one
    // white pixel.
    const std::vector<std::vector<uint32_t>> uniform(10, std::vector<uint32_t>(10, first));
    // Both corners belong to the checksum's rectangle, so edge - 6 to edge + 3 is 10 columns: 6 up
    // to edge - 1 in the first block and 4 from edge on in the second.
    std::vector<std::vector<uint32_t>> across(6, std::vector<uint32_t>(10, first));
    across.insert(across.end(), 4, std::vector<uint32_t>(10, second));
    const int edge = kBlockSize;
    // A single white pixel has index 1, so its sum is 16777215 and the result 16777. A rectangle
    // whose x2 is below x1 has no pixels and gives 0. Rows 1020 to 1030 run past the last row,
    // 1023, of the screen: the box appears and MACRO_RESULT keeps "before", because the last line
    // is not reached.
    const TScriptCase cases[] = {
        {"one block", "GetRectCheckSum>" + Rect(5, 5, 14, 14) + ",S\nLet>MACRO_RESULT=%S%", {}, Rounded(ExpectedSum(uniform)), {}},
        {"two blocks", "GetRectCheckSum>" + Rect(edge - 6, 5, edge + 3, 14) + ",S\nLet>MACRO_RESULT=%S%", {},
         Rounded(ExpectedSum(across)), {}},
        {"one white pixel", "GetRectCheckSum>" + Rect(3 * edge + 7, 7, 3 * edge + 7, 7) + ",S\nLet>MACRO_RESULT=%S%", {},
         "16777", {}},
        {"GRC_YIELD gives the same sum", "Let>GRC_YIELD=1\nGetRectCheckSum>" + Rect(5, 5, 7, 7) + ",S\nLet>MACRO_RESULT=%S%", {},
         Rounded(ExpectedSum({3, std::vector<uint32_t>(3, first)})), {}},
        {"x2 below x1", "GetRectCheckSum>" + Rect(14, 5, 5, 14) + ",S\nLet>MACRO_RESULT=%S%", {}, "0", {}},
        {"rows below the screen end the run", "Let>MACRO_RESULT=before\nGetRectCheckSum>0,1020,3,1030,S\nLet>MACRO_RESULT=after",
         {}, "before", {"Error | Scan line index out of range | OK"}},
    };
    for (const TScriptCase& c : cases) ExpectScriptCase(harness, c);
}

TEST_F(ScreenScripts, WaitsSeeAChangeOfTheBlock)
{
    const std::string changing = At(BlockCentre(kChangingBlock), kBlockSize / 2);
    // The rectangle stays 2 pixels inside the block's left and top edges, so that what it sees
    // changing is the block's own paint.
    const std::string block = Rect(kChangingBlock * kBlockSize + 2, 2, kChangingBlock * kBlockSize + 30, 30);
    // Two different colours are needed: the first run leaves the block in the first one, so
    // painting the second is a real change for WaitRectChanged to see.
    const uint32_t colours[] = {ColourValue(0x10, 0xE0, 0xE0), ColourValue(0xE0, 0x10, 0x90)};
    EXPECT_EQ(ResultOf(Trigger(colours[0]) + "WaitPixelColor>" + Text(colours[0]) + "," + changing +
                       ",20\nLet>MACRO_RESULT=%WPC_RESULT%"),
              "TRUE");
    // The trigger is written before the wait starts, so the wait must take its first look before
    // the peer repaints. The peer's short delay leaves it the time. The colour read after the wait
    // shows that the new paint is what ended it.
    const TScriptRun changed = harness.RunScript(Trigger(colours[1]) + "WaitRectChanged>" + block +
                                                 ",20\nGetPixelColor>" + changing + ",C\nLet>MACRO_RESULT=%WRC_RESULT% %C%");
    EXPECT_EQ(changed.Result(), "TRUE " + Text(colours[1])) << changed.Errors;
    // Well below the wait's limit of 20 seconds, so the change ended the wait and not the
    // time-out.
    EXPECT_LT(changed.Elapsed, milliseconds(15000));
}

TEST_F(ScreenScripts, WaitsOnAnUnchangingAreaTimeOutAndAStopEndsWaitsAndChecksums)
{
    // Block 0 is not repainted by any test, so nothing changes here while the waits run.
    const std::string still = At(BlockCentre(0), 10);
    const TScriptCase cases[] = {
        {"WaitPixelColor times out", "WaitPixelColor>1," + still + ",1\nLet>MACRO_RESULT=%WPC_RESULT%", {}, "FALSE", {}},
        {"WaitRectChanged times out", "WaitRectChanged>" + Rect(2, 2, 20, 20) + ",1\nLet>MACRO_RESULT=%WRC_RESULT%", {},
         "FALSE", {}},
        {"the colour already there", "WaitPixelColor>" + Text(kBlockColours[0]) + "," + still +
                                         ",1\nLet>MACRO_RESULT=%WPC_RESULT%", {}, "TRUE", {}},
    };
    for (const TScriptCase& c : cases) ExpectScriptCase(harness, c);
    // A fraction is no limit, nor is 0: only the stop ends these; and a checksum that sleeps 1 ms a pixel
    // (20,000 pixels here: 20 seconds) lets the stop in too.
    for (const std::string& wait : {"WaitPixelColor>1," + still + ",1.5", "WaitRectChanged>" + Rect(2, 2, 20, 20) + ",0",
                                    std::string("Let>GRC_YIELD=1\nGetRectCheckSum>0,0,199,99,S")}) {
        SCOPED_TRACE(wait);
        TScriptOptions options;
        options.StopAfterMs = 3000;
        // The last line would set the result to "after" if the command ended on its own, so any
        // other result means that the stop came first.
        const TScriptRun run = harness.RunScript(wait + "\nLet>MACRO_RESULT=after", options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_NE(run.Result(), "after");
        // The lower bound shows that the command was still going when the stop was sent. The upper
        // one shows that the stop took effect soon, long before the 20 seconds the checksum would
        // need.
        EXPECT_GE(run.Elapsed, milliseconds(3000));
        EXPECT_LT(run.Elapsed, milliseconds(12000));
    }
}

TEST_F(ScreenScripts, CapturesToBitmapAndJpegFilesReadBack)
{
    // Covers the blocks before the changing one. In a capture the right and bottom edges are not
    // included, unlike in a checksum's rectangle, so 0 to width gives an image exactly width
    // pixels wide.
    const int width = kChangingBlock * kBlockSize;
    const std::string blocks = Rect(0, 0, width, kBlockSize);
    // SCREENCAP_RESULT holds the code of the last capture, here the JPEG one. The bitmap's success
    // shows in reading the file back.
    EXPECT_EQ(ResultOf("ScreenCapture>" + blocks + "," + File("shot.bmp") + "\nScreenCapture>" + blocks + "," +
                       File("shot.jpg") + "\nLet>MACRO_RESULT=%SCREENCAP_RESULT%"),
              "0");
    const std::optional<std::string> bitmap = ReadBytes(File("shot.bmp"));
    ASSERT_TRUE(bitmap);
    const TBitmapDecode decodedBitmap = DecodeBitmapFile(*bitmap);
    ASSERT_TRUE(decodedBitmap.Image) << decodedBitmap.Error;
    ASSERT_EQ(decodedBitmap.Image->Width, width);
    ASSERT_EQ(decodedBitmap.Image->Height, kBlockSize);
    // A bitmap file loses nothing, so each pixel must match exactly; the block it belongs to is x
    // / kBlockSize.
    for (int y = 0; y < kBlockSize; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(ValueAt(*decodedBitmap.Image, x, y), kBlockColours[x / kBlockSize]) << x << "," << y;

    const std::optional<std::string> jpeg = ReadBytes(File("shot.jpg"));
    ASSERT_TRUE(jpeg);
    const TBitmapDecode decodedJpeg = DecodeJpegFile(*jpeg);
    ASSERT_TRUE(decodedJpeg.Image) << decodedJpeg.Error;
    ASSERT_EQ(decodedJpeg.Image->Width, width);
    ASSERT_EQ(decodedJpeg.Image->Height, kBlockSize);
    // JPEG is lossy and smears colours near an edge, so just the centre of each block is compared,
    // and each channel may be off by up to 8.
    for (int block = 0; block < kChangingBlock; ++block)
        EXPECT_LE(ChannelDifference(ValueAt(*decodedJpeg.Image, BlockCentre(block), kBlockSize / 2), kBlockColours[block]), 8);

    // The capture went to the clipboard too; ".BMP" anywhere in the name makes a bitmap file.
    EXPECT_EQ(ResultOf("Let>NAME=" + File("shot.jpg.bmp") + "\nScreenCapture>" + Rect(0, 0, 10, 5) +
                       ",%NAME%\nLet>MACRO_RESULT=%SCREENCAP_RESULT%"),
              "0");
    // The clipboard has the picture of the latest capture, 10 x 5, and not the larger ones from
    // the start of the test.
    const std::optional<SIZE> onClipboard = ClipboardBitmapSize();
    ASSERT_TRUE(onClipboard);
    EXPECT_EQ(onClipboard->cx, 10);
    EXPECT_EQ(onClipboard->cy, 5);
    // A missing file becomes an empty string here and fails the comparison instead of throwing.
    // Bitmap files begin with the letters BM.
    EXPECT_EQ(ReadBytes(File("shot.jpg.bmp")).value_or("").substr(0, 2), "BM");
}

TEST_F(ScreenScripts, CaptureCodesForOtherNamesAndEmptyRectangles)
{
    const struct {
        const char* name;
        std::string arguments;
        const char* code;
        std::optional<SIZE> clipboard;  // none: the clipboard keeps the text put there first
    } cases[] = {
        {"neither .bmp nor .jpg", Rect(0, 0, 12, 6) + "," + File("shot.png"), "1", SIZE{12, 6}},
        {"no file name", Rect(0, 0, 7, 3) + ",", "3", SIZE{7, 3}},
        {"x1 = x2", Rect(5, 0, 5, 10) + "," + File("empty.bmp"), "4", std::nullopt},
        {"y2 above y1", Rect(0, 10, 5, 2) + "," + File("empty.bmp"), "4", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text replaces a picture left by an earlier case, which could otherwise pass for the
        // capture of this one.
        PutClipboardText("before the capture");
        EXPECT_EQ(ResultOf("ScreenCapture>" + c.arguments + "\nLet>MACRO_RESULT=%SCREENCAP_RESULT%"), c.code);
        const std::optional<SIZE> onClipboard = ClipboardBitmapSize();
        // Fatal, because the lines below read the size and may do so only when there is one.
        ASSERT_EQ(onClipboard.has_value(), c.clipboard.has_value());
        if (c.clipboard) {
            EXPECT_EQ(onClipboard->cx, c.clipboard->cx);
            EXPECT_EQ(onClipboard->cy, c.clipboard->cy);
        } else {
            // With code 4 nothing was captured, so the text put there first is still on the
            // clipboard.
            EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
        }
    }
    // Code 1 still puts the picture on the clipboard but writes no file, and code 4 does neither.
    EXPECT_FALSE(std::filesystem::exists(File("shot.png")));
    EXPECT_FALSE(std::filesystem::exists(File("empty.bmp")));
}

TEST_F(ScreenScripts, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string old = harness.WriteFile("old.bmp", "the old picture");
    // The old file is held open without sharing, so it cannot be replaced.
    {
        // A share mode of 0 makes other attempts to open, replace or delete the file fail while
        // this handle is open. The handle closes at the end of the block, before the file is read
        // back below.
        const TKernelHandle held(::CreateFileA(old.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(ResultOf("ScreenCapture>" + Rect(0, 0, 20, 20) + "," + old + "\nLet>MACRO_RESULT=%SCREENCAP_RESULT%"), "2");
    }
    EXPECT_EQ(ReadBytes(old), "the old picture");
    // A folder that does not exist.
    EXPECT_EQ(ResultOf("ScreenCapture>" + Rect(0, 0, 20, 20) + "," + File("missing\\new.bmp") +
                       "\nLet>MACRO_RESULT=%SCREENCAP_RESULT%"),
              "2");
    // No replacement file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(harness.Folder()))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is not defined, so the names are sorted before the
    // comparison. The script is the harness's own file. The list also shows that the save did not
    // create the folder "missing".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"old.bmp", "script.scp"}));
}

TEST_F(ScreenScripts, CompareBitmapsOfCaptures)
{
    // The first two pictures are 30 x 30 from two blocks of different plain colours, so no pixel
    // agrees. The third has one row more than the first.
    const std::string capture = "ScreenCapture>" + Rect(0, 0, 30, 30) + "," + File("a.bmp") + "\nScreenCapture>" +
                                Rect(kBlockSize, 0, kBlockSize + 30, 30) + "," + File("b.bmp") + "\nScreenCapture>" +
                                Rect(0, 0, 30, 31) + "," + File("taller.bmp") + "\n";
    // The result is a percentage: 100 for a file against itself and 0 when all pixels differ.
    // Pictures of different sizes and a missing file both give -1.
    EXPECT_EQ(ResultOf(capture + "CompareBitmaps>" + File("a.bmp") + "," + File("a.bmp") + ",SAME\n" +
                       "CompareBitmaps>" + File("a.bmp") + "," + File("b.bmp") + ",OTHER\n" +
                       "CompareBitmaps>" + File("a.bmp") + "," + File("taller.bmp") + ",SIZE\n" +
                       "CompareBitmaps>" + File("a.bmp") + "," + File("none.bmp") + ",MISSING\n" +
                       "Let>MACRO_RESULT=%SAME% %OTHER% %SIZE% %MISSING%"),
              "100 0 -1 -1");
}

TEST_F(ScreenScripts, FindImagePosFindsANeedleCutFromACapture)
{
    const std::string needle = File("needle.bmp");
    const std::string cut = "ScreenCapture>" + Rect(kPatternLeft, kPatternTop, kPatternLeft + kPatternSize,
                                                    kPatternTop + kPatternSize) + "," + needle + "\n" +
                            "ScreenCapture>" + Rect(0, 0, kWindowWidth, kWindowHeight) + "," + File("window.bmp") + "\n";
    // A search of the screen gives the needle's top left corner in screen coordinates, while a
    // search in a file counts from that picture's own corner, without left and top.
    const std::string found = Text(left + kPatternLeft) + "," + Text(top + kPatternTop);
    // Centre mode adds half the needle's size to both coordinates. With empty position names X_0
    // is never set, so "%X_0%" stays in the result as it was written. A count of 1 requires that
    // the pattern shows in just one place on the screen.
    const TScriptCase cases[] = {
        {"on the screen", cut + "FindImagePos>" + needle + ",SCREEN,0,0,X,Y,N\nLet>MACRO_RESULT=%N% %X_0%,%Y_0%", {},
         "1 " + found, {}},
        {"centre mode", cut + "FindImagePos>" + needle + ",SCREEN,0,1,X,Y,N\nLet>MACRO_RESULT=%N% %X_0%,%Y_0%", {},
         "1 " + Text(left + kPatternLeft + kPatternSize / 2) + "," + Text(top + kPatternTop + kPatternSize / 2), {}},
        {"in a file", cut + "FindImagePos>" + needle + "," + File("window.bmp") + ",0,0,X,Y,N\nLet>MACRO_RESULT=%N% %X_0%,%Y_0%",
         {}, "1 " + Text(kPatternLeft) + "," + Text(kPatternTop), {}},
        {"with a tolerance and few samples", cut + "Let>FIP_SCANPIXELS=5\nFindImagePos>" + needle +
                                                 ",SCREEN,10,0,X,Y,N\nLet>MACRO_RESULT=%N% %X_0%,%Y_0%",
         {}, "1 " + found, {}},
        {"empty position names write only the count",
         cut + "FindImagePos>" + needle + ",SCREEN,0,0,,,N\nLet>MACRO_RESULT=%N% %X_0%", {}, "1 %X_0%", {}},
        {"screen in lower case is a file name", cut + "FindImagePos>" + needle + ",screen,0,0,X,Y,N\nLet>MACRO_RESULT=%N%",
         {}, "-1", {}},
        {"a missing needle", "FindImagePos>" + File("none.bmp") + ",SCREEN,0,0,X,Y,N\nLet>MACRO_RESULT=%N%", {}, "-1", {}},
    };
    for (const TScriptCase& c : cases) ExpectScriptCase(harness, c);
}

TEST_F(ScreenScripts, UnreadableBitmapFilesEndTheRunWithTheReason)
{
    TBitmapImage small{4, 4, std::vector<uint32_t>(16, 0x123456)};
    const std::string whole = EncodeBitmapFile(small);
    // The header stays whole and the last 10 bytes of the pixels go, so the file is shorter than
    // its header says.
    const std::string truncated = harness.WriteFile("truncated.bmp", whole.substr(0, whole.size() - 10));
    // A header that claims 100 x 100 pixels over the bytes of 4 x 4.
    std::string claimed = whole;
    // In a bitmap file the width starts at byte 18 and the height at byte 22, low byte first. The
    // other bytes of the two are zero for a size of 4, so changing one byte turns 4 into 100.
    claimed[18] = 100;
    claimed[22] = 100;
    const std::string wrongSize = harness.WriteFile("wrong size.bmp", claimed);
    const std::string good = harness.WriteFile("good.bmp", whole);
    for (const std::string& bad : {truncated, wrongSize}) {
        SCOPED_TRACE(bad);
        // The bad file takes the needle's place and the place of the picture searched. Where it
        // comes second, the first file is a good one, so that the error is surely about the
        // second.
        for (const std::string& command : {"FindImagePos>" + bad + ",SCREEN,0,0,X,Y,N",
                                           "FindImagePos>" + good + "," + bad + ",0,0,X,Y,N",
                                           "CompareBitmaps>" + good + "," + bad + ",R", "WaitScreenImage>" + bad}) {
            const TScriptRun run = harness.RunScript("Let>MACRO_RESULT=before\n" + command + "\nLet>MACRO_RESULT=after");
            EXPECT_EQ(run.Result(), "before");
            ASSERT_EQ(run.Boxes.size(), 1u) << command;
            // Only the start of the message is compared, because the reason that follows may
            // differ between the two files. The assertion above keeps the index valid.
            EXPECT_TRUE(run.Boxes[0].starts_with("Error | The bitmap file \"" + bad + "\" is not valid: ")) << run.Boxes[0];
        }
    }
}

TEST_F(ScreenScripts, WaitScreenImageFindsThePatternOrTimesOut)
{
    const std::string needle = File("needle.bmp");
    const std::string cut = "ScreenCapture>" + Rect(kPatternLeft, kPatternTop, kPatternLeft + kPatternSize,
                                                    kPatternTop + kPatternSize) + "," + needle + "\n";
    // Pixels that show nowhere on the screen.
    TBitmapImage noise{16, 16, {}};
    // The fixed start value makes the same picture in each run.
    uint32_t state = 99;
    // The 32-bit state wraps on overflow, and its low 8 bits are dropped. From 99 the state
    // becomes 1873839200, or 0x6FB08460, so the first pixel is 0x6FB084.
    for (int i = 0; i < 16 * 16; ++i) noise.Pixels.push_back((state = state * 1103515245 + 12345) >> 8 & 0xFFFFFF);
    const std::string absent = harness.WriteFile("absent.bmp", EncodeBitmapFile(noise));
    // Taken before the first wait, so that any capture file a wait leaves behind shows up as a
    // difference.
    const std::vector<std::string> temporaryBefore = TemporaryCaptureFiles();
    // A fraction does count as a limit here, unlike in WaitPixelColor. A missing needle gives -1
    // at once and is not reported as a time-out.
    const TScriptCase cases[] = {
        {"found", cut + "WaitScreenImage>" + needle + "\nLet>MACRO_RESULT=%WSI_RESULT% %WSI_TIMEDOUT%", {}, "1 FALSE", {}},
        {"found with a tolerance", cut + "Let>T=5\nWaitScreenImage>" + needle + ",%T%\nLet>MACRO_RESULT=%WSI_RESULT%", {},
         "1", {}},
        {"absent", "Let>WSI_TIMEOUT=1.5\nWaitScreenImage>" + absent + "\nLet>MACRO_RESULT=%WSI_RESULT% %WSI_TIMEDOUT%", {},
         "0 TRUE", {}},
        {"a missing needle", "WaitScreenImage>" + File("none.bmp") + "\nLet>MACRO_RESULT=%WSI_RESULT% %WSI_TIMEDOUT%", {},
         "-1 FALSE", {}},
    };
    for (const TScriptCase& c : cases) ExpectScriptCase(harness, c);
    EXPECT_EQ(TemporaryCaptureFiles(), temporaryBefore);
    // Without WSI_TIMEOUT only a stop ends the wait for an absent picture.
    TScriptOptions options;
    options.StopAfterMs = 2500;
    const TScriptRun stopped = harness.RunScript("WaitScreenImage>" + absent + "\nLet>MACRO_RESULT=after", options);
    // The lines below also check that a wait cut short by the stop leaves no temporary file
    // behind.
    EXPECT_NE(stopped.Result(), "after");
    EXPECT_GE(stopped.Elapsed, milliseconds(2500));
    EXPECT_EQ(TemporaryCaptureFiles(), temporaryBefore);
}

TEST_F(ScreenScripts, GetScreenResGivesTheDisplaySize)
{
    // The same display size that the points just outside the screen rely on in the pixel test.
    EXPECT_EQ(ResultOf("GetScreenRes>W,H\nLet>MACRO_RESULT=%W% %H%"), "1280 1024");
}

} // namespace
