// The designer tool window's button pictures: each action drawn with lines, boxes and dots in a 16 by 16 square.
#include "authoring/designer/tool_glyphs.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "ui/handles.h"

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kBoard = RGB(170, 115, 50);
constexpr COLORREF kMetal = RGB(190, 190, 190);
constexpr COLORREF kBlue = RGB(30, 80, 200);
constexpr COLORREF kPale = RGB(170, 200, 245);
constexpr COLORREF kGreen = RGB(0, 150, 40);
constexpr COLORREF kRed = RGB(210, 20, 20);
constexpr COLORREF kGold = RGB(215, 170, 30);

// Draws in glyph coordinates (0 to 15 from the square's top-left), every colour greyed while disabled:
// lines in the grey of disabled text, fills in the button's face.
class TGlyphPainter {
public:
    TGlyphPainter(HDC dc, int left, int top, bool enabled)
        : dc_(dc), left_(left), top_(top), enabled_(enabled), grey_(::GetSysColor(COLOR_GRAYTEXT)),
          face_(::GetSysColor(COLOR_BTNFACE))
    {
    }

    void Line(std::initializer_list<POINT> points, COLORREF colour, int width = 1, int style = PS_SOLID) const
    {
        const std::vector<POINT> shifted = Shifted(points);
        const TPenHandle pen(::CreatePen(style, width, Ink(colour)));
        const TSelectedObject selected(dc_, pen.Get());
        ::Polyline(dc_, shifted.data(), static_cast<int>(shifted.size()));
    }
    void Fill(int x, int y, int width, int height, COLORREF colour) const
    {
        const TBrushHandle brush(::CreateSolidBrush(Paint(colour)));
        const RECT box{left_ + x, top_ + y, left_ + x + width, top_ + y + height};
        ::FillRect(dc_, &box, brush.Get());
    }
    // A box with its outline inside its bounds, filled when given a fill.
    void Box(int x, int y, int width, int height, COLORREF outline, std::optional<COLORREF> fill = std::nullopt,
             int style = PS_SOLID) const
    {
        if (fill) Fill(x, y, width, height, *fill);
        const int r = x + width - 1;
        const int b = y + height - 1;
        Line({{x, y}, {r, y}, {r, b}, {x, b}, {x, y}}, outline, 1, style);
    }
    void Dot(int x, int y, COLORREF colour) const { ::SetPixelV(dc_, left_ + x, top_ + y, Ink(colour)); }
    void Shape(std::initializer_list<POINT> points, COLORREF colour) const
    {
        const std::vector<POINT> shifted = Shifted(points);
        const TPenHandle pen(::CreatePen(PS_SOLID, 1, Ink(colour)));
        const TBrushHandle brush(::CreateSolidBrush(Paint(colour)));
        const TSelectedObject selectedPen(dc_, pen.Get());
        const TSelectedObject selectedBrush(dc_, brush.Get());
        ::Polygon(dc_, shifted.data(), static_cast<int>(shifted.size()));
    }
    void Ring(int x, int y, int size, COLORREF colour) const
    {
        const TPenHandle pen(::CreatePen(PS_SOLID, 1, Ink(colour)));
        const TSelectedObject selectedPen(dc_, pen.Get());
        const TSelectedObject selectedBrush(dc_, ::GetStockObject(NULL_BRUSH));
        ::Ellipse(dc_, left_ + x, top_ + y, left_ + x + size, top_ + y + size);
    }

private:
    COLORREF Ink(COLORREF colour) const { return enabled_ ? colour : grey_; }
    COLORREF Paint(COLORREF colour) const { return enabled_ ? colour : face_; }
    std::vector<POINT> Shifted(std::initializer_list<POINT> points) const
    {
        std::vector<POINT> shifted;
        for (const POINT& point : points) shifted.push_back({left_ + point.x, top_ + point.y});
        return shifted;
    }

    HDC dc_;
    int left_;
    int top_;
    bool enabled_;
    COLORREF grey_;
    COLORREF face_;
};

// A clipboard's board and clip, the paper of its page left to the caller.
void Clipboard(const TGlyphPainter& p, int x)
{
    p.Box(x, 2, 11, 14, kInk, kBoard);
    p.Box(x + 3, 0, 5, 4, kInk, kMetal);
}

void TextLines(const TGlyphPainter& p, int x, int y, int width, int rows)
{
    for (int row = 0; row < rows; ++row) p.Line({{x, y + 2 * row}, {x + width - (row % 2) * 2, y + 2 * row}}, kInk);
}

void Page(const TGlyphPainter& p, int x, int y, int width, int height)
{
    p.Box(x, y, width, height, kInk, kPaper);
    TextLines(p, x + 2, y + 3, width - 4, (height - 4) / 2);
}

void PaintGlyph(const TGlyphPainter& p, TToolGlyph glyph)
{
    switch (glyph) {
    case TToolGlyph::LoadFromClipboard:  // a page comes out of the clipboard
        Clipboard(p, 0);
        p.Fill(2, 5, 7, 9, kPaper);
        p.Shape({{7, 8}, {11, 8}, {11, 5}, {15, 10}, {11, 15}, {11, 12}, {7, 12}}, kGreen);
        return;
    case TToolGlyph::SaveToClipboard:  // a page goes into the clipboard
        Clipboard(p, 5);
        p.Fill(7, 5, 7, 9, kPaper);
        p.Shape({{0, 8}, {4, 8}, {4, 5}, {8, 10}, {4, 15}, {4, 12}, {0, 12}}, kBlue);
        return;
    case TToolGlyph::Cut:  // scissors
        p.Line({{4, 10}, {11, 0}}, kInk);
        p.Line({{11, 10}, {4, 0}}, kInk);
        p.Ring(1, 9, 6, kRed);
        p.Ring(9, 9, 6, kRed);
        return;
    case TToolGlyph::Copy:  // two pages
        Page(p, 1, 1, 9, 11);
        Page(p, 6, 5, 9, 11);
        return;
    case TToolGlyph::Paste:  // a page on the clipboard
        Clipboard(p, 0);
        Page(p, 6, 6, 9, 10);
        return;
    case TToolGlyph::Delete:  // a red cross
        p.Line({{3, 3}, {12, 12}}, kRed, 2);
        p.Line({{12, 3}, {3, 12}}, kRed, 2);
        return;
    case TToolGlyph::SelectAll:  // a dotted frame round two controls
        p.Box(0, 0, 16, 16, kInk, std::nullopt, PS_DOT);
        p.Box(3, 3, 6, 5, kBlue, kPale);
        p.Box(7, 9, 6, 4, kBlue, kPale);
        return;
    case TToolGlyph::Lock:  // a padlock
        p.Line({{5, 7}, {5, 3}, {7, 1}, {9, 1}, {11, 3}, {11, 7}}, kInk, 2);
        p.Box(3, 7, 11, 8, kInk, kGold);
        p.Fill(8, 10, 2, 3, kInk);
        return;
    case TToolGlyph::AlignToGrid:  // a box on the grid's dots
        p.Box(5, 5, 9, 9, kBlue, kPale);
        for (int y = 1; y < kToolGlyphSize; y += 4)
            for (int x = 1; x < kToolGlyphSize; x += 4) p.Dot(x, y, kInk);
        return;
    case TToolGlyph::Align:  // bars against a line at their left
        p.Line({{1, 0}, {1, 16}}, kInk);
        p.Box(3, 1, 11, 4, kBlue, kPale);
        p.Box(3, 6, 7, 4, kBlue, kPale);
        p.Box(3, 11, 9, 4, kBlue, kPale);
        return;
    case TToolGlyph::Size:  // a box dragged larger at its corner
        p.Box(0, 0, 8, 8, kInk, std::nullopt, PS_DOT);
        p.Box(0, 0, 16, 16, kInk);
        p.Line({{4, 4}, {12, 12}}, kBlue, 2);
        p.Shape({{13, 13}, {13, 7}, {7, 13}}, kBlue);
        return;
    case TToolGlyph::TabOrder:  // the Tab key's arrow to its stop
        p.Line({{1, 8}, {12, 8}}, kInk, 2);
        p.Shape({{8, 4}, {12, 8}, {8, 12}}, kInk);
        p.Line({{14, 3}, {14, 14}}, kInk, 2);
        return;
    case TToolGlyph::AlignPalette:  // a small window of alignment buttons
        p.Box(0, 1, 16, 14, kInk, kPaper);
        p.Fill(1, 2, 14, 3, kBlue);
        p.Line({{2, 7}, {2, 13}}, kInk);
        p.Fill(3, 7, 4, 2, kBlue);
        p.Fill(3, 11, 3, 2, kBlue);
        p.Line({{13, 7}, {13, 13}}, kInk);
        p.Fill(9, 7, 4, 2, kBlue);
        p.Fill(10, 11, 3, 2, kBlue);
        return;
    case TToolGlyph::Properties:  // a sheet of names and values
        p.Box(1, 0, 14, 16, kInk, kPaper);
        p.Fill(2, 1, 12, 3, kBlue);
        p.Line({{7, 5}, {7, 15}}, kMetal);
        for (int y = 6; y < 15; y += 3) {
            p.Line({{3, y}, {6, y}}, kInk);
            p.Line({{9, y}, {13, y}}, kInk);
        }
        return;
    }
}

}  // namespace

void PaintToolGlyph(HDC dc, const RECT& box, TToolGlyph glyph, bool enabled, int shift)
{
    const int left = (box.left + box.right - kToolGlyphSize) / 2 + shift;
    const int top = (box.top + box.bottom - kToolGlyphSize) / 2 + shift;
    PaintGlyph(TGlyphPainter(dc, left, top, enabled), glyph);
}
