// Tests of the image lists: pictures added from icons and bitmaps are counted, and each picture of the main window is drawn on a transparent ground.
#include <gtest/gtest.h>
#include <windows.h>

#include "manager/main_window/main_window_pictures.h"
#include "ui/handles.h"
#include "ui/icons.h"
#include "ui/image_list.h"

namespace {

constexpr COLORREF kGround = RGB(0, 255, 0);

TEST(ImageList, CountsThePicturesOfEveryKindAdded)
{
    TImageList list(16, 16, 1);
    EXPECT_EQ(list.Count(), 0);
    const TIconHandle icon = CreateSquareIcon(16, RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(list.AddIcon(icon.Get()), 0);

    const TWindowDC screen;
    const TBitmapHandle image(::CreateCompatibleBitmap(screen.Get(), 16, 16));
    const TBitmapHandle mask(::CreateBitmap(16, 16, 1, 1, nullptr));
    EXPECT_EQ(list.AddBitmap(image.Get(), mask.Get()), 1);
    EXPECT_EQ(list.AddBitmap(image.Get(), RGB(255, 0, 255)), 2);
    EXPECT_EQ(list.Count(), 3);
}

// The colour of two pixels of a picture drawn transparently on the green ground: a corner and the centre.
struct TTwoPixels {
    COLORREF Corner;
    COLORREF Centre;
};

TTwoPixels DrawnPixels(const TImageList& list, int index)
{
    const TWindowDC screen;
    const TMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    const TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), 16, 16));
    const TSelectedObject selected(dc.Get(), bitmap.Get());
    const TBrushHandle ground(::CreateSolidBrush(kGround));
    const RECT all{0, 0, 16, 16};
    ::FillRect(dc.Get(), &all, ground.Get());
    ::ImageList_Draw(list.Handle(), index, dc.Get(), 0, 0, ILD_TRANSPARENT);
    return {::GetPixel(dc.Get(), 0, 0), ::GetPixel(dc.Get(), 8, 8)};
}

TEST(MainWindowPictures, EachPictureIsDrawnOnATransparentGround)
{
    const struct {
        const char* Name;
        TImageList List;
        int Count;
    } lists[] = {
        {"macro rows", MacroRowImages(), 6},
        {"groups", GroupImages(), 2},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Name);
        ASSERT_EQ(list.List.Count(), list.Count);
        for (int index = 0; index < list.Count; ++index) {
            SCOPED_TRACE(index);
            const TTwoPixels pixels = DrawnPixels(list.List, index);
            EXPECT_EQ(pixels.Corner, kGround);
            EXPECT_NE(pixels.Centre, kGround);
        }
    }
}

} // namespace
