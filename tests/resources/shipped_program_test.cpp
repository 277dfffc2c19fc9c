// The program as it is shipped (the build KOLVEX_PROGRAM names, the optimised one in release_program_tests): the
// version resource of the program and of the runtime beside it, the cog-wheel icon in every size and colour depth
// asked for, and a run request of a script that shows a dialog the user closes.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "manager/settings/program_version.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;

// Checks files and a running program from outside, through Win32 calls. The version test reads
// each file's version block into a TVersion and compares its strings and binary numbers with the
// expected ones. The icon test maps the same two files for their resources, compares the sizes and
// depths listed in their icon groups, and saves a picture of the drawn icon. The last test starts
// the program, sends a request from a second thread and clicks the dialog's button from the test
// thread.
std::string Beside(const std::string& program, const std::string& name)
{
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the result is the
    // bare name.
    return program.substr(0, program.find_last_of("\\/") + 1) + name;
}

struct TVersion {
    std::vector<uint8_t> Block;

    std::string Text(const std::string& name) const
    {
        char* value = nullptr;
        UINT length = 0;
        // 0409 is US English and 04E4 is code page 1252; a string stored under another pair is not
        // found and reads as empty.
        const std::string path = "\\StringFileInfo\\040904E4\\" + name;
        if (!::VerQueryValueA(Block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
            return "";
        // The value points into Block, so it is copied out.
        return std::string(value);
    }
    // Each DWORD packs two 16-bit parts, the more significant one in the high word; (0, 0) stands
    // for a missing root block.
    std::pair<DWORD, DWORD> FileNumbers() const
    {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!::VerQueryValueA(Block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return {};
        return {fixed->dwFileVersionMS, fixed->dwFileVersionLS};
    }
};

TVersion VersionOf(const std::string& file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &ignored);
    TVersion version;
    version.Block.resize(size);
    // Callers take an empty Block as "no version data", so a failed read must not leave a
    // zero-filled one behind.
    if (size == 0 || !::GetFileVersionInfoA(file.c_str(), 0, size, version.Block.data())) version.Block.clear();
    return version;
}

TEST(ShippedProgram, TheProgramAndTheRuntimeCarryTheProgramsVersion)
{
    struct Case {
        std::string file;
        std::string description;
    };
    const std::string program = ProgramUnderTest();
    const Case cases[] = {
        {program, "Kolvex desktop automation"},
        {Beside(program, "zivr.exe"), "Kolvex runtime of compiled scripts"},
    };
    const std::string version = ProgramVersionNumber() + kProgramReleaseLetter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TVersion read = VersionOf(c.file);
        ASSERT_FALSE(read.Block.empty()) << "no version resource";
        EXPECT_EQ(read.Text("ProductName"), "Kolvex");
        EXPECT_EQ(read.Text("ProductVersion"), version);
        EXPECT_EQ(read.Text("FileVersion"), version);
        EXPECT_EQ(read.Text("FileDescription"), c.description);
        EXPECT_EQ(read.Text("CompanyName"), "Pelwor");
        // 10.1.02e: 10, 1, 2 and e, the fifth letter.
        EXPECT_EQ(read.FileNumbers(), std::make_pair(DWORD{(10u << 16) | 1u}, DWORD{(2u << 16) | 5u}));
    }
}

#pragma pack(push, 2)
// Packed to 2 bytes, an entry takes 14 bytes, as in the resource. Default alignment would pad it
// to 16, and from the second entry on the fields would be read from the wrong place.
struct TGroupEntry {
    BYTE Width;
    BYTE Height;
    BYTE Colours;
    BYTE Reserved;
    WORD Planes;
    WORD Bits;
    DWORD Bytes;
    WORD Id;
};
#pragma pack(pop)

// (side, bits per pixel) of every image of the icon group.
std::set<std::pair<int, int>> IconImages(HMODULE module, const char* name)
{
    std::set<std::pair<int, int>> images;
    HRSRC found = ::FindResourceA(module, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (!found) return images;
    const auto* group = static_cast<const WORD*>(::LockResource(::LoadResource(module, found)));
    // The directory begins with three words (reserved, type, count), so the entries start at byte
    // 6.
    const WORD count = group[2];
    const auto* entries = reinterpret_cast<const TGroupEntry*>(group + 3);
    // Width is a single byte, which cannot hold 256; the format stores that size as 0.
    for (WORD i = 0; i < count; ++i)
        images.insert({entries[i].Width == 0 ? 256 : entries[i].Width, entries[i].Bits});
    return images;
}

// The icon drawn at 16 and at 32 pixels, side by side on the window colour, kept as program-icon.png.
bool SaveIconPicture(HMODULE module)
{
    const int width = 16 + 8 + 32;
    const int height = 32;
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so the first row in memory is the top one,
    // the order in which the rows are copied below.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes with it, so the picture takes a copy.
    const TBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TMemoryDC memory(::CreateCompatibleDC(nullptr));
    if (!bitmap || !memory) return false;
    // Declared last, it is destroyed before the DC and the bitmap; GDI does not delete a bitmap
    // that is still selected into a DC.
    const TSelectedObject selected(memory.Get(), bitmap.Get());
    RECT all{0, 0, width, height};
    ::FillRect(memory.Get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
    bool drawn = true;
    for (const auto& [x, side] : {std::pair{0, 16}, std::pair{24, 32}}) {
        const TIconHandle icon(static_cast<HICON>(::LoadImageA(module, "MAINICON", IMAGE_ICON, side, side, 0)));
        // The smaller icon is centred in the height: (32 - 16) / 2 puts it 8 pixels down. After
        // one failure nothing more is drawn and no file is written.
        drawn = drawn && icon &&
                ::DrawIconEx(memory.Get(), x, (height - side) / 2, icon.Get(), side, side, 0, nullptr, DI_NORMAL);
    }
    ::GdiFlush();
    TCapturedImage image;
    image.Width = width;
    image.Height = height;
    // Rows of a DIB are rounded up to 4 bytes; 56 pixels take 168, which already fits.
    image.Stride = (width * 3 + 3) & ~3;
    const auto* first = static_cast<const uint8_t*>(bits);
    image.Pixels.assign(first, first + image.Stride * height);
    return drawn && SavePng(image, ScreensFolder() + "program-icon.png");
}

TEST(ShippedProgram, TheCogWheelComesInEverySizeAndInSixteenColoursForTheTray)
{
    for (const std::string& file : {ProgramUnderTest(), Beside(ProgramUnderTest(), "zivr.exe")}) {
        SCOPED_TRACE(file);
        // Mapped as data, the file gives access to its resources without its code being run.
        const TModuleHandle module(
            ::LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module);
        std::set<std::pair<int, int>> wanted;
        for (int side : {16, 20, 24, 32, 40, 48, 64, 256}) wanted.insert({side, 32});
        // The 16-colour forms a screen of fewer colours picks.
        wanted.insert({16, 4});
        wanted.insert({32, 4});
        // The sets must be equal, so an image too many fails the test just as a missing one does.
        EXPECT_EQ(IconImages(module.Get(), "MAINICON"), wanted);
        EXPECT_EQ(IconImages(module.Get(), "TRAYLOWCOLOUR"), (std::set<std::pair<int, int>>{{16, 4}, {32, 4}}));
    }
    const TModuleHandle program(::LoadLibraryExA(ProgramUnderTest().c_str(), nullptr,
                                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    EXPECT_TRUE(SaveIconPicture(program.Get()));
}

TEST(ShippedProgram, ARunRequestRunsAScriptWhoseDialogTheUserCloses)
{
    TProgramHarness program;
    program.AddMacro(DefaultMacroLine("Ask"), "Dialog>Check\nCaption=Shipped Check\nButton=Done,10,10,80,25,3\n"
                                               "EndDialog>Check\nShow>Check,R\nLet>MACRO_RESULT=closed %R%");
    program.Start();
    ASSERT_TRUE(program.WaitReady(30s)) << "the program gave no sign of life";
    // The answer holds the script's result, which exists once the dialog is closed, so the request
    // waits on another thread while this one does the clicking. The harness is declared before the
    // future and so outlives the thread that uses it.
    auto reply = std::async(std::launch::async, [&] { return program.Send("Ask"); });
    HWND dialog = nullptr;
    // The window can exist before it is shown, so finding it by its title is not enough.
    ASSERT_TRUE(WaitFor([&] {
        dialog = ::FindWindowA(nullptr, "Shipped Check");
        return dialog != nullptr && ::IsWindowVisible(dialog);
    }, 30s)) << "the script's dialog never showed";
    HWND done = ::FindWindowExA(dialog, nullptr, nullptr, "Done");
    if (!done) done = FindChildOfClass(dialog, "Button");
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(ClickRemoteControl(done));
    // Waits for the script to end; the 3 in the answer is the result given to the Done button,
    // passed on through R.
    const TRequestReply answered = reply.get();
    EXPECT_TRUE(answered.Sent) << answered.Error;
    EXPECT_EQ(answered.Text, "closed 3  ");
    EXPECT_EQ(program.Close(), 0);
    // The message is built on failure alone, when there is a first box to name.
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

} // namespace
