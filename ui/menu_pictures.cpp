// TMenuPictures: a clock, a recording dot, a start triangle and a barred circle drawn with GDI pens and brushes into screen-compatible bitmaps.
#include "ui/menu_pictures.h"

#include "ui/small_picture.h"

namespace {

constexpr int kSize = TMenuPictures::Size;

using TDrawing = void (*)(HDC dc);

// Runs `draw` with a pen and a brush of these colours selected (a null brush for `filled` false).
template <typename Draw>
void WithPenAndBrush(HDC dc, int penWidth, COLORREF outline, COLORREF fill, bool filled, Draw draw)
{
    // The pen and brush are declared before their selections, so they are destroyed after them:
    // GDI must not be asked to delete an object still selected in a device context.
    const TPenHandle pen(::CreatePen(PS_SOLID, penWidth, outline));
    const TBrushHandle brush(filled ? ::CreateSolidBrush(fill) : nullptr);
    const TSelectedObject selectedPen(dc, pen.Get());
    const TSelectedObject selectedBrush(dc, filled ? static_cast<HGDIOBJ>(brush.Get()) : ::GetStockObject(NULL_BRUSH));
    draw();
}

void DrawClock(HDC dc)
{
    // Ellipse leaves out its right and bottom edge, so the circle covers pixels 1 to 14. LineTo
    // leaves out its end point, so the upright hand runs from 7 up to 4.
    WithPenAndBrush(dc, 1, RGB(0, 0, 128), RGB(255, 255, 255), true, [dc] {
        ::Ellipse(dc, 1, 1, kSize - 1, kSize - 1);
        ::MoveToEx(dc, 7, 7, nullptr);
        ::LineTo(dc, 7, 3);
        ::MoveToEx(dc, 7, 7, nullptr);
        ::LineTo(dc, 11, 7);
    });
}

void DrawRecordingDot(HDC dc)
{
    WithPenAndBrush(dc, 1, RGB(128, 0, 0), RGB(220, 0, 0), true, [dc] { ::Ellipse(dc, 3, 3, kSize - 3, kSize - 3); });
}

void DrawStartTriangle(HDC dc)
{
    WithPenAndBrush(dc, 1, RGB(0, 96, 0), RGB(0, 176, 0), true, [dc] {
        // Polygon closes the shape itself, from the last corner back to the first.
        const POINT corners[] = {{4, 2}, {12, 7}, {4, 13}};
        ::Polygon(dc, corners, 3);
    });
}

void DrawBarredCircle(HDC dc)
{
    // The fill colour is not used here, as the null brush leaves the inside open. The bar rises
    // from (4, 11) towards (11, 4).
    WithPenAndBrush(dc, 2, RGB(128, 128, 128), 0, false, [dc] {
        ::Ellipse(dc, 2, 2, kSize - 2, kSize - 2);
        ::MoveToEx(dc, 4, kSize - 5, nullptr);
        ::LineTo(dc, kSize - 5, 4);
    });
}

TBitmapHandle DrawPicture(HDC screen, TDrawing draw)
{
    return DrawSmallPicture(screen, kSize, ::GetSysColorBrush(COLOR_MENU), draw);
}

} // namespace

TMenuPictures::TMenuPictures()
{
    const TWindowDC screen;
    // The order must match the index constants of the class: Scheduled is 0 and takes the clock,
    // Disabled is 3 and takes the barred circle.
    const TDrawing drawings[Count] = {DrawClock, DrawRecordingDot, DrawStartTriangle, DrawBarredCircle};
    for (int index = 0; index < Count; ++index) pictures_[index] = DrawPicture(screen.Get(), drawings[index]);
}

HBITMAP TMenuPictures::Picture(int index) const
{
    if (index < 0 || index >= Count) return nullptr;
    return pictures_[index].Get();
}
