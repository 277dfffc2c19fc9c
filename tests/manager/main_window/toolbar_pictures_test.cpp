// Tests of the tool button pictures: one list of them all in their places, each drawn on a transparent background.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "manager/main_window/toolbar_pictures.h"
#include "ui/handles.h"

namespace {

// Coarse tints, so that the cases need not fix the exact shade of a pixel.
enum class TTint { Background, Red, Green, Blue };

// The colour of one pixel of the picture drawn over a white background.
COLORREF PixelOver(HIMAGELIST list, int index, POINT at)
{
    const TWindowDC screen;
    const TMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    // Made compatible with the screen and not with the memory DC, which starts with a monochrome
    // bitmap and would lose the colours.
    const TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), ToolbarPicture::Size, ToolbarPicture::Size));
    const TSelectedObject selected(dc.Get(), bitmap.Get());
    // A new bitmap has no defined content, so it is painted white first; the transparent parts of
    // the picture then leave white to be read.
    const RECT all{0, 0, ToolbarPicture::Size, ToolbarPicture::Size};
    ::FillRect(dc.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ImageList_Draw(list, index, dc.Get(), 0, 0, ILD_TRANSPARENT);
    return ::GetPixel(dc.Get(), at.x, at.y);
}

TTint TintOf(COLORREF colour)
{
    const int red = GetRValue(colour);
    const int green = GetGValue(colour);
    const int blue = GetBValue(colour);
    if (red == 255 && green == 255 && blue == 255) return TTint::Background;
    // One channel must be more than twice each of the others: 200, 60, 50 is red, as 200 exceeds
    // 120 and 100. Mixed colours and greys, such as 200, 150, 50, fall through to Background.
    if (red > 2 * green && red > 2 * blue) return TTint::Red;
    if (green > 2 * red && green > 2 * blue) return TTint::Green;
    if (blue > 2 * red && blue > 2 * green) return TTint::Blue;
    return TTint::Background;
}

struct TPixelCase {
    int Index;
    POINT At;
    TTint Tint;
};

TEST(ToolbarPictures, EachPictureInItsPlaceOnTransparentBackground)
{
    const TUniqueHandle<TImageListHandleTraits> list = CreateToolbarPictures();
    // Stops the test here, as the checks below all need the list.
    ASSERT_TRUE(list);
    EXPECT_EQ(::ImageList_GetImageCount(list.Get()), ToolbarPicture::Count);
    int width = 0;
    int height = 0;
    ::ImageList_GetIconSize(list.Get(), &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);

    // Points inside a shape show that the right picture stands at the index, and corner points
    // show that the background is left undrawn. Coordinates run from 0 to 15.
    const TPixelCase cases[] = {
        {ToolbarPicture::RunNow, {7, 8}, TTint::Green},
        {ToolbarPicture::RunNow, {0, 0}, TTint::Background},
        {ToolbarPicture::Stop, {8, 8}, TTint::Red},
        {ToolbarPicture::Record, {8, 8}, TTint::Red},
        {ToolbarPicture::Record, {0, 15}, TTint::Background},
        {ToolbarPicture::Delete, {8, 8}, TTint::Red},
        {ToolbarPicture::Help, {3, 12}, TTint::Blue},
        {ToolbarPicture::SearchGo, {10, 8}, TTint::Green},
        {ToolbarPicture::SearchGo, {15, 0}, TTint::Background},
    };
    for (const TPixelCase& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(TintOf(PixelOver(list.Get(), c.Index, c.At)), c.Tint);
    }
}

} // namespace
