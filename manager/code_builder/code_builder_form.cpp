// TfrmCodeBuilder: the panels and buttons, the rows by input kind in the scroll box, Browse and Refresh, F1, the held width, and the placement inside the work area.
#include "manager/code_builder/code_builder_form.h"

#include <algorithm>

#include "manager/code_builder/window_titles.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/control_window.h"
#include "ui/edit.h"
#include "ui/edit_combo_box.h"
#include "ui/file_dialog.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/scroll_box.h"

namespace {

using namespace CodeBuilderIds;

// The panels above and below the scroll box.
constexpr int kTopPanelHeight = 41;
constexpr int kBottomPanelHeight = 41;
constexpr int kPanelMargin = 8;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 75;
constexpr int kHelpButtonWidth = 150;
// The scroll box keeps room for at least one row.
constexpr int kSmallestBoxHeight = 40;

// Rows: the first one's position is kFirstRowTop + kRowStep; the controls stand at these places of a row.
constexpr int kFirstRowTop = -16;
// The first row lands at -16 + 29 = 13 and the second at 42. With inputs 21 pixels high, 8 pixels
// stay free between rows.
constexpr int kRowStep = 29;
constexpr int kRowLeft = 16;
constexpr int kTextDrop = 4;  // a label's text stands a little lower than the inputs beside it
constexpr int kLabelWidth = 108;
constexpr int kLabelHeight = 16;
// A caption starts at 16 and is 108 wide, so it ends at 124, 4 pixels before the input. A wider
// caption or check box would run under it.
constexpr int kInputLeft = 128;
constexpr int kInputHeight = 21;
constexpr int kParameterInputWidth = 265;
// Parameter inputs end at 128 + 265 = 393, which leaves 15 pixels before the row's button. The
// button ends at 408 + 75 = 483.
constexpr int kRowButtonLeft = 408;
constexpr int kCheckBoxWidth = 108;
constexpr int kOptionInputWidth = 205;
// Option inputs end at 333, and the name's 125 pixels end at 483, flush with the row buttons'
// right edge.
constexpr int kOptionNameLeft = 358;
constexpr int kOptionNameWidth = 125;
constexpr int kStaticWidth = 400;
// A mouse-wheel notch scrolls the rows two lines.
constexpr int kWheelLines = 2;

constexpr char kAllFilesFilter[] = "All Files (*.*)|*.*";

// The check box and the row buttons tell when they take the focus, so the scroll box can show them.
void NotifyFocus(HWND button)
{
    ::SetWindowLongPtrA(button, GWL_STYLE, ::GetWindowLongPtrA(button, GWL_STYLE) | BS_NOTIFY);
}

// The outer size of a frame around a client area of `width` by `height` pixels.
SIZE FrameSize(HWND window, int width, int height)
{
    // The styles are read from the window itself, so they must be set before this is asked. The
    // adjusted rectangle usually gets a negative left and top, which is why the size is taken as
    // differences.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_EXSTYLE)));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The work area of the monitor nearest to the point, so a point off every screen still gives a
// usable area. If that monitor can't be queried, the primary monitor's work area stands in.
TBuilderArea WorkAreaAt(int left, int top)
{
    MONITORINFO monitor{};
    // GetMonitorInfo fails unless the structure's size is filled in first.
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoA(::MonitorFromPoint({left, top}, MONITOR_DEFAULTTONEAREST), &monitor)) {
        RECT area{};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        return {area.left, area.top, area.right, area.bottom};
    }
    const RECT& area = monitor.rcWork;
    return {area.left, area.top, area.right, area.bottom};
}

} // namespace

// AddParm sets exactly one of Text and Choice according to the definition's kind. Input and Value
// rely on that: with neither set they would go through a null pointer.
struct TfrmCodeBuilder::TParameterRow {
    TParameterDefinition Definition;
    std::unique_ptr<TEdit> Text;            // kinds Text and File
    std::unique_ptr<TEditComboBox> Choice;  // the drop-down kinds, which take typing too

    HWND Input() const { return Text ? Text->Handle() : Choice->Handle(); }
    std::string Value() const { return Text ? Text->Text() : Choice->Text(); }
};

// Tick is there for both sorts of option, while AddOpt makes just one of Text and List.
// OptionStates tells the sorts apart by which pointer is set.
struct TfrmCodeBuilder::TOptionRow {
    TOptionDefinition Definition;
    std::unique_ptr<TCheckBox> Tick;
    std::unique_ptr<TEdit> Text;      // a text option
    std::unique_ptr<TComboBox> List;  // a list option: its entries, no typing
};

// Styles come first because FrameSize reads them back. The controls are then made with empty
// rectangles, since Layout alone places them, and rows are added later by the caller.
TfrmCodeBuilder::TfrmCodeBuilder(TApplication& application, HWND owner, TCodeBuilderFormEvents events)
    : TDialogForm(application, {kCodeBuilderFormClass, kCodeBuilderCaption, owner}), events_(std::move(events)),
      rowTop_(kFirstRowTop)
{
    // A sizeable tool window: only its height follows the user.
    ApplyWindowStyles(Handle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                      WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT);
    // If the bold variant can't be made, the title falls back to the form's normal font.
    const HFONT bold = KeepFont(CreateFontVariant(Font(), {.Bold = true}));
    lblFuncName_ = TLabel(Handle(), lblFuncName, "", {}, bold ? bold : Font()).Handle();
    btnCapture_ = TButton(Handle(), btnCapture, "Capture...", {}, Font()).Handle();
    ::ShowWindow(btnCapture_, SW_HIDE);
    sb_ = std::make_unique<TScrollBox>(Handle(), sb, RECT{}, kWheelLines);
    // The row controls are children of the scroll box, so their commands arrive here and not in
    // OnCommand.
    sb_->OnCommand = [this](int id, int code, HWND) { RowCommand(id, code); };
    btnHelp_ = TButton(Handle(), btnHelp, "Command Reference (F1)", {}, Font()).Handle();
    btnInsert_ = TButton(Handle(), btnInsert, "Insert", {}, Font(), true).Handle();
    btnCancel_ = TButton(Handle(), btnCancel, "Cancel", {}, Font()).Handle();
    SetDefaultButton(btnInsert);
    // Only the height is taken from the frame calculation; kCodeBuilderWidth is already an outer
    // width.
    const SIZE frame = FrameSize(Handle(), 0, kCodeBuilderClientHeight);
    ::SetWindowPos(Handle(), nullptr, 0, 0, kCodeBuilderWidth, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    // Key preview: F1 anywhere in the builder asks for help.
    hookId_ = application.AddMessageHook([this](MSG& message) { return PreviewKey(message); });
    TranslateForm(*this);
}

// The hook's lambda holds this form's address, so it must be gone before the form is.
TfrmCodeBuilder::~TfrmCodeBuilder() { Application().RemoveMessageHook(hookId_); }

void TfrmCodeBuilder::SetTitle(const std::string& title) { ::SetWindowTextA(lblFuncName_, title.c_str()); }

std::string TfrmCodeBuilder::Title() const { return WindowText(lblFuncName_); }

void TfrmCodeBuilder::SetUpdating() { ::SetWindowTextA(btnInsert_, "Update"); }

// Places nothing itself: the title keeps its full width until the next Layout, which OnModalShown
// runs.
void TfrmCodeBuilder::ShowCapture() { ::ShowWindow(btnCapture_, SW_SHOW); }

int TfrmCodeBuilder::NextRowTop()
{
    // Parameters, static texts and options all draw from this one counter, so the order of the Add
    // calls is the order on screen.
    rowTop_ += kRowStep;
    return rowTop_;
}

void TfrmCodeBuilder::AddParm(const TParameterDefinition& parameter)
{
    // Numbered from 1, so the third parameter gets ids 1003, 1103 and 1203. RowCommand turns the
    // button's id back into this number, so rows must be added to parameters_ in the same order
    // and never taken out.
    const int n = static_cast<int>(parameters_.size()) + 1;
    const int top = NextRowTop();
    const HWND box = sb_->Handle();
    TLabel(box, Label(n), parameter.Caption, ControlRect(kRowLeft, top + kTextDrop, kLabelWidth, kLabelHeight), Font());
    auto row = std::make_unique<TParameterRow>();
    row->Definition = parameter;
    const RECT input = ControlRect(kInputLeft, top, kParameterInputWidth, kInputHeight);
    // Text and File need a plain box; every other kind gets a drop-down, filled either with the
    // current window titles or with the fixed choices for its kind.
    if (parameter.Kind == TInputKind::Text || parameter.Kind == TInputKind::File) {
        row->Text = std::make_unique<TEdit>(box, Edit(n), input, Font());
        row->Text->SetText(parameter.Default);
    } else {
        row->Choice = std::make_unique<TEditComboBox>(box, Edit(n), input, Font());
        row->Choice->SetItems(parameter.Kind == TInputKind::Window ? VisibleWindowTitles()
                                                                   : InputChoices(parameter.Kind));
        row->Choice->SetText(parameter.Default);
    }
    // Only these two kinds have a row button, and RowCommand acts on the same two.
    if (parameter.Kind == TInputKind::File || parameter.Kind == TInputKind::Window) {
        const char* caption = parameter.Kind == TInputKind::File ? "Browse..." : "Refresh";
        NotifyFocus(
            TButton(box, Button(n), caption, ControlRect(kRowButtonLeft, top, kButtonWidth, kInputHeight), Font())
                .Handle());
    }
    parameters_.push_back(std::move(row));
}

void TfrmCodeBuilder::AddStatic(const std::string& text)
{
    // Uses up a row's height without entering parameters_, so it shifts neither the parameter
    // numbers nor the result of ParameterTexts.
    TLabel(sb_->Handle(), Label(0), text, ControlRect(kRowLeft, NextRowTop() + kTextDrop, kStaticWidth, kLabelHeight),
           Font());
}

void TfrmCodeBuilder::AddSep(const std::string& text)
{
    TLabel(sb_->Handle(), SepLabel0, text, ControlRect(kRowLeft, NextRowTop() + kTextDrop, kStaticWidth, kLabelHeight),
           Font());
}

void TfrmCodeBuilder::AddOpt(const TOptionDefinition& option)
{
    // Options are counted apart from parameters, so the first one is 1 however many parameter rows
    // stand above it.
    const int k = static_cast<int>(options_.size()) + 1;
    const int top = NextRowTop();
    const HWND box = sb_->Handle();
    auto row = std::make_unique<TOptionRow>();
    row->Definition = option;
    // The box starts unticked, even when the option has a default text or selection.
    row->Tick = std::make_unique<TCheckBox>(box, CheckBox(k), option.Caption,
                                            ControlRect(kRowLeft, top, kCheckBoxWidth, kInputHeight), Font(), false);
    NotifyFocus(row->Tick->Handle());
    const RECT input = ControlRect(kInputLeft, top, kOptionInputWidth, kInputHeight);
    if (option.IsText) {
        // The text box takes the id a list would have, which can't clash because an option has one
        // or the other.
        row->Text = std::make_unique<TEdit>(box, ComboBox(k), input, Font());
        row->Text->SetText(option.DefaultText);
    } else {
        // This constructor is given no font, so the form's font is sent to the list separately.
        row->List = std::make_unique<TComboBox>(box, ComboBox(k), input);
        ::SendMessageA(row->List->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        row->List->SetItems(option.Descriptions);
        row->List->SetItemIndex(option.Selected);
        row->List->SetVisible(true);
    }
    TLabel(box, OptName(k), "(" + option.Variable + ")",
           ControlRect(kOptionNameLeft, top + kTextDrop, kOptionNameWidth, kLabelHeight), Font());
    options_.push_back(std::move(row));
}

void TfrmCodeBuilder::RowsAdded() { sb_->UpdateScrollBars(); }

// Settles the height first and the position second, because PlaceCodeBuilder needs the final outer
// size to keep the window inside the work area. Blocks until the modal run ends.
int TfrmCodeBuilder::ShowAt(int left, int top, int height)
{
    const TBuilderArea area = WorkAreaAt(left, top);
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    // Zero or less keeps the height the constructor gave the window.
    if (height > 0) {
        // A stored height below what the builder can be, or taller than the work area, is brought inside.
        const int smallest = SmallestHeight();
        // On a work area 1040 high, a stored 2000 becomes 1040. Where the work area is lower than
        // the smallest height, the inner max keeps the upper bound from falling below the lower
        // one, which std::clamp does not allow.
        bounds.bottom = bounds.top + std::clamp<int>(height, smallest, std::max<int>(smallest, area.Bottom - area.Top));
    }
    const int width = bounds.right - bounds.left;
    const int outerHeight = bounds.bottom - bounds.top;
    const TBuilderPoint place = PlaceCodeBuilder(left, top, width, outerHeight, area);
    ::SetWindowPos(Handle(), nullptr, place.X, place.Y, width, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    return ShowModal();
}

int TfrmCodeBuilder::Height() const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    return bounds.bottom - bounds.top;
}

std::vector<std::string> TfrmCodeBuilder::ParameterTexts() const
{
    std::vector<std::string> texts;
    // One text per parameter in the order of the AddParm calls, empty inputs included, so the
    // positions match the definitions.
    for (const auto& row : parameters_) texts.push_back(row->Value());
    return texts;
}

std::vector<TOptionRowState> TfrmCodeBuilder::OptionStates() const
{
    std::vector<TOptionRowState> states;
    for (const auto& row : options_) {
        TOptionRowState& state = states.emplace_back();
        // Each state carries its definition along, so the reader needs no second lookup. Unticked
        // options are reported too.
        state.Definition = row->Definition;
        state.Ticked = row->Tick->State() == TCheckState::Checked;
        // Only the field that fits the option's sort is filled; the other keeps its initial value.
        if (row->List) state.Selected = row->List->ItemIndex();
        if (row->Text) state.Text = row->Text->Text();
    }
    return states;
}

LRESULT TfrmCodeBuilder::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETMINMAXINFO: HoldWidth(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_SIZE: {
        // The base class handles the new size first, then the controls are placed for it.
        const LRESULT result = TDialogForm::HandleMessage(message, wParam, lParam);
        Layout();
        return result;
    }
    default: break;
    }
    return TDialogForm::HandleMessage(message, wParam, lParam);
}

void TfrmCodeBuilder::HoldWidth(MINMAXINFO& limits) const
{
    // Equal lower and upper limits leave the user no way to drag the width. The height gets only a
    // lower limit here.
    limits.ptMinTrackSize.x = kCodeBuilderWidth;
    limits.ptMaxTrackSize.x = kCodeBuilderWidth;
    limits.ptMinTrackSize.y = SmallestHeight();
}

// The panels and room for one row.
int TfrmCodeBuilder::SmallestHeight() const
{
    // 41 + 40 + 41 = 122 client pixels, plus the window's frame and caption.
    return FrameSize(Handle(), 0, kTopPanelHeight + kSmallestBoxHeight + kBottomPanelHeight).cy;
}

// The top panel over the whole width, the bottom panel under it, the scroll box between them.
void TfrmCodeBuilder::Layout()
{
    // The form is sized while its controls are still being made.
    if (!btnCancel_) return;
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int width = client.right;
    // At the starting client height of 257 the bottom panel begins at 216, so the scroll box spans
    // 41 to 216. In a client area under 82 pixels the max holds it at 41, and the box gets no
    // height instead of a negative one.
    const int bottomTop = std::max<int>(kTopPanelHeight, client.bottom - kBottomPanelHeight);
    const int captureLeft = width - kPanelMargin - kButtonWidth;
    ::MoveWindow(btnCapture_, captureLeft, kPanelMargin, kButtonWidth, kButtonHeight, TRUE);
    // The button's own style bit is read because IsWindowVisible would also say no while the form
    // itself is still hidden, as it is during the constructor's Layout.
    const bool capture = (::GetWindowLongA(btnCapture_, GWL_STYLE) & WS_VISIBLE) != 0;
    const int labelRight = capture ? captureLeft - kPanelMargin : width - kPanelMargin;
    ::MoveWindow(lblFuncName_, kPanelMargin, kPanelMargin - 2, labelRight - kPanelMargin,
                 kTopPanelHeight - kPanelMargin, TRUE);
    sb_->SetBounds({0, kTopPanelHeight, width, bottomTop});
    const int buttonTop = bottomTop + (kBottomPanelHeight - kButtonHeight) / 2;
    ::MoveWindow(btnHelp_, kPanelMargin, buttonTop, kHelpButtonWidth, kButtonHeight, TRUE);
    ::MoveWindow(btnCancel_, width - kPanelMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight, TRUE);
    ::MoveWindow(btnInsert_, width - 2 * (kPanelMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight, TRUE);
}

void TfrmCodeBuilder::OnModalShown()
{
    // Needed again because ShowCapture may have changed the button since the last layout, and the
    // title must then end before it.
    Layout();
    ::SetFocus(parameters_.empty() ? btnInsert_ : parameters_.front()->Input());
}

void TfrmCodeBuilder::OnCommand(int id, int code)
{
    switch (id) {
    // Insert and Cancel end the modal run whatever the notification code, whereas Help and Capture
    // act only on a real click.
    case btnInsert: SetModalResult(IDOK); return;
    case btnCancel: SetModalResult(IDCANCEL); return;
    case btnHelp:
        if (code == BN_CLICKED) Help();
        return;
    case btnCapture:
        if (code == BN_CLICKED && events_.Capture) events_.Capture(Handle());
        return;
    default: return;
    }
}

bool TfrmCodeBuilder::PreviewKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_F1) return false;
    // The hook also sees messages for other windows, so F1 counts only when aimed at the form or
    // something inside it. IsChild covers descendants at any depth, the rows in the scroll box
    // included.
    if (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd)) return false;
    Help();
    return true;
}

void TfrmCodeBuilder::Help()
{
    // The keyword is worked out from the title line on display, so help depends on SetTitle having
    // been called.
    if (events_.Help) events_.Help(SectionOfTitle(Title()));
}

// The Browse and Refresh buttons find their row by the number their id carries.
void TfrmCodeBuilder::RowCommand(int id, int code)
{
    // Id 1203 gives 3, which is parameters_[2]. Other row controls fall outside the range: an
    // input's id 1103 gives -97, and a check box's 1401 gives 201, above the largest parameter
    // count the header's assertion allows.
    const int n = id - Button(0);
    if (code != BN_CLICKED || n < 1 || n > static_cast<int>(parameters_.size())) return;
    TParameterRow& row = *parameters_[static_cast<size_t>(n - 1)];
    if (row.Definition.Kind == TInputKind::File) Browse(row);
    // Replaces the list with the titles of the windows visible now.
    if (row.Definition.Kind == TInputKind::Window) row.Choice->SetItems(VisibleWindowTitles());
}

void TfrmCodeBuilder::Browse(TParameterRow& row)
{
    // The dialog starts from the text already in the box, and the box changes only when the dialog
    // reports success, so cancelling keeps what was typed.
    std::string fileName = row.Text->Text();
    if (ShowFileDialog(Handle(), "", kAllFilesFilter, false, true, false, true, fileName)) row.Text->SetText(fileName);
}
