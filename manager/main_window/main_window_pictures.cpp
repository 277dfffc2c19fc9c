// The main window's pictures: a clock, a red dot, a page, a grey clock, a padlock and two folders drawn with GDI onto a transparent key colour.
#include "manager/main_window/main_window_pictures.h"

#include <windows.h>

#include "ui/handles.h"
#include "ui/small_picture.h"

namespace {

// Draws each small picture with plain GDI calls at fixed pixel positions and packs the pictures
// into image lists. A drawing function gets only a device context; ListOf runs a table of them
// through DrawPicture, which supplies the key colour as background, and adds each bitmap with that
// colour as its mask. The order of a table is the order of the images, so it has to match the
// index constants in the header.
constexpr int kSize = 16;
// Never used in a drawing: pixels left in it become transparent.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

using TDrawing = void (*)(HDC dc);

// Runs `draw` with a pen and a brush of these colours selected.
template <typename Draw>
void WithPenAndBrush(HDC dc, COLORREF outline, COLORREF fill, Draw draw)
{
    // Locals are destroyed in reverse order, so both selections end before the pen and brush are
    // deleted. GDI must not delete an object that is still selected.
    const TPenHandle pen(::CreatePen(PS_SOLID, 1, outline));
    const TBrushHandle brush(::CreateSolidBrush(fill));
    const TSelectedObject selectedPen(dc, pen.Get());
    const TSelectedObject selectedBrush(dc, brush.Get());
    draw();
}

void DrawClockIn(HDC dc, COLORREF outline, COLORREF face, COLORREF hands)
{
    // Ellipse leaves out its right and bottom bounds: 1 to 15 paints pixels 1 to 14, one pixel
    // clear on each side.
    WithPenAndBrush(dc, outline, face, [dc] { ::Ellipse(dc, 1, 1, kSize - 1, kSize - 1); });
    WithPenAndBrush(dc, hands, hands, [dc] {
        ::MoveToEx(dc, 7, 7, nullptr);
        ::LineTo(dc, 7, 3);
        ::MoveToEx(dc, 7, 7, nullptr);
        ::LineTo(dc, 11, 7);
    });
}

void DrawClock(HDC dc) { DrawClockIn(dc, RGB(0, 0, 128), RGB(255, 255, 255), RGB(0, 0, 128)); }

void DrawGreyClock(HDC dc) { DrawClockIn(dc, RGB(128, 128, 128), RGB(224, 224, 224), RGB(128, 128, 128)); }

void DrawRedDot(HDC dc)
{
    WithPenAndBrush(dc, RGB(128, 0, 0), RGB(220, 0, 0), [dc] { ::Ellipse(dc, 3, 3, kSize - 3, kSize - 3); });
}

// A sheet with a folded corner and lines of text.
void DrawPage(HDC dc)
{
    WithPenAndBrush(dc, RGB(64, 64, 64), RGB(255, 255, 255), [dc] {
        // Polygon closes the outline itself. The edge from (10,1) to (13,4) cuts the corner, and
        // the lines after it draw the fold.
        const POINT sheet[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        ::Polygon(dc, sheet, 5);
        ::MoveToEx(dc, 10, 1, nullptr);
        ::LineTo(dc, 10, 4);
        ::LineTo(dc, 13, 4);
    });
    WithPenAndBrush(dc, RGB(0, 0, 160), RGB(0, 0, 160), [dc] {
        for (int y = 6; y <= 12; y += 2) {
            ::MoveToEx(dc, 5, y, nullptr);
            ::LineTo(dc, 11, y);
        }
    });
}

void DrawPadlock(HDC dc)
{
    WithPenAndBrush(dc, RGB(64, 64, 64), RGB(255, 255, 255), [dc] {
        // The shackle: an arch above the body.
        ::Arc(dc, 4, 1, 12, 11, 12, 6, 4, 6);
        ::MoveToEx(dc, 4, 6, nullptr);
        ::LineTo(dc, 4, 8);
        ::MoveToEx(dc, 11, 6, nullptr);
        ::LineTo(dc, 11, 8);
    });
    // Drawn after the shackle, so that the body's top edge at y 7 covers the ends of its legs.
    WithPenAndBrush(dc, RGB(128, 96, 0), RGB(224, 176, 32), [dc] { ::Rectangle(dc, 2, 7, 14, 15); });
    WithPenAndBrush(dc, RGB(0, 0, 0), RGB(0, 0, 0), [dc] { ::Rectangle(dc, 7, 9, 9, 13); });
}

void DrawFolderTab(HDC dc)
{
    WithPenAndBrush(dc, RGB(128, 96, 0), RGB(240, 200, 80), [dc] {
        const POINT tab[] = {{1, 3}, {6, 3}, {7, 5}, {1, 5}};
        ::Polygon(dc, tab, 4);
    });
}

void DrawClosedFolder(HDC dc)
{
    DrawFolderTab(dc);
    WithPenAndBrush(dc, RGB(128, 96, 0), RGB(240, 200, 80), [dc] { ::Rectangle(dc, 1, 5, 15, 14); });
}

void DrawOpenFolder(HDC dc)
{
    DrawFolderTab(dc);
    // The back is narrower than in the closed folder, leaving room on the right for the leaf,
    // which reaches x 15.
    WithPenAndBrush(dc, RGB(128, 96, 0), RGB(200, 160, 48), [dc] { ::Rectangle(dc, 1, 5, 13, 14); });
    // The front leaf, tilted open.
    WithPenAndBrush(dc, RGB(128, 96, 0), RGB(255, 224, 128), [dc] {
        const POINT leaf[] = {{4, 8}, {15, 8}, {12, 13}, {1, 13}};
        ::Polygon(dc, leaf, 4);
    });
}

TBitmapHandle DrawPicture(HDC screen, TDrawing draw)
{
    const TBrushHandle background(::CreateSolidBrush(kTransparent));
    return DrawSmallPicture(screen, kSize, background.Get(), draw);
}

// Count is deduced from the table, so the size given to the list and the number of pictures added
// agree.
template <size_t Count>
TImageList ListOf(const TDrawing (&drawings)[Count])
{
    TImageList list(kSize, kSize, static_cast<int>(Count));
    const TWindowDC screen;
    for (TDrawing draw : drawings) {
        const TBitmapHandle picture = DrawPicture(screen.Get(), draw);
        list.AddBitmap(picture.Get(), kTransparent);
    }
    return list;
}

} // namespace

TImageList MacroRowImages()
{
    // Entry n becomes image n; DrawPage stands at both 2 and 4. An entry missing at the end would
    // be a null pointer, which ListOf would pass on to be drawn.
    const TDrawing drawings[MacroRowImage::Count] = {DrawClock, DrawRedDot, DrawPage, DrawGreyClock, DrawPage,
                                                     DrawPadlock};
    return ListOf(drawings);
}

TImageList GroupImages()
{
    const TDrawing drawings[GroupImage::Count] = {DrawOpenFolder, DrawClosedFolder};
    return ListOf(drawings);
}
