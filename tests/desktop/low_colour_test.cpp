// The host form on a screen of fewer than 32 bits per pixel (low_colour_run.sh gives it a 16-bit display): the form
// and the tray show the program's 16-colour cog.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <windows.h>

#include "desktop/host_form.h"
#include "manager/program/program_wiring.h"
#include "ui/handles.h"

namespace {

constexpr int kSide = 32;

// The icon drawn on white, as 32-bit pixels.
std::vector<DWORD> Drawn(HICON icon)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const TBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TMemoryDC memory(::CreateCompatibleDC(nullptr));
    if (!bitmap || !memory || !icon) return {};
    const TSelectedObject selected(memory.Get(), bitmap.Get());
    RECT all{0, 0, kSide, kSide};
    ::FillRect(memory.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawIconEx(memory.Get(), 0, 0, icon, kSide, kSide, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    return std::vector<DWORD>(first, first + kSide * kSide);
}

TEST(LowColourScreen, TheHostFormAndTheTrayShowTheSixteenColourCog)
{
    const TWindowDC screen;
    ASSERT_LT(::GetDeviceCaps(screen.Get(), PLANES) * ::GetDeviceCaps(screen.Get(), BITSPIXEL), 32)
        << "the test needs a screen of fewer colours";
    const TIconHandle cog(static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), "TRAYLOWCOLOUR", IMAGE_ICON, kSide, kSide, 0)));
    ASSERT_TRUE(cog);
    const std::vector<DWORD> expected = Drawn(cog.Get());
    ASSERT_FALSE(expected.empty());

    auto program = std::make_unique<TKolvexProgram>("kolvex.exe");
    TfrmDrellan& host = program->HostForm();
    EXPECT_EQ(Drawn(host.Icon()), expected) << "the form";
    EXPECT_EQ(Drawn(host.TrayIcon1.Icon()), expected) << "the tray";
}

} // namespace
