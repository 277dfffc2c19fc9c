// The tool button pictures: pages, folders, marks and signs drawn with GDI pens and brushes on a key colour that the image list's mask makes transparent.
#include "manager/main_window/toolbar_pictures.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "ui/small_picture.h"

namespace {

constexpr int kSize = ToolbarPicture::Size;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

constexpr COLORREF kOutline = RGB(64, 64, 64);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(96, 96, 96);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kDarkGreen = RGB(0, 96, 0);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kFolder = RGB(240, 200, 64);
constexpr COLORREF kFolderEdge = RGB(160, 120, 0);

using TDrawing = void (*)(HDC dc);

// Runs `draw` with a pen and a brush of these colours selected.
template <typename Draw>
void WithPenAndBrush(HDC dc, int penWidth, COLORREF outline, COLORREF fill, Draw draw)
{
    const TPenHandle pen(::CreatePen(PS_SOLID, penWidth, outline));
    const TBrushHandle brush(::CreateSolidBrush(fill));
    const TSelectedObject selectedPen(dc, pen.Get());
    const TSelectedObject selectedBrush(dc, brush.Get());
    draw();
}

// Lines from point to point with a pen of this width and colour (square ends).
void Strokes(HDC dc, int width, COLORREF colour, std::initializer_list<POINT> points)
{
    const LOGBRUSH ink{BS_SOLID, colour, 0};
    const TPenHandle pen(::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, width, &ink, 0, nullptr));
    const TSelectedObject selected(dc, pen.Get());
    bool first = true;
    for (const POINT& point : points) {
        if (first)
            ::MoveToEx(dc, point.x, point.y, nullptr);
        else
            ::LineTo(dc, point.x, point.y);
        first = false;
    }
}

void Cross(HDC dc, int inset, int width, COLORREF colour)
{
    Strokes(dc, width, colour, {{inset, inset}, {kSize - 1 - inset, kSize - 1 - inset}});
    Strokes(dc, width, colour, {{kSize - 1 - inset, inset}, {inset, kSize - 1 - inset}});
}

// A sheet of paper with a folded corner.
void Page(HDC dc)
{
    WithPenAndBrush(dc, 1, kOutline, kPaper, [dc] {
        const POINT sheet[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        ::Polygon(dc, sheet, 5);
    });
    Strokes(dc, 1, kOutline, {{10, 1}, {10, 4}, {13, 4}});
}

void TextLines(HDC dc, int top)
{
    for (int y = top; y <= 12; y += 2) Strokes(dc, 1, kInk, {{5, y}, {11, y}});
}

void Folder(HDC dc)
{
    WithPenAndBrush(dc, 1, kFolderEdge, kFolder, [dc] {
        const POINT shape[] = {{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}};
        ::Polygon(dc, shape, 6);
    });
}

// A small sign in the bottom right corner, over a folder.
void CornerPlus(HDC dc)
{
    Strokes(dc, 2, kGreen, {{12, 8}, {12, 14}});
    Strokes(dc, 2, kGreen, {{9, 11}, {15, 11}});
}

void CornerCross(HDC dc)
{
    Strokes(dc, 2, kRed, {{9, 8}, {14, 13}});
    Strokes(dc, 2, kRed, {{14, 8}, {9, 13}});
}

void DrawRunNow(HDC dc)
{
    WithPenAndBrush(dc, 1, kDarkGreen, kGreen, [dc] {
        const POINT corners[] = {{4, 2}, {13, 8}, {4, 14}};
        ::Polygon(dc, corners, 3);
    });
}

void DrawStop(HDC dc)
{
    WithPenAndBrush(dc, 1, kDarkRed, kRed, [dc] { ::Rectangle(dc, 3, 3, 13, 13); });
}

void DrawRecord(HDC dc)
{
    WithPenAndBrush(dc, 1, kDarkRed, kRed, [dc] { ::Ellipse(dc, 2, 2, 14, 14); });
}

void DrawNew(HDC dc) { Page(dc); }

// A page with a title bar: the properties of a macro.
void DrawProperties(HDC dc)
{
    Page(dc);
    WithPenAndBrush(dc, 1, kBlue, kBlue, [dc] { ::Rectangle(dc, 4, 5, 12, 7); });
    TextLines(dc, 9);
}

// A pencil across the picture.
void DrawEdit(HDC dc)
{
    Strokes(dc, 3, kFolderEdge, {{12, 3}, {5, 10}});
    Strokes(dc, 1, kOutline, {{4, 11}, {2, 13}});
    Strokes(dc, 2, kRed, {{13, 2}, {12, 3}});
}

void DrawDelete(HDC dc) { Cross(dc, 3, 3, kRed); }

void DrawNewGroup(HDC dc)
{
    Folder(dc);
    CornerPlus(dc);
}

void DrawDeleteGroup(HDC dc)
{
    Folder(dc);
    CornerCross(dc);
}

void DrawGroupProperties(HDC dc)
{
    Folder(dc);
    for (int y = 8; y <= 11; y += 3) Strokes(dc, 1, kBlue, {{4, y}, {11, y}});
}

void DrawLogFile(HDC dc)
{
    Page(dc);
    TextLines(dc, 6);
}

// A box with the curved arrow of a shortcut.
void DrawShortcut(HDC dc)
{
    WithPenAndBrush(dc, 1, kOutline, kPaper, [dc] { ::Rectangle(dc, 1, 5, 11, 15); });
    Strokes(dc, 2, kBlue, {{4, 12}, {4, 9}, {7, 6}, {12, 6}});
    Strokes(dc, 2, kBlue, {{10, 3}, {13, 6}, {10, 9}});
}

// A cog wheel.
void DrawCompile(HDC dc)
{
    for (const auto& [from, to] : {std::pair<POINT, POINT>{{8, 1}, {8, 14}}, {{1, 8}, {14, 8}}, {{3, 3}, {12, 12}},
                                   {{12, 3}, {3, 12}}})
        Strokes(dc, 2, kInk, {from, to});
    WithPenAndBrush(dc, 1, kInk, kInk, [dc] { ::Ellipse(dc, 3, 3, 13, 13); });
    WithPenAndBrush(dc, 1, kInk, kPaper, [dc] { ::Ellipse(dc, 6, 6, 10, 10); });
}

// A question mark on a blue disc.
void DrawHelp(HDC dc)
{
    WithPenAndBrush(dc, 1, kBlue, kBlue, [dc] { ::Ellipse(dc, 0, 0, 16, 16); });
    Strokes(dc, 2, kPaper, {{5, 6}, {6, 4}, {8, 3}, {10, 4}, {11, 6}, {10, 7}, {8, 8}, {8, 9}});
    WithPenAndBrush(dc, 1, kPaper, kPaper, [dc] { ::Rectangle(dc, 7, 11, 10, 14); });
}

// A green arrow pointing right.
void DrawSearchGo(HDC dc)
{
    WithPenAndBrush(dc, 1, kDarkGreen, kGreen, [dc] {
        const POINT arrow[] = {{2, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {2, 10}};
        ::Polygon(dc, arrow, 7);
    });
}

void DrawSearchClear(HDC dc) { Cross(dc, 4, 2, kOutline); }

void DrawNothing(HDC) {}

// Each picture by its index; the free places are blank.
constexpr std::array<TDrawing, ToolbarPicture::Count> kDrawings = {
    DrawRunNow,      DrawStop,    DrawRecord,   DrawNew,         DrawProperties,  DrawEdit,
    DrawDelete,      DrawNewGroup, DrawDeleteGroup, DrawGroupProperties, DrawLogFile, DrawShortcut,
    DrawCompile,     DrawHelp,    DrawNothing,  DrawNothing,     DrawNothing,     DrawNothing,
    DrawNothing,     DrawNothing, DrawSearchGo, DrawSearchClear,
};

TBitmapHandle DrawPicture(HDC screen, TDrawing draw)
{
    const TBrushHandle background(::CreateSolidBrush(kTransparent));
    return DrawSmallPicture(screen, kSize, background.Get(), draw);
}

} // namespace

TUniqueHandle<TImageListHandleTraits> CreateToolbarPictures()
{
    TUniqueHandle<TImageListHandleTraits> list(
        ::ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, ToolbarPicture::Count, 0));
    if (!list) return {};
    const TWindowDC screen;
    for (const TDrawing draw : kDrawings) {
        const TBitmapHandle picture = DrawPicture(screen.Get(), draw);
        // A missing picture would move every later one to another index.
        if (!picture || ::ImageList_AddMasked(list.Get(), picture.Get(), kTransparent) < 0) return {};
    }
    return list;
}
