// TfrmToolForm: the dialog designer's tool window with its buttons, palette, grid, pin and context menu, and the load, save and clipboard actions.
#include "authoring/designer/tool_form.h"

#include <commctrl.h>

#include <charconv>
#include <utility>

#include "authoring/designer/clipboard_block.h"
#include "authoring/designer/design_arrange.h"
#include "authoring/designer/design_clipboard.h"
#include "authoring/designer/design_controls.h"
#include "authoring/designer/design_painting.h"
#include "authoring/designer/design_tab_order.h"
#include "authoring/designer/designer_dialogs.h"
#include "authoring/designer/tool_form_ids.h"
#include "authoring/designer/tool_glyphs.h"
#include "interpreter/dialog_design.h"
#include "interpreter/translation.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/settings_store.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"

namespace {

using namespace ToolFormIds;

constexpr int kButtonSize = 28;
constexpr int kButtonsPerRow = 7;
constexpr int kDesignHeight = 250;
// 4 + 7 * 28 + 8 gives 208: the palette begins just right of the seven-column button grid.
constexpr int kPaletteLeft = 4 + kButtonsPerRow * kButtonSize + 8;
// Holds one row of a page: the arrow with its 4 pixel gap (32) and seven kind buttons (196), plus
// margins, 244 in all. A page with more than seven kinds needs a larger width here.
constexpr int kPaletteWidth = 4 + 32 + 7 * kButtonSize + 12;
constexpr int kClientWidth = kPaletteLeft + kPaletteWidth + 4;
constexpr int kClientHeight = 110;
constexpr char kPinSetting[] = "PinDesigner";

struct TToolButtonDef {
    int Id;
    TToolGlyph Glyph;
    const char* Hint;  // the tooltip, and the button's text
};

// The order here is the order on screen. Fourteen entries fill two rows of seven, which end at y =
// 60; a fifteenth would open a third row over the pin and snap boxes at y = 62.
constexpr TToolButtonDef kToolButtons[] = {
    {sbtOpen, TToolGlyph::LoadFromClipboard, "Load from Clipboard"},
    {sbtSave, TToolGlyph::SaveToClipboard, "Save to Clipboard"},
    {sbtCut, TToolGlyph::Cut, "Cut (Shift+Del)"},
    {sbtCopy, TToolGlyph::Copy, "Copy (Ctrl+Ins)"},
    {sbtPaste, TToolGlyph::Paste, "Paste (Shift+Ins)"},
    {sbtDelete, TToolGlyph::Delete, "Delete (Del)"},
    {sbtSelectAll, TToolGlyph::SelectAll, "Select All"},
    {sbtLock, TToolGlyph::Lock, "Lock/unlock"},
    {sbtAlignToGrid, TToolGlyph::AlignToGrid, "Align to grid"},
    {sbtAlign, TToolGlyph::Align, "Align"},
    {sbtSize, TToolGlyph::Size, "Size"},
    {sbtTabOrder, TToolGlyph::TabOrder, "Tab order"},
    {sbtAlignPalette, TToolGlyph::AlignPalette, "Show alignment palette"},
    {sbtProps, TToolGlyph::Properties, "Object Properties (Or Dbl Click on Object)"},
};

// Every line gets a line end, the last one too, and an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool Checked(HWND box) { return ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND box, bool on) { ::SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// The frame is in screen coordinates, caption and borders included. It starts zeroed, so a failed
// call yields an empty rectangle at the origin.
RECT FrameOf(HWND window)
{
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return frame;
}

}  // namespace

TfrmToolForm::TfrmToolForm(TApplication& application, TSettingsStore& settings, HWND owner)
    : TForm(application, TFormParams{.ClassName = "TfrmToolForm",
                                     .Caption = "Dialog Designer",
                                     .BorderStyle = TBorderStyle::Dialog,
                                     .Owner = owner}),
      settings_(settings), font_(CreateControlFont(DefaultControlFont())),
      smallFont_(CreateControlFont(TControlFont{.Name = DefaultControlFont().Name, .Size = 7}))
{
    // The order matters: the controls exist before UpdateButtons looks them up by id, and the
    // translation runs last so that it meets all of them. design_ is still null while the controls
    // are made, so code that a control message can reach at that time has to test it.
    SetClientAreaSize(Handle(), kClientWidth, kClientHeight);
    CreateControls();
    CreateMenu();
    MakeDesignForm();
    UpdateButtons();
    TranslateForm(*this);
}

TfrmToolForm::~TfrmToolForm() = default;

void TfrmToolForm::CreateControls()
{
    // Made before any control, because AddTooltip registers each control with this window.
    tooltip_.Reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, nullptr, nullptr));
    CreateToolButtons();
    pin_ = CreateChildControl(Handle(), "BUTTON", "Pin to Designer", WS_TABSTOP | BS_AUTOCHECKBOX,
                              RECT{4, 62, 104, 80}, chkPin, font_.Get());
    AddTooltip(pin_, "Pin dialog to designer");
    snap_ = CreateChildControl(Handle(), "BUTTON", "Snap to Grid", WS_TABSTOP | BS_AUTOCHECKBOX,
                               RECT{108, 62, 200, 80}, chkSnap, font_.Get());
    // The box and the grid edit start from the surface's own values; from then on ApplyGrid
    // carries changes the other way, from the controls to the surface.
    SetChecked(snap_, surface_.SnapsToGrid());
    CreateChildControl(Handle(), "STATIC", "Grid size:", SS_LEFT, RECT{4, 88, 64, 104}, -1, font_.Get());
    grid_ = CreateChildControl(Handle(), "EDIT", std::to_string(surface_.GridSize()),
                               WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, RECT{66, 85, 104, 105}, txtGrid, font_.Get());
    ::SetWindowLongPtrA(grid_, GWL_EXSTYLE, ::GetWindowLongPtrA(grid_, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    ::SetWindowPos(grid_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CreatePalette();
}

// Owner-drawn buttons do not paint their caption: their look comes from DrawButton by way of
// WM_DRAWITEM. The hint is passed untranslated, since AddTooltip translates it.
HWND TfrmToolForm::AddButton(int id, const std::string& caption, const std::string& hint, RECT bounds, DWORD style)
{
    const HWND button = CreateChildControl(Handle(), "BUTTON", caption, style | BS_OWNERDRAW, bounds, id, smallFont_.Get());
    AddTooltip(button, hint);
    return button;
}

void TfrmToolForm::AddTooltip(HWND control, const std::string& hint)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId a window handle instead of a number, and TTF_SUBCLASS lets the
    // tooltip watch the control's mouse messages itself, so this form need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The translated text needs a named string: its buffer must stay alive until the message below
    // has been handled.
    const std::string text = Tr(hint);
    tool.lpszText = const_cast<char*>(text.c_str());
    ::SendMessageA(tooltip_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TfrmToolForm::CreateToolButtons()
{
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        // Column is the remainder and row the quotient: entry 8 lands in column 1 of row 1, at
        // left 32 and top 32.
        const int left = 4 + static_cast<int>(i % kButtonsPerRow) * kButtonSize;
        const int top = 4 + static_cast<int>(i / kButtonsPerRow) * kButtonSize;
        AddButton(kToolButtons[i].Id, kToolButtons[i].Hint, kToolButtons[i].Hint,
                  RECT{left, top, left + kButtonSize, top + kButtonSize}, 0);
    }
}

void TfrmToolForm::CreatePalette()
{
    // The palette buttons are siblings of the tab control and lie over it, not children inside it.
    // Clipping siblings, with the move to the bottom of the z-order below, keeps the tab control
    // from painting over them.
    palette_ = CreateChildControl(Handle(), "SysTabControl32", "", WS_CLIPSIBLINGS | WS_TABSTOP,
                                  RECT{kPaletteLeft, 2, kPaletteLeft + kPaletteWidth, kClientHeight - 4}, pgcMain,
                                  font_.Get());
    const auto& pages = PalettePages();
    for (size_t p = 0; p < pages.size(); ++p) {
        // The item structure wants a writable buffer, so the caption is copied into a string of
        // its own.
        std::string caption(pages[p].Caption);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        ::SendMessageA(palette_, TCM_INSERTITEMA, p, reinterpret_cast<LPARAM>(&item));
    }
    // The rectangle has the tab control's size at origin 0, and TCM_ADJUSTRECT shrinks it to the
    // area under the tabs. The result is relative to the tab control, hence the offsets added for
    // left and top.
    RECT display{0, 0, kPaletteWidth, kClientHeight - 6};
    ::SendMessageA(palette_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const int left = kPaletteLeft + display.left + 2;
    const int top = 2 + display.top + 2;
    for (size_t p = 0; p < pages.size(); ++p) {
        // Each page owns a block of ids: its arrow takes the first one and kind k takes first + 1
        // + k. A page must hold fewer kinds than kPalettePageStride, or its ids would run into the
        // next page's.
        const int first = kPaletteFirst + static_cast<int>(p) * kPalettePageStride;
        // Each page has its own arrow, as only one page's buttons show at a time. An empty kind
        // marks the arrow, and choosing it leaves no kind chosen.
        paletteButtons_.push_back({AddButton(first, "", "Arrow", RECT{left, top, left + kButtonSize, top + kButtonSize}, 0),
                                   std::nullopt, static_cast<int>(p)});
        for (size_t k = 0; k < pages[p].Kinds.size(); ++k) {
            // The first kind stands 32 pixels right of the arrow: one button width and a gap of 4.
            const int x = left + static_cast<int>(k + 1) * kButtonSize + 4;
            const TDialogControlKind kind = pages[p].Kinds[k];
            paletteButtons_.push_back({AddButton(first + 1 + static_cast<int>(k), "", std::string(PaletteHint(kind)),
                                                 RECT{x, top, x + kButtonSize, top + kButtonSize}, 0),
                                       kind, static_cast<int>(p)});
        }
    }
    ::SetWindowPos(palette_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Leaves just the first page's buttons visible; until here the buttons of all pages lie on top
    // of each other.
    ShowPalettePage(0);
}

// The tab control does not manage the buttons, so they are shown and hidden by hand. TCM_SETCURSEL
// sends no TCN_SELCHANGE, so the call made from WM_NOTIFY does not come back here.
void TfrmToolForm::ShowPalettePage(int page)
{
    ::SendMessageA(palette_, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (const TPaletteButton& button : paletteButtons_)
        ::ShowWindow(button.Handle, button.Page == page ? SW_SHOWNA : SW_HIDE);
}

void TfrmToolForm::CreateMenu()
{
    // Binds a caption to a member function, so that a menu item runs the same method as the
    // matching tool button, with the same checks.
    const auto item = [this](std::string caption, std::string shortcut, void (TfrmToolForm::*action)()) {
        return TMenuItem{.Caption = std::move(caption), .ShortcutText = std::move(shortcut),
                         .OnClick = [this, action] { (this->*action)(); }};
    };
    const auto separator = [] { return TMenuItem{.Caption = "-"}; };
    menu_.Add(item("&Object Properties", "F11", &TfrmToolForm::OpenProperties));
    menu_.Add(separator());
    // The page items wait for a tab book or a page to be selected (see PopupMenu).
    const auto pageItem = [this](std::string caption, void (TDesignSurface::*action)()) {
        return TMenuItem{.Caption = std::move(caption), .OnClick = [this, action] {
                             (surface_.*action)();
                             AfterSurfaceEdit();
                         },
                         .Enabled = false};
    };
    // PopupMenu reaches the four page items by position, 2 to 5, after the properties item and a
    // separator. Adding or removing an item above them means changing those numbers.
    menu_.Add(pageItem("Add Page", &TDesignSurface::AddPage));
    menu_.Add(pageItem("Delete Page", &TDesignSurface::DeletePage));
    menu_.Add(pageItem("Next Page", &TDesignSurface::NextPage));
    menu_.Add(pageItem("Previous Page", &TDesignSurface::PreviousPage));
    menu_.Add(separator());
    menu_.Add(TMenuItem{.Caption = "Align to &Grid", .OnClick = [this] { AlignSelectionToGrid(surface_); AfterSurfaceEdit(); }});
    menu_.Add(TMenuItem{.Caption = "Bring to &Front", .OnClick = [this] { surface_.BringSelectionToFront(); AfterSurfaceEdit(); }});
    menu_.Add(TMenuItem{.Caption = "Send to &Back", .OnClick = [this] { surface_.SendSelectionToBack(); AfterSurfaceEdit(); }});
    menu_.Add(separator());
    menu_.Add(item("Cu&t", "Shift+Del", &TfrmToolForm::CutSelection));
    menu_.Add(item("&Copy", "Ctrl+Ins", &TfrmToolForm::CopySelection));
    menu_.Add(item("&Paste", "Shift+Ins", &TfrmToolForm::PasteSelection));
    menu_.Add(item("&Delete", "Del", &TfrmToolForm::DeleteSelection));
    menu_.Add(separator());
    // Selecting changes no control, so the design form is told to show the selection and
    // AfterSurfaceEdit is not called.
    menu_.Add(TMenuItem{.Caption = "Select &All", .OnClick = [this] {
                            surface_.SelectAll();
                            design_->ShowSelection();
                        }});
    // Has to stay the last item: PopupMenu sets its check mark through the index Count() - 1.
    menu_.Add(TMenuItem{.Caption = "&Lock", .OnClick = [this] { ToggleLock(); }});
}

void TfrmToolForm::MakeDesignForm()
{
    // The design form reports back through these callbacks. Its clipboard and delete requests run
    // the same methods as the tool buttons, so a disabled button blocks the key as well.
    TDesignFormEvents events{
        .SelectionChanged = [this] { UpdateButtons(); },
        .Modified = [this] { Modified(); },
        .ControlProperties = [this](TControlId id) { OpenControlProperties(id); },
        .DialogProperties = [this] { OpenDialogProperties(); },
        .PageProperties = [this](TControlId book) { OpenPageProperties(book); },
        .ContextMenu = [this](POINT at) { PopupMenu(at); },
        .Cut = [this] { CutSelection(); },
        .Copy = [this] { CopySelection(); },
        .Paste = [this] { PasteSelection(); },
        .Delete = [this] { DeleteSelection(); },
        .Moved = [this] { FollowDesign(); },
    };
    // The design form is handed this form's own surface_ and pictures_. Loading and closing assign
    // a new value to surface_ in place, so the object keeps its address.
    design_ = std::make_unique<TfrmDesign>(Application(), Handle(), surface_, pictures_, std::move(events));
}

HWND TfrmToolForm::DesignWindow() const { return design_ ? design_->Handle() : nullptr; }

// The default place: directly under the tool window, as wide as it is, and kDesignHeight high.
void TfrmToolForm::PlaceDesignForm()
{
    const RECT tool = FrameOf(Handle());
    design_->Place(tool.left, tool.bottom, tool.right - tool.left, kDesignHeight);
}

void TfrmToolForm::ShowAt(int left, int top, std::vector<std::string> scriptLines)
{
    // A copy of the script as it was when the designer opened. Saving and the property dialogs
    // work with this copy until the next ShowAt or the close.
    scriptCopy_ = std::move(scriptLines);
    pictures_.Clear();
    ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Set before the load, because ApplyLoadedPlace looks at the pin. Any stored value but "True"
    // means not pinned, and setting the box by message raises no click, so the setting is not
    // written back.
    SetChecked(pin_, settings_.ReadSetting(kPinSetting) == "True");
    // Both states are taken before the load and the show can change them.
    const bool shown = Visible();
    bool unsaved = surface_.Modified();
    // A block on the clipboard places the design form itself, before it shows: so that the form is
    // sized and painted once. Without one the design stays as it was, where it was; a closed designer
    // left it empty, and its form stands below the tool window.
    if (LoadFromClipboard(true)) {
        // The surface now matches the block on the clipboard, so nothing is left to save.
        unsaved = false;
    } else if (!shown) {
        PlaceDesignForm();
        design_->Refresh();
        design_->ShowDialogCaption();
    }
    // Shown without activation, so that the focus goes to the tool window.
    design_->ShowNoActivate();
    Show();
    // The form's first show sizes it, which is no change of the user's.
    if (!unsaved) surface_.MarkSaved();
    // Shown again, or over the editor that opened it, the designer comes to the front.
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(design_->Handle());
    ::BringWindowToTop(Handle());
    UpdateButtons();
}

void TfrmToolForm::Inform(const std::string& text)
{
    ShowMessageDialog(Application(), text, TMessageKind::Information, TMessageButtons::Ok, Handle());
}

int TfrmToolForm::Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons)
{
    const auto dialog = CreateMessageDialog(Application(), text, kind, buttons, Handle());
    return dialog->ShowModal();
}

// Built from the script copy taken in ShowAt, not from the live editor.
std::string TfrmToolForm::EditorText() const { return JoinLines(scriptCopy_); }

// Returns true only when the design was replaced. Each early return leaves the current design as
// it was. With quiet there are no messages and no question, which is how ShowAt tries the
// clipboard each time.
bool TfrmToolForm::LoadFromClipboard(bool quiet)
{
    // A clipboard without text is checked as an empty string.
    const std::string text = script_clipboard::ClipboardAnsiText(Handle()).value_or(std::string());
    const TClipboardBlockCheck check = CheckClipboardBlock(text);
    // Text that is too short to be a block is passed over silently, even when quiet is false.
    if (check.Outcome == TClipboardBlockOutcome::TooShort) return false;
    if (check.Outcome != TClipboardBlockOutcome::Block) {
        if (!quiet) Inform(check.Message);
        return false;
    }
    // The block is read in full before the question and before surface_ is touched, so a block
    // with an error costs the user nothing.
    TDialogDesignRead read = ReadDialogDesign(text);
    if (!read.Design) {
        if (!quiet) Inform(read.Error);
        return false;
    }
    if (!quiet && Ask(Tr("This will overwrite the dialog. Continue?"), TMessageKind::Confirmation,
                      {TDialogButton::Yes, TDialogButton::No}) != mrYes)
        return false;
    // The new surface does not carry over the old one's grid settings; ApplyGrid puts them back
    // from the edit and the snap box.
    surface_ = TDesignSurface(std::move(*read.Design));
    pictures_.Clear();
    ApplyGrid();
    ApplyLoadedPlace();
    // Comes after ApplyLoadedPlace, whose change to the header belongs to the load and not to the
    // user.
    surface_.MarkSaved();
    design_->Refresh();
    design_->ShowDialogCaption();
    UpdateButtons();
    return true;
}

void TfrmToolForm::ApplyLoadedPlace()
{
    const TDialogDesign& design = surface_.Design();
    const RECT tool = FrameOf(Handle());
    // Below the tool window with its width and kDesignHeight, unless the block says otherwise; a
    // numeric place moves the form only while it is not pinned, a centred one puts it by the tool window.
    const bool pinned = Checked(pin_);
    const int width = design.Width > 0 ? design.Width : tool.right - tool.left;
    const int height = design.Height > 0 ? design.Height : kDesignHeight;
    // Each axis is decided by itself. An unpinned block with Left 300 and a centred top opens at x
    // = 300, with its top at the tool window's bottom edge.
    const int left = !design.CenteredLeft && !pinned && design.HasLeft ? design.Left : tool.left;
    const int top = !design.CenteredTop && !pinned && design.HasTop ? design.Top : tool.bottom;
    // One move and one size: each costs the form a measuring of its controls and a paint.
    design_->Place(left, top, width, height);
    // A block without a size takes the form's: so that the next save writes what the user sees.
    const RECT shown = FrameOf(design_->Handle());
    // One missing dimension is enough to write both, taken from the frame as it really stands
    // after the move.
    if (design.Width <= 0 || design.Height <= 0)
        surface_.EditHeader([&](TDialogDesign& header) {
            header.Width = shown.right - shown.left;
            header.Height = shown.bottom - shown.top;
        });
}

void TfrmToolForm::SaveToClipboard(bool quiet)
{
    // The block places and sizes the dialog as the design form stands.
    const RECT shown = FrameOf(design_->Handle());
    // Only place and size are taken from the form; the centred flags of the header stay as they
    // are.
    surface_.EditHeader([&](TDialogDesign& header) {
        header.Left = shown.left;
        header.Top = shown.top;
        header.Width = shown.right - shown.left;
        header.Height = shown.bottom - shown.top;
    });
    const std::string block = WriteDialogDesign(surface_.Design(), EditorText());
    // Starts false, so a guarded body that ends before the assignment counts as a failed save,
    // just like a clipboard that refuses the text.
    bool put = false;
    RunGuarded("designer save", [&] { put = script_clipboard::PutClipboardText(Handle(), block); });
    if (!put) {
        if (!quiet) Inform(Tr("The clipboard could not be opened: the dialog was not saved."));
        return;
    }
    // Reached only when the clipboard took the block; after a failure the design still counts as
    // modified.
    surface_.MarkSaved();
    if (!quiet) Inform(Tr("Dialog has been saved to Clipboard.\r\nYou can now paste the dialog into the editor."));
}

// The button's own state decides whether an action is allowed, so menu items and keys need no rule
// of their own. A button that does not exist counts as disabled.
bool TfrmToolForm::Enabled(int id) const
{
    const HWND button = ::GetDlgItem(Handle(), id);
    return button != nullptr && ::IsWindowEnabled(button) != FALSE;
}

void TfrmToolForm::CopySelection()
{
    if (!Enabled(sbtCopy)) return;
    // The leading :: picks the free function; without it the name would find this method.
    const std::string text = ::CopySelection(surface_);
    RunGuarded("designer copy", [&] { script_clipboard::PutClipboardText(Handle(), text); });
}

void TfrmToolForm::CutSelection()
{
    if (!Enabled(sbtCut)) return;
    // The text is taken before the controls are deleted, and the deletion waits until the
    // clipboard has it.
    const std::string text = SelectionFormText(surface_, 0);
    bool put = false;
    RunGuarded("designer cut", [&] { put = script_clipboard::PutClipboardText(Handle(), text); });
    if (!put) return;  // nothing is lost when the clipboard would not take the controls
    surface_.DeleteSelection();
    AfterSurfaceEdit();
}

void TfrmToolForm::PasteSelection()
{
    if (!Enabled(sbtPaste)) return;
    const std::optional<std::string> text = script_clipboard::ClipboardAnsiText(Handle());
    if (!text) {
        Inform(Tr("The clipboard holds no controls to paste."));
        return;
    }
    const TPasteResult result = PasteFormText(surface_, *text);
    // A paste with an error ends here with its message, without a refresh of the design form.
    if (!result.Error.empty()) {
        Inform(result.Error);
        return;
    }
    AfterSurfaceEdit();
}

void TfrmToolForm::DeleteSelection()
{
    if (!Enabled(sbtDelete)) return;
    surface_.DeleteSelection();
    AfterSurfaceEdit();
}

// The common last step of edits made from this form: the design form catches up with the surface
// first, then the buttons.
void TfrmToolForm::AfterSurfaceEdit()
{
    design_->Changed();
    UpdateButtons();
}

// The design form raised this event itself, so only the buttons need refreshing; AfterSurfaceEdit
// would call back into the form.
void TfrmToolForm::Modified() { UpdateButtons(); }

void TfrmToolForm::UpdateButtons()
{
    const bool selected = !surface_.Selection().empty();
    // These need a selection. Because Enabled reads the state set here, this list also decides
    // when cut, copy and delete do anything at all.
    for (const int id : {sbtCut, sbtCopy, sbtDelete, sbtAlignToGrid, sbtLock, sbtAlign, sbtSize})
        ::EnableWindow(::GetDlgItem(Handle(), id), selected ? TRUE : FALSE);
    // lockDown_ is a copy of the selection's lock state, kept for DrawButton, the menu and
    // ToggleLock. The button is owner-drawn, so it needs a repaint to show the change.
    lockDown_ = surface_.SelectionLocked();
    ::InvalidateRect(::GetDlgItem(Handle(), sbtLock), nullptr, FALSE);
    SyncPalette();
}

// DrawButton works out the pressed look from the surface's chosen kind while painting, so a
// repaint is all it takes to bring the palette up to date.
void TfrmToolForm::SyncPalette()
{
    for (const TPaletteButton& button : paletteButtons_) ::InvalidateRect(button.Handle, nullptr, FALSE);
}

void TfrmToolForm::PaletteClick(const TPaletteButton& button)
{
    surface_.ChoosePaletteKind(button.Kind);
    design_->ShowSelection();
}

// The menu item and the button flip the one state, then every selected control follows it.
void TfrmToolForm::ToggleLock()
{
    lockDown_ = !lockDown_;
    surface_.SetSelectionLocked(lockDown_);
    // Reads lockDown_ back from the surface, which therefore has the last word over the flip
    // above.
    UpdateButtons();
    design_->Refresh();
}

void TfrmToolForm::OpenProperties()
{
    // A selected page comes first, then the dialog itself when nothing is selected. With several
    // controls selected, the first one in the selection is opened.
    if (const auto book = surface_.SelectedPageBook()) {
        OpenPageProperties(*book);
        return;
    }
    if (surface_.Selection().empty()) {
        OpenDialogProperties();
        return;
    }
    OpenControlProperties(surface_.Selection().front());
}

void TfrmToolForm::OpenControlProperties(TControlId id)
{
    const RECT form = FrameOf(design_->Handle());
    const TDialogBounds bounds = surface_.FormBounds(id);
    // The control's bounds count from the form's corner, so the sum is a screen point: a form at
    // (300, 200) and a control at (20, 40) give (320, 240).
    const TPropertiesContext context{POINT{form.left + bounds.Left, form.top + bounds.Top}, &scriptCopy_};
    if (ShowControlProperties(Application(), design_->Handle(), surface_, id, context)) AfterSurfaceEdit();
}

void TfrmToolForm::OpenPageProperties(TControlId book)
{
    const RECT form = FrameOf(design_->Handle());
    const TDialogBounds bounds = surface_.FormBounds(book);
    const TPropertiesContext context{POINT{form.left + bounds.Left, form.top + bounds.Top}, &scriptCopy_};
    if (ShowPageProperties(Application(), design_->Handle(), surface_, book, context)) AfterSurfaceEdit();
}

void TfrmToolForm::OpenDialogProperties()
{
    // The design form can ask for this directly too, so the check is repeated here: with a control
    // or a page selected nothing opens.
    if (!surface_.Selection().empty() || surface_.SelectedPageBook()) return;
    const RECT form = FrameOf(design_->Handle());
    if (!ShowDialogProperties(Application(), design_->Handle(), surface_,
                              TPropertiesContext{POINT{form.left + 20, form.top + 20}, &scriptCopy_}))
        return;
    // The form goes where the typed place and size put it.
    const TDialogDesign& design = surface_.Design();
    const RECT now = FrameOf(design_->Handle());
    // A centred axis keeps its present position, and a size of zero or less keeps the present
    // size. With a centred left and Top 120, the form moves to y = 120 and keeps its x.
    design_->Place(design.CenteredLeft ? now.left : design.Left, design.CenteredTop ? now.top : design.Top,
                   design.Width > 0 ? design.Width : now.right - now.left,
                   design.Height > 0 ? design.Height : now.bottom - now.top);
    AfterSurfaceEdit();
    design_->ShowDialogCaption();
}

void TfrmToolForm::Align()
{
    if (const auto rules = ShowAlignDialog(Application(), design_->Handle())) {
        // The pair holds the horizontal rule first and the vertical one second, the order that the
        // alignment palette's callback uses as well.
        AlignSelection(surface_, rules->first, rules->second);
        AfterSurfaceEdit();
    }
}

void TfrmToolForm::Size()
{
    if (const auto changes = ShowSizeDialog(Application(), design_->Handle())) {
        SizeSelection(surface_, changes->first, changes->second);
        AfterSurfaceEdit();
    }
}

void TfrmToolForm::TabOrder()
{
    // The dialog works on this list and not on the surface. Apply runs only after the dialog was
    // accepted, and the refresh follows only when Apply returns true.
    TTabOrderList list(surface_);
    if (ShowTabOrderDialog(Application(), design_->Handle(), list) && list.Apply(surface_)) AfterSurfaceEdit();
}

void TfrmToolForm::AlignPalette()
{
    // Made on first use and kept for later calls. Its callback aligns whatever is selected at the
    // time of the click, not what was selected when the palette opened.
    if (!alignPalette_)
        alignPalette_ = std::make_unique<TAlignmentPalette>(Application(), Handle(), [this](TAlignRule horizontal, TAlignRule vertical) {
            AlignSelection(surface_, horizontal, vertical);
            AfterSurfaceEdit();
        });
    alignPalette_->Show();
}

void TfrmToolForm::PopupMenu(POINT at)
{
    const bool page = surface_.PageBook().has_value();
    const bool selected = !surface_.Selection().empty() || surface_.SelectedPageBook().has_value();
    for (size_t i = 2; i <= 5; ++i)
        if (selected) menu_.Item(i).Enabled = page;
    menu_.Item(menu_.Count() - 1).Checked = lockDown_;
    menu_.Popup(design_->Handle(), at);
}

void TfrmToolForm::ApplyGrid()
{
    const std::string text = WindowText(grid_);
    int32_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // An empty box, a zero, a number that overflows or one above the maximum leaves the surface's
    // grid size alone. This runs on every keystroke, so clearing the box to type a new number does
    // no harm.
    if (error == std::errc() && size >= 1 && size <= TDesignSurface::kMaxGridSize) surface_.SetGridSize(size);
    // Applied even when the number was refused, as the two settings do not depend on each other.
    surface_.SetSnapToGrid(Checked(snap_));
    if (design_) ::InvalidateRect(design_->Handle(), nullptr, FALSE);
}

void TfrmToolForm::PinChanged()
{
    // The box toggles itself before its click arrives, so this is already the new state.
    const bool pinned = Checked(pin_);
    settings_.WriteSetting(kPinSetting, pinned ? "True" : "False");
    // Pinning brings the design form under the tool window at once; unpinning moves nothing.
    if (pinned) FollowTool();
}

void TfrmToolForm::FollowTool()
{
    if (following_ || !design_ || !Checked(pin_)) return;
    const RECT tool = FrameOf(Handle());
    // Moving the design form can raise its Moved event, and FollowDesign would then move the tool
    // window in answer. The flag breaks that circle; the same flag works in the other direction in
    // FollowDesign.
    following_ = true;
    design_->Place(tool.left, tool.bottom);
    following_ = false;
}

// The user moved the design form: the dialog's place changes, and a pinned tool window follows.
void TfrmToolForm::FollowDesign()
{
    const RECT form = FrameOf(design_->Handle());
    // Written before the test below, so the header gets the new place even when the move came from
    // FollowTool or the pin is off.
    surface_.EditHeader([&](TDialogDesign& header) {
        header.Left = form.left;
        header.Top = form.top;
    });
    UpdateButtons();
    if (following_ || !Checked(pin_)) return;
    // The tool window's height is needed to set its bottom edge on the form's top edge: a form at
    // y = 400 and a tool window 140 high give y = 260.
    const RECT tool = FrameOf(Handle());
    following_ = true;
    ::SetWindowPos(Handle(), nullptr, form.left, form.top - (tool.bottom - tool.top), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    following_ = false;
}

bool TfrmToolForm::Command(WORD id, WORD code)
{
    // All ids from kPaletteFirst up are taken as palette buttons and count as handled even without
    // a match, so the ids in the switch must lie below it.
    if (id >= kPaletteFirst) {
        for (const TPaletteButton& button : paletteButtons_)
            if (::GetDlgCtrlID(button.Handle) == id) PaletteClick(button);
        return true;
    }
    switch (id) {
    case sbtOpen: LoadFromClipboard(false); return true;
    case sbtSave: SaveToClipboard(false); return true;
    case sbtCut: CutSelection(); return true;
    case sbtCopy: CopySelection(); return true;
    case sbtPaste: PasteSelection(); return true;
    case sbtDelete: DeleteSelection(); return true;
    case sbtSelectAll:
        surface_.SelectAll();
        design_->ShowSelection();
        return true;
    case sbtLock: ToggleLock(); return true;
    case sbtAlignToGrid: AlignSelectionToGrid(surface_); AfterSurfaceEdit(); return true;
    case sbtAlign: Align(); return true;
    case sbtSize: Size(); return true;
    case sbtTabOrder: TabOrder(); return true;
    case sbtAlignPalette: AlignPalette(); return true;
    case sbtProps: OpenProperties(); return true;
    case chkPin: PinChanged(); return true;
    case chkSnap: ApplyGrid(); return true;
    case txtGrid:
        // The edit sends other notifications too, such as focus changes; those count as handled
        // but change nothing.
        if (code == EN_CHANGE) ApplyGrid();
        return true;
    default: return false;
    }
}

void TfrmToolForm::DrawButton(const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    bool down = (item.itemState & ODS_SELECTED) != 0;
    std::optional<TDialogControlKind> kind;
    bool palette = false;
    for (const TPaletteButton& button : paletteButtons_)
        if (button.Handle == item.hwndItem) {
            palette = true;
            kind = button.Kind;
            // Two empty kinds compare equal, so the arrow looks pressed while no kind is chosen.
            down = down || button.Kind == surface_.PaletteKind();
        }
    // The lock button stays down as long as the selection is locked, not only while the mouse
    // holds it.
    if (id == sbtLock) down = down || lockDown_;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT box = item.rcItem;
    ::FillRect(item.hDC, &box, ::GetSysColorBrush(down ? COLOR_3DLIGHT : COLOR_BTNFACE));
    ::DrawEdge(item.hDC, &box, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    if (palette) {
        PaintPaletteGlyph(item.hDC, box, kind, smallFont_.Get());
        return;
    }
    for (const TToolButtonDef& button : kToolButtons)
        if (button.Id == id) PaintToolGlyph(item.hDC, box, button.Glyph, !disabled, down ? 1 : 0);
}

LRESULT TfrmToolForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        bool handled = false;
        RunGuarded("TfrmToolForm command", [&] { handled = Command(LOWORD(wParam), HIWORD(wParam)); });
        // A command that was not recognised, or that ended before setting the flag, goes on to the
        // base form.
        if (handled) return 0;
        break;
    }
    case WM_DRAWITEM:
        RunGuarded("TfrmToolForm draw", [&] { DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); });
        return TRUE;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from other windows, the tooltip among them, pass through to the base form.
        if (header.hwndFrom == palette_ && header.code == TCN_SELCHANGE)
            ShowPalettePage(static_cast<int>(::SendMessageA(palette_, TCM_GETCURSEL, 0, 0)));
        break;
    }
    case WM_MOVE:
        // Only a move made while the tool window is active pulls the design form along.
        if (::GetActiveWindow() == Handle()) FollowTool();
        break;
    // Closing empties and hides the designer but does not destroy it: the base form never sees the
    // message, and the next ShowAt uses the same windows again.
    case WM_CLOSE: {
        if (surface_.Modified()) {
            const int answer = Ask(Tr("Save changes to clipboard before closing?"), TMessageKind::Information,
                                   {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel});
            // Anything but a clear yes or no keeps the designer open with its design untouched.
            if (answer != mrYes && answer != mrNo) return 0;
            if (answer == mrYes) SaveToClipboard(true);
        }
        scriptCopy_.clear();
        pictures_.Clear();
        surface_ = TDesignSurface();
        // The fresh surface takes its grid size and snapping from the controls, which keep their
        // values while hidden.
        ApplyGrid();
        design_->Hide();
        Hide();
        return 0;
    }
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
