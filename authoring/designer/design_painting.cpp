// Drawing a design as the dialog will look: each kind of control in the system's colours, the grid's dots, and the selection's grab handles.
#include "authoring/designer/design_painting.h"

#include <algorithm>
#include <string>

#include "authoring/designer/design_arrange.h"
#include "authoring/designer/design_pictures.h"
#include "ui/bitmap_button.h"

namespace {

// Paints a whole design in one pass over a device context: the background, then the controls in
// stored order, then the grab handles, so that each layer lies over the one before. DrawControl
// chooses the drawing by the control's kind, and PaintPaletteGlyph sends a sample control down the
// same path, which keeps the palette and the form alike. Both entry points select the font and set
// transparent text first, and the helpers depend on that and on boxes already converted to the
// target's coordinates. No state is kept here between calls; the surface and the pictures are read
// again at each paint.
RECT ToRect(const TDialogBounds& b) { return RECT{b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}; }

// Selects a GDI object into a device context for one scope.
class TSelected {
public:
    // SelectObject returns the object it replaces, and the destructor puts that one back, so the
    // new object is free to be deleted by its owner after the scope. Two of these in one scope
    // unwind in reverse order.
    TSelected(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~TSelected() { ::SelectObject(dc_, old_); }
    // A copy would restore the old object a second time, at a moment when something else may be
    // selected.
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// GetSysColorBrush hands out a brush that the system owns, so there is nothing to delete here.
void FillColour(HDC dc, const RECT& box, int colour) { ::FillRect(dc, &box, ::GetSysColorBrush(colour)); }

// DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter. The box is
// taken by value because DrawText wants a rectangle it may write to.
void Text(HDC dc, RECT box, const std::string& text, UINT format)
{
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
}

void SunkenBox(HDC dc, RECT box)
{
    // The fill covers the whole box, so it has to come before the edge, which it would otherwise
    // paint over.
    FillColour(dc, box, COLOR_WINDOW);
    ::DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
}

// A box of 20 by 20 inset by 5 leaves 10 by 10. A box smaller than twice the inset comes out with
// its sides crossed, which DrawItems catches by comparing top and bottom.
RECT Inset(RECT box, int by) { return RECT{box.left + by, box.top + by, box.right - by, box.bottom - by}; }

void DrawItems(HDC dc, RECT box, const std::vector<std::string>& items, int lineHeight)
{
    for (const std::string& item : items) {
        if (box.top >= box.bottom) return;
        // The last row is cut at the box's bottom: with a box 40 high and lines of 15, the rows
        // start at 0, 15 and 30, the third is 10 high, and the fourth would start at 45, where the
        // loop ends.
        Text(dc, RECT{box.left, box.top, box.right, std::min(box.bottom, box.top + lineHeight)}, item,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        box.top += lineHeight;
    }
}

void DrawCheckMark(HDC dc, const RECT& box, UINT state, const std::string& caption)
{
    const int mid = (box.top + box.bottom) / 2;
    // The mark is 13 pixels square and centred on the box's height: for a box from 0 to 20 the
    // middle is 10 and the mark runs from 4 to 17. The caption then starts 4 pixels to the right
    // of it.
    RECT mark{box.left, mid - 6, box.left + 13, mid + 7};
    ::DrawFrameControl(dc, &mark, DFC_BUTTON, state);
    Text(dc, RECT{box.left + 17, box.top, box.right, box.bottom}, caption, DT_SINGLELINE | DT_VCENTER);
}

void DrawRadioGroup(HDC dc, RECT box, const TDesignControl& control, int lineHeight)
{
    // The frame starts half a line down, so that its top edge runs through the middle of the
    // title.
    RECT frame{box.left, box.top + lineHeight / 2, box.right, box.bottom};
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const SIZE extent = TextExtent(dc, control.Caption);
    RECT title{box.left + 8, box.top, box.left + 12 + extent.cx, box.top + lineHeight};
    // Wipes the piece of the frame behind the title, which is why the frame is drawn first. The
    // title box is 4 pixels wider than its text, leaving 2 on each side.
    FillColour(dc, title, COLOR_BTNFACE);
    Text(dc, RECT{title.left + 2, title.top, title.right, title.bottom}, control.Caption, DT_SINGLELINE | DT_VCENTER);
    RECT row{box.left + 8, box.top + lineHeight + 2, box.right - 4, 0};
    // Only rows that fit whole are drawn, unlike the list box's cut last row. In a box 60 high
    // with lines of 15, rows start at 17 and 34; the next would start at 51 and end at 66, so it
    // is left out.
    for (size_t i = 0; i < control.Items.size() && row.top + lineHeight <= box.bottom; ++i) {
        row.bottom = row.top + lineHeight;
        // Number is the index of the checked item; a value that matches no index leaves all the
        // buttons unchecked.
        const UINT state = DFCS_BUTTONRADIO | (static_cast<int32_t>(i) == control.Number ? DFCS_CHECKED : 0);
        DrawCheckMark(dc, row, state, control.Items[i]);
        row.top = row.bottom + 2;
    }
}

void DrawTabBook(HDC dc, RECT box, const TDesignControl& control, const TSurfaceMetrics& metrics)
{
    // The raised body begins 2 pixels above the page's client area, leaving room for its edge, and
    // the tabs stand in the strip above it.
    RECT body{box.left, box.top + metrics.PageTop - 2, box.right, box.bottom};
    FillColour(dc, body, COLOR_BTNFACE);
    ::DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    int left = box.left + 2;
    for (size_t i = 0; i < control.Pages.size(); ++i) {
        const std::string& caption = control.Pages[i];
        const SIZE extent = TextExtent(dc, caption);
        const bool shown = static_cast<int32_t>(i) == control.ActivePage;
        // The shown tab starts 2 pixels higher than the others and reaches 2 pixels into the body,
        // where its fill covers the body's top edge, so that tab and page look like one piece. The
        // other tabs end at the body.
        RECT tab{left, box.top + (shown ? 0 : 2), left + extent.cx + 12, body.top + (shown ? 2 : 0)};
        FillColour(dc, tab, COLOR_BTNFACE);
        ::DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        Text(dc, tab, caption, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        left = tab.right;
    }
}

// An image shows its picture as the dialog does: at its own size from the top-left corner, cut at the
// image's bounds. Without a picture text it shows its frame and name, so that it can be found and
// picked; with a picture that cannot be had, a plain frame.
void DrawImage(HDC dc, const RECT& box, const TDesignControl& control, const TPictureData* picture)
{
    if (picture) {
        // The clip is narrowed to this image and must be put back, or every control drawn after it
        // would be cut to these bounds.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        DrawPicture(dc, *picture, box.left, box.top);
        ::RestoreDC(dc, saved);
        return;
    }
    ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_BTNSHADOW));
    if (control.Picture.empty())
        Text(dc, Inset(box, 2), control.Name, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
}

void DrawProgressBar(HDC dc, RECT box, const TDesignControl& control)
{
    SunkenBox(dc, box);
    RECT inner = Inset(box, 2);
    // A number outside 0 to 100 would otherwise paint the bar beyond its box.
    const int position = std::clamp(control.Number, 0, 100);
    // Multiplying before dividing keeps the fraction: an inner width of 98 at 60 gives 5880 / 100
    // = 58 pixels, while 60 / 100 first would give 0.
    inner.right = inner.left + (inner.right - inner.left) * position / 100;
    FillColour(dc, inner, COLOR_HIGHLIGHT);
}

// `picture`: the decoded picture of a button or an image, null when it has none.
void DrawControl(HDC dc, const RECT& box, const TDesignControl& control, const TSurfaceMetrics& metrics, int lineHeight,
                 const TPictureData* picture)
{
    switch (control.Kind) {
    case TDialogControlKind::Label:
        Text(dc, box, control.Caption, DT_SINGLELINE | DT_LEFT | DT_TOP);
        return;
    case TDialogControlKind::Button: {
        // DrawFrameControl takes a rectangle it may write to, and `box` is still needed unchanged
        // for the caption.
        RECT face = box;
        ::DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawGlyphAndCaption(dc, box, picture, control.Caption, 0);
        return;
    }
    case TDialogControlKind::Edit:
        SunkenBox(dc, box);
        Text(dc, RECT{box.left + 4, box.top, box.right - 2, box.bottom}, control.Text, DT_SINGLELINE | DT_VCENTER);
        return;
    case TDialogControlKind::Memo:
        SunkenBox(dc, box);
        Text(dc, Inset(box, 4), control.Text, DT_LEFT | DT_TOP | DT_WORDBREAK);
        return;
    case TDialogControlKind::CheckBox:
        DrawCheckMark(dc, box, DFCS_BUTTONCHECK | (control.Checked ? DFCS_CHECKED : 0), control.Caption);
        return;
    case TDialogControlKind::ListBox:
        SunkenBox(dc, box);
        DrawItems(dc, Inset(box, 3), control.Items, lineHeight);
        return;
    case TDialogControlKind::ComboBox: {
        SunkenBox(dc, box);
        // The arrow is a square as high as the box within its 2-pixel edge: in a box 100 wide and
        // 22 high it is 18 pixels wide, from 80 to 98. The text stops where the arrow begins.
        RECT arrow{box.right - 2 - (box.bottom - box.top - 4), box.top + 2, box.right - 2, box.bottom - 2};
        ::DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
        Text(dc, RECT{box.left + 4, box.top, arrow.left, box.bottom},
             control.Items.empty() ? std::string() : control.Items.front(), DT_SINGLELINE | DT_VCENTER);
        return;
    }
    case TDialogControlKind::RadioGroup:
        DrawRadioGroup(dc, box, control, lineHeight);
        return;
    case TDialogControlKind::Image:
        DrawImage(dc, box, control, picture);
        return;
    case TDialogControlKind::ProgressBar:
        DrawProgressBar(dc, box, control);
        return;
    case TDialogControlKind::TabBook:
        DrawTabBook(dc, box, control, metrics);
        return;
    // A page has no drawing of its own: its book draws the tab and the body from its Pages. The
    // surface also drops controls of this kind when it takes in a design.
    case TDialogControlKind::TabPage:
        return;
    }
}

// Whether a control stands on a page that its tab book does not show.
bool OnHiddenPage(const TDesignSurface& surface, const TDesignControl& control)
{
    if (control.Parent.OnForm()) return false;
    const auto& controls = surface.Design().Controls;
    const auto book = static_cast<size_t>(control.Parent.TabBook);
    // A book index beyond the list counts as hidden too, which keeps the lookup in range. One
    // level is enough to test, because the surface puts tab books on the form itself.
    return book >= controls.size() || controls[book].ActivePage != control.Parent.Page;
}

// The form's background with a dot at every grid crossing, filled with a brush of one grid cell.
void PaintBackground(HDC dc, const RECT& client, int32_t grid)
{
    if (grid < 4) {  // dots closer than that would grey the form
        FillColour(dc, client, COLOR_BTNFACE);
        return;
    }
    const HDC cellDc = ::CreateCompatibleDC(dc);
    // The bitmap is made compatible with `dc` and not with `cellDc`: a new memory context holds a
    // one-pixel monochrome bitmap, and a cell compatible with that would lose the form's colour.
    const HBITMAP cell = ::CreateCompatibleBitmap(dc, grid, grid);
    const HGDIOBJ old = ::SelectObject(cellDc, cell);
    // A new bitmap's content is undefined, so the cell is filled before its one dot is set at the
    // top-left corner.
    FillColour(cellDc, RECT{0, 0, grid, grid}, COLOR_BTNFACE);
    ::SetPixelV(cellDc, 0, 0, RGB(0, 0, 0));
    ::SelectObject(cellDc, old);
    ::DeleteDC(cellDc);
    // The brush repeats the cell from the origin set below, so with a grid of 8 the dots fall on
    // 0, 8, 16 and so on, the same lines that NearestGridLine rounds to.
    const HBRUSH dots = ::CreatePatternBrush(cell);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::FillRect(dc, &client, dots);
    ::DeleteObject(dots);
    ::DeleteObject(cell);
}

void PaintHandles(HDC dc, const TDialogBounds& bounds, bool reference)
{
    for (const TGrabHandle& handle : GrabHandles(bounds)) {
        if (reference) {
            ::FillRect(dc, &handle.Box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            // The reference control's handles stay solid black; the others get a white middle and
            // a black frame.
            continue;
        }
        ::FillRect(dc, &handle.Box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(dc, &handle.Box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
}

// A control that shows its kind in a palette button's few pixels.
TDesignControl SampleControl(TDialogControlKind kind)
{
    TDesignControl sample;
    sample.Kind = kind;
    switch (kind) {
    case TDialogControlKind::Label: sample.Caption = "Abc"; break;
    case TDialogControlKind::Button: sample.Caption = "OK"; break;
    case TDialogControlKind::Edit: sample.Text = "ab"; break;
    case TDialogControlKind::Memo: sample.Text = "a b c"; break;
    case TDialogControlKind::CheckBox: sample.Checked = true; break;
    case TDialogControlKind::ListBox: sample.Items = {"a", "b"}; break;
    // Two empty items give two radio buttons without text.
    case TDialogControlKind::RadioGroup: sample.Items = {"", ""}; break;
    case TDialogControlKind::ProgressBar: sample.Number = 60; break;
    // Empty captions still give tabs 12 pixels wide, and the first stands out as the shown one.
    case TDialogControlKind::TabBook: sample.Pages = {"", ""}; sample.ActivePage = 0; break;
    // The other kinds are known by their shape alone: the combo box by its arrow, the image by its
    // frame.
    default: break;
    }
    return sample;
}

void PaintArrow(HDC dc, const RECT& box)
{
    // The arrow covers about 9 by 15 pixels, so its tip goes 4 left of and 7 above the middle of
    // the box.
    const int x = box.left + (box.right - box.left) / 2 - 4;
    const int y = box.top + (box.bottom - box.top) / 2 - 7;
    const POINT arrow[] = {{x, y}, {x, y + 13}, {x + 3, y + 10}, {x + 6, y + 15}, {x + 8, y + 14},
                           {x + 5, y + 9}, {x + 9, y + 9}};
    TSelected pen(dc, ::GetStockObject(BLACK_PEN));
    TSelected brush(dc, ::GetStockObject(BLACK_BRUSH));
    ::Polygon(dc, arrow, static_cast<int>(std::size(arrow)));
}

// The picture a control shows: a button's glyph (bitmaps only) or an image's picture.
const TPictureData* PictureOf(const TDesignControl& control, TDesignPictures& pictures)
{
    // Other kinds are not looked up at all, even if they carry a picture text.
    if (control.Kind != TDialogControlKind::Button && control.Kind != TDialogControlKind::Image) return nullptr;
    // The pointer leads into the pictures' own store and holds until that is cleared; the painting
    // uses it at once and does not keep it.
    return pictures.Find(control.Picture, control.Kind == TDialogControlKind::Button);
}

}  // namespace

void PaintPaletteGlyph(HDC dc, const RECT& box, std::optional<TDialogControlKind> kind, HFONT font)
{
    if (!kind) {
        PaintArrow(dc, box);
        return;
    }
    TSelected selected(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    TSurfaceMetrics small;
    // Small enough for a palette button: the tab strip becomes 4 pixels high, since the body
    // starts 2 above this.
    small.PageTop = 6;
    const RECT inner = Inset(box, 5);
    DrawControl(dc, inner, SampleControl(*kind), small, metrics.tmHeight, nullptr);
}

std::array<TGrabHandle, 8> GrabHandles(const TDialogBounds& b)
{
    const int32_t half = kGrabHandleSize / 2;
    // Each handle is centred on its corner or middle: with Left 10, Width 50 and handles of 6,
    // they start at 7, 32 and 57.
    const int32_t xs[3] = {b.Left - half, b.Left + b.Width / 2 - half, b.Left + b.Width - half};
    const int32_t ys[3] = {b.Top - half, b.Top + b.Height / 2 - half, b.Top + b.Height - half};
    // The middle column adds no horizontal edge and the middle row no vertical one, so a corner
    // drags two edges and a side handle one.
    const uint8_t xEdges[3] = {kLeftEdge, 0, kRightEdge};
    const uint8_t yEdges[3] = {kTopEdge, 0, kBottomEdge};
    std::array<TGrabHandle, 8> handles{};
    size_t next = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The centre would drag no edge. Skipping it also keeps `next` within the eight places
            // of the array.
            if (row == 1 && column == 1) continue;
            handles[next++] = TGrabHandle{RECT{xs[column], ys[row], xs[column] + kGrabHandleSize, ys[row] + kGrabHandleSize},
                                          static_cast<uint8_t>(xEdges[column] | yEdges[row])};
        }
    return handles;
}

SIZE TextExtent(HDC dc, const std::string& text)
{
    // Stays zero if the measuring fails, so callers then lay out as for an empty text.
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

void PaintDesign(HDC dc, const RECT& client, const TDesignSurface& surface, HFONT font, TDesignPictures& pictures)
{
    PaintBackground(dc, client, surface.GridSize());
    TSelected selected(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    // Measured after the font is selected, since the metrics are those of the current font; the 2
    // extra pixels separate the lines.
    const int lineHeight = metrics.tmHeight + 2;
    const auto& controls = surface.Design().Controls;
    // Later controls cover earlier ones, and for that reason ControlAt searches the same list from
    // its end.
    for (size_t i = 0; i < controls.size(); ++i) {
        if (OnHiddenPage(surface, controls[i])) continue;
        // Ids and controls are parallel lists, so one index serves both. FormBounds turns bounds
        // relative to the parent into places on the form.
        DrawControl(dc, ToRect(surface.FormBounds(surface.Ids()[i])), controls[i], surface.Metrics(), lineHeight,
                    PictureOf(controls[i], pictures));
    }
    const auto& selection = surface.Selection();
    // Handles come after all the controls so that none covers them. The first selected control is
    // the reference.
    for (size_t i = 0; i < selection.size(); ++i)
        PaintHandles(dc, surface.FormBounds(selection[i]), i == 0);
    // A selected page has no control of its own, so the handles go around its client area. The
    // surface forgets the selected page when its book is removed, so both lookups find the book.
    if (const auto book = surface.SelectedPageBook())
        PaintHandles(dc, surface.ParentClient(TDesignParent{static_cast<int32_t>(*surface.IndexOf(*book)),
                                                            surface.Find(*book)->ActivePage}),
                     true);
}
