// TfrmDesign: the design form, which draws the dialog's controls and takes the mouse and keys for the designer.
#include "authoring/designer/design_form.h"

#include <windowsx.h>

#include "authoring/designer/design_arrange.h"
#include "authoring/designer/design_controls.h"
#include "authoring/designer/design_painting.h"
#include "interpreter/dialog_block.h"
#include "ui/fonts.h"
#include "ui/tab_book.h"

namespace {

// Turns mouse, keyboard and window messages into operations on a TDesignSurface and draws the
// result. HandleMessage passes input to the mouse and key methods, which work on the surface or
// run a callback from events_. Changed follows an edit and SelectionChanged a new selection; both
// repaint the form and notify through events_. Refresh brings the menu bar, the surface's metrics
// and the measured sizes into step with the design. A drag lives in drag_ and its companion fields
// from press to release, and placing_ marks window changes made through Place.
bool IsKeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The macros keep the sign. While the mouse is captured it can be left of or above the client
// area, and an X of -5 must not be read as 65531.
TDesignPoint PointOf(LPARAM lParam) { return TDesignPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Right and bottom are outside, as usual for a RECT: a box from 10 to 17 holds 10 to 16, so boxes
// that touch share no point.
bool Inside(const RECT& box, TDesignPoint point)
{
    return point.X >= box.left && point.X < box.right && point.Y >= box.top && point.Y < box.bottom;
}

// The height an edit or combo box of this font takes, as the system's own controls do.
int32_t OneLineBoxHeight(int32_t fontHeight) { return fontHeight + 8; }

std::vector<std::string> MainMenuLines(const TDialogDesign& design)
{
    std::vector<std::string> lines;
    for (const std::string& line : design.KeptLines)
        if (ReadDialogBodyLine(line).Key == TDialogKey::MainMenu) lines.push_back(line);
    return lines;
}

// The menus as the dialog's run makes them of its MainMenu lines, one per line, the fields taken literally.
std::vector<TMenuBarItem> MenuBarItems(const std::vector<std::string>& mainMenuLines)
{
    std::vector<TMenuBarItem> bar;
    for (const std::string& line : mainMenuLines) {
        const TMainMenuFields fields = SplitMainMenuLine(ReadDialogBodyLine(line).Value);
        TMenuBarItem menu{.Caption = fields.Caption};
        for (const TMenuItemFields& item : fields.Items) menu.Items.push_back({.Caption = item.Caption});
        bar.push_back(std::move(menu));
    }
    return bar;
}

// How far a page's client area lies inside its tab book when the dialog runs: a tab book of the
// dialogs' font with one page, laid out as the run lays out its books (hidden, gone before it is drawn).
TSurfaceMetrics RunPageInsets(HWND parent, HFONT font)
{
    constexpr int kProbeSize = 200;
    TSurfaceMetrics insets;
    // The probe window is destroyed when this local goes out of scope, on the early return too.
    // The font is set before the page is added, so that the page is measured with tabs of that
    // font's height.
    TTabBook probe(parent, 0, RECT{0, 0, kProbeSize, kProbeSize});
    ::SendMessageA(probe.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT page{};
    ::GetWindowRect(probe.AddPage("Page").Handle(), &page);
    RECT book{};
    ::GetWindowRect(probe.Handle(), &book);
    // A page without area gives no usable distances, so the default insets are returned.
    if (page.right <= page.left || page.bottom <= page.top) return insets;
    // Both rectangles are in screen coordinates, so their differences do not depend on where the
    // parent stands. Each is counted inwards: a book from 100 to 300 with a page from 104 to 296
    // gives 4 on the left and 4 on the right.
    insets.PageLeft = page.left - book.left;
    insets.PageTop = page.top - book.top;
    insets.PageRight = book.right - page.right;
    insets.PageBottom = book.bottom - page.bottom;
    return insets;
}

}  // namespace

TfrmDesign::TfrmDesign(TApplication& application, HWND owner, TDesignSurface& surface, TDesignPictures& pictures,
                       TDesignFormEvents events)
    : TForm(application, TFormParams{.ClassName = "TfrmDesign",
                                     .Caption = SelectionCaption(surface),
                                     .BorderStyle = TBorderStyle::Sizeable,
                                     .Owner = owner}),
      surface_(surface), pictures_(pictures), events_(std::move(events)), font_(CreateControlFont(DefaultControlFont()))
{
    // No border icons: the tool window closes the designer.
    ApplyWindowStyles(Handle(), static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)) & ~WS_SYSMENU,
                      static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS. The style belongs to the
    // window class, so it holds for every window of that class.
    SetClassLongPtrA(Handle(), GCL_STYLE, ::GetClassLongPtrA(Handle(), GCL_STYLE) | CS_DBLCLKS);
    // Needs the window and font_, and must come before Refresh, which copies these insets into the
    // surface's metrics.
    runPageInsets_ = RunPageInsets(Handle(), font_.Get());
    Refresh();
}

void TfrmDesign::Refresh()
{
    // The menu bar comes first because it takes its height from the client area measured next.
    ShowMenuBar();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    TSurfaceMetrics metrics = runPageInsets_;
    metrics.ClientWidth = client.right;
    metrics.ClientHeight = client.bottom;
    surface_.SetMetrics(metrics);
    MeasureShownSizes();
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TfrmDesign::ShowMenuBar()
{
    std::vector<std::string> lines = MainMenuLines(surface_.Design());
    // Most refreshes leave the menus alone, and rebuilding the bar each time, for instance after
    // every arrow key, would make it flicker.
    if (lines == menuLines_) return;
    // Stored before the window's menu is touched: a menu that changes the client height can bring
    // a WM_SIZE and so a nested Refresh, which then finds equal lines and stops here.
    menuLines_ = std::move(lines);
    // Read before reset(), after which the object can no longer be asked for its handle.
    const HMENU previous = menuBar_ ? menuBar_->Handle() : nullptr;
    menuBar_.reset();
    if (menuLines_.empty()) {
        ::SetMenu(Handle(), nullptr);
    } else {
        menuBar_ = std::make_unique<TMenuBar>(menuActions_, MenuBarItems(menuLines_));
        menuBar_->Attach(Handle());
    }
    // The window gave the old bar up when it took the new one (or none).
    if (previous) ::DestroyMenu(previous);
    ::DrawMenuBar(Handle());
}

void TfrmDesign::ShowDialogCaption()
{
    // Shows the dialog's own caption until ShowSelectionCaption next replaces it. A dialog without
    // one shows the selection's caption.
    const std::string& caption = surface_.Design().Caption;
    SetCaption(caption.empty() ? SelectionCaption(surface_) : caption);
}

// Moves the window and, unless width is 0, sizes it. SetWindowPos sends WM_SIZE and WM_MOVE before
// it returns, so placing_ is set around it to keep them from being taken for the user's doing and
// written to the design or reported as Moved.
void TfrmDesign::Place(int left, int top, int width, int height)
{
    placing_ = true;
    ::SetWindowPos(Handle(), nullptr, left, top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (width == 0 ? SWP_NOSIZE : 0));
    placing_ = false;
}

void TfrmDesign::ShowSelection()
{
    Refresh();
    SelectionChanged();
}

// To be called after an edit of the design. It does not raise events_.SelectionChanged, so a
// caller that also changed the selection calls SelectionChanged too.
void TfrmDesign::Changed()
{
    Refresh();
    ShowSelectionCaption();
    if (events_.Modified) events_.Modified();
}

void TfrmDesign::MeasureShownSizes()
{
    const HDC dc = ::GetDC(Handle());
    const HGDIOBJ old = ::SelectObject(dc, font_.Get());
    // Gives the height of one text line, which the one-line boxes and labels without a caption
    // need.
    const SIZE line = TextExtent(dc, "Xg");
    // Ids and Controls run in parallel: index i means the same control in both.
    for (size_t i = 0; i < surface_.Ids().size(); ++i) {
        const TDesignControl& control = surface_.Design().Controls[i];
        const TControlId id = surface_.Ids()[i];
        if (control.Kind == TDialogControlKind::Label) {
            const SIZE extent = TextExtent(dc, control.Caption);
            // An empty caption measures 0 high, so the line height stands in for it.
            surface_.SetShownSize(id, extent.cx, extent.cy > 0 ? extent.cy : line.cy);
        } else if (!BlockKeepsHeight(control.Kind)) {
            // The width stays as the design has it and only the height is measured: a text line of
            // 13 pixels makes a box of 21.
            surface_.SetShownSize(id, control.Bounds.Width, OneLineBoxHeight(line.cy));
        }
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(Handle(), dc);
}

void TfrmDesign::ShowSelectionCaption()
{
    const std::string caption = SelectionCaption(surface_);
    // Runs on mouse moves during a drag, so the title bar is set only when its text differs.
    if (caption != WindowText(Handle())) SetCaption(caption);
}

void TfrmDesign::SelectionChanged()
{
    ShowSelectionCaption();
    ::InvalidateRect(Handle(), nullptr, FALSE);
    if (events_.SelectionChanged) events_.SelectionChanged();
}

void TfrmDesign::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // Drawn off screen first, so that a drag does not flicker.
    const HDC memory = ::CreateCompatibleDC(dc);
    // The client rectangle starts at 0, 0, so right and bottom are its width and height.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
    // The old bitmap is put back before the clean-up, since a bitmap must not be deleted while it
    // is selected into a device context.
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    PaintDesign(memory, client, surface_, font_.Get(), pictures_);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

std::optional<uint8_t> TfrmDesign::HandleAt(TDesignPoint point) const
{
    // Goes through the selection in order, so where handles overlap the earlier selected control
    // wins. Controls that cannot be moved or sized are passed over.
    for (const TControlId id : surface_.Selection()) {
        if (!surface_.CanMoveOrSize(id)) continue;
        for (const TGrabHandle& handle : GrabHandles(surface_.FormBounds(id)))
            if (Inside(handle.Box, point)) return handle.Edges;
    }
    return std::nullopt;
}

void TfrmDesign::MouseDown(TDesignPoint point, bool shift)
{
    ::SetFocus(Handle());
    // Placing a control from the palette goes before everything else, so a handled click neither
    // selects nor starts a drag.
    const TPlaceClick place = surface_.PlaceClick(point);
    if (place.Handled) {
        SelectionChanged();
        if (place.Placed) Changed();
        return;
    }
    // Handles are tried before controls, because a handle may lie over a neighbour that Click
    // would select instead. With Shift held the press goes to Click.
    if (!shift) {
        if (const auto edges = HandleAt(point)) {
            drag_ = TDrag::Size;
            dragEdges_ = *edges;
        }
    }
    if (drag_ == TDrag::None) {
        surface_.Click(point, shift);
        SelectionChanged();
        // Asked after Click, so that a press on a control that was not selected before can select
        // it and drag it in one movement.
        const auto hit = surface_.ControlAt(point);
        if (!shift && hit && surface_.IsSelected(*hit)) drag_ = TDrag::Move;
    }
    // MouseMove reads the first selected control, so a drag must not begin without one.
    if (drag_ == TDrag::None || surface_.Selection().empty()) {
        drag_ = TDrag::None;
        return;
    }
    dragStart_ = point;
    // The bounds at the press stay fixed for the whole drag; MouseMove works out each position
    // from them.
    dragOrigin_ = surface_.ShownBounds(surface_.Selection().front());
    // Cleared here, so a press and release without movement ends without Changed.
    dragChanged_ = false;
    ::SetCapture(Handle());
}

void TfrmDesign::MouseMove(TDesignPoint point)
{
    if (drag_ == TDrag::None || surface_.Selection().empty()) return;
    // Each offset runs from where the control is now to where the mouse wants it, so snapping does
    // not add up over many moves. With Left 40 at the press, the mouse 10 to the right and the
    // control already snapped to 48, the offset is 40 + 10 - 48 = 2.
    const TDialogBounds now = surface_.ShownBounds(surface_.Selection().front());
    const int32_t dx = point.X - dragStart_.X;
    const int32_t dy = point.Y - dragStart_.Y;
    if (drag_ == TDrag::Move) {
        // The reference goes where the mouse took it (on the grid's nearest line while snapping).
        MoveSelection(surface_, dragOrigin_.Left + dx - now.Left, dragOrigin_.Top + dy - now.Top);
    } else {
        // The same reckoning for the dragged edge. A control at Left 10 with Width 75 has its
        // right edge at 85; with the mouse 7 to the right that edge belongs at 92, and if it now
        // stands at 88 the offset is 4.
        const int32_t edgeX = (dragEdges_ & kLeftEdge) ? dragOrigin_.Left + dx - now.Left
                                                         : dragOrigin_.Left + dragOrigin_.Width + dx - now.Left - now.Width;
        const int32_t edgeY = (dragEdges_ & kTopEdge) ? dragOrigin_.Top + dy - now.Top
                                                        : dragOrigin_.Top + dragOrigin_.Height + dy - now.Top - now.Height;
        ResizeSelection(surface_, dragEdges_, edgeX, edgeY);
    }
    const TDialogBounds after = surface_.ShownBounds(surface_.Selection().front());
    if (after.Left == now.Left && after.Top == now.Top && after.Width == now.Width && after.Height == now.Height) return;
    dragChanged_ = true;
    ShowSelectionCaption();
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TfrmDesign::MouseUp()
{
    if (drag_ == TDrag::None) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls MouseUp again;
    // that inner call must find no drag, or Changed would run twice.
    drag_ = TDrag::None;
    ::ReleaseCapture();
    if (dragChanged_) Changed();
}

void TfrmDesign::DoubleClick(TDesignPoint point)
{
    // Windows sends the first press as WM_LBUTTONDOWN, so the selection was settled before this
    // runs. The shown page is tested before the control, as its book could be selected as well.
    const auto hit = surface_.ControlAt(point);
    if (hit && surface_.SelectedPageBook() == hit && surface_.OnShownPage(*hit, point)) {
        if (events_.PageProperties) events_.PageProperties(*hit);
        return;
    }
    if (hit && surface_.IsSelected(*hit)) {
        if (events_.ControlProperties) events_.ControlProperties(*hit);
        return;
    }
    if (!hit && surface_.Selection().empty() && events_.DialogProperties) events_.DialogProperties();
}

// Returns true when the key is used up; false leaves it to TForm. Arrow keys count as used even
// when nothing is selected.
bool TfrmDesign::KeyDown(WPARAM key)
{
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool ctrl = IsKeyDown(VK_CONTROL);
    // AltGr reports itself as Ctrl with Alt, so the letter shortcuts require Alt to be up.
    const bool alt = IsKeyDown(VK_MENU);
    // Returns true without a callback too, so a shortcut counts as used whether or not anyone
    // listens.
    const auto run = [](const std::function<void()>& action) {
        if (action) action();
        return true;
    };
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        const TArrowKey arrow = key == VK_LEFT ? TArrowKey::Left
                                : key == VK_RIGHT ? TArrowKey::Right
                                : key == VK_UP    ? TArrowKey::Up
                                                  : TArrowKey::Down;
        if (ArrowKey(surface_, arrow, shift, ctrl)) Changed();
        return true;
    }
    case VK_INSERT:
        if (shift && !ctrl && !alt) return run(events_.Paste);
        if (ctrl && !shift && !alt) return run(events_.Copy);
        return false;
    case VK_DELETE:
        if (shift && !ctrl && !alt) return run(events_.Cut);
        if (!shift && !ctrl && !alt) return run(events_.Delete);
        return false;
    case 'C':
        // The && chain stops at the first false, so a plain C runs nothing and returns false.
        return ctrl && !shift && !alt && run(events_.Copy);
    case 'X':
        return ctrl && !shift && !alt && run(events_.Cut);
    case 'V':
        return ctrl && !shift && !alt && run(events_.Paste);
    case 'A':
        if (!ctrl || shift || alt) return false;
        surface_.SelectAll();
        SelectionChanged();
        return true;
    case VK_F11:
        // F11 opens the properties of the most specific thing: the selected page, else the dialog
        // when nothing is selected, else the first selected control.
        if (const auto book = surface_.SelectedPageBook()) {
            if (events_.PageProperties) events_.PageProperties(*book);
            return true;
        }
        if (surface_.Selection().empty()) return run(events_.DialogProperties);
        if (events_.ControlProperties) events_.ControlProperties(surface_.Selection().front());
        return true;
    default:
        return false;
    }
}

LRESULT TfrmDesign::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(Handle(), &paint);
        Paint(dc);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased. Paint covers the whole client area, and erasing first
        // would bring back the flicker.
        return 1;
    case WM_GETDLGCODE:
        // Keeps a dialog-style message loop from taking the arrows, Tab or Enter before they reach
        // WM_KEYDOWN.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        RunGuarded("TfrmDesign mouse down", [&] { MouseDown(PointOf(lParam), (wParam & MK_SHIFT) != 0); });
        return 0;
    case WM_MOUSEMOVE:
        RunGuarded("TfrmDesign mouse move", [&] { MouseMove(PointOf(lParam)); });
        return 0;
    case WM_LBUTTONUP:
    // Capture can also be lost to another window without a button release; the drag then ends the
    // same way.
    case WM_CAPTURECHANGED:
        RunGuarded("TfrmDesign mouse up", [&] { MouseUp(); });
        return 0;
    case WM_LBUTTONDBLCLK:
        RunGuarded("TfrmDesign double click", [&] { DoubleClick(PointOf(lParam)); });
        return 0;
    case WM_RBUTTONUP: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(Handle(), &at);
        if (events_.ContextMenu) RunGuarded("TfrmDesign context menu", [&] { events_.ContextMenu(at); });
        return 0;
    }
    case WM_KEYDOWN: {
        bool handled = false;
        RunGuarded("TfrmDesign key", [&] { handled = KeyDown(wParam); });
        if (handled) return 0;
        break;
    }
    case WM_SIZE:
        // Only a size change of the visible window that did not come from Place is written to the
        // design. The design holds the outer window size, so the frame is compared, not the client
        // area. Changed refreshes by itself, hence the early return.
        if (!placing_ && ::IsWindowVisible(Handle())) {
            RECT frame{};
            ::GetWindowRect(Handle(), &frame);
            const TDialogDesign& design = surface_.Design();
            if (frame.right - frame.left != design.Width || frame.bottom - frame.top != design.Height) {
                surface_.EditHeader([&](TDialogDesign& header) {
                    header.Width = frame.right - frame.left;
                    header.Height = frame.bottom - frame.top;
                });
                Changed();
                return 0;
            }
        }
        Refresh();
        return 0;
    case WM_MOVE:
        // Reported only while this window is the active one and Place is not moving it.
        if (!placing_ && events_.Moved && ::GetActiveWindow() == Handle()) events_.Moved();
        break;
    case WM_CLOSE:
        return 0;  // the tool window closes the designer
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
