// TfrmRecordMacro: the options dialog's controls in dialog units, what showing it resets, the paired boxes, the application to run first with its browse button, and the checks of Start.
#include "manager/recorder/record_macro_form.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "interpreter/translation.h"
#include "manager/dialogs/file_dialog.h"
#include "manager/dialogs/place_dialog.h"
#include "manager/settings/settings_access.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/message_dialog.h"
#include "ui/status_bar.h"
#include "ui/track_bar.h"

namespace {

using namespace RecordMacroFormIds;

// Holds the index of the stop letter, not the letter itself: btnOKClick writes it once the checks
// have passed, and each showing reads it back through StopLetterIndex.
constexpr char kRecordStopSetting[] = "RecordStop";
constexpr char kPressText[] = "Press CTRL-ALT-";
constexpr char kToStopText[] = "to stop recording.";
constexpr TFileDialogSetting kAppDialog{false, "exe", "Applications|*.exe|All Files|*.*", "", false};

// The speed track spans 200 steps, so a tick each 25 makes eight equal parts with one tick on 0;
// the mouse track's 20 steps fall into four parts of 5.
constexpr int kSpeedTicks = 25;
constexpr int kMouseTicks = 5;

// The layout in dialog units: the left margin and the width of the rows.
constexpr int kLeft = 8;
constexpr int kRowWidth = 216;
constexpr int kClientWidth = kLeft + kRowWidth + kLeft;
// The tops of the rows.
constexpr int kStopTop = 28;
constexpr int kSpeedTop = 48;
constexpr int kMouseTop = 94;
constexpr int kBoxesTop = 140;
constexpr int kBoxStep = 13;
// The factor 4 is the number of check box rows: 140 + 4 * 13 = 192, just under the last box at
// 179. Another box needs a larger factor here, or it would lie over the application's edit.
constexpr int kAppTop = kBoxesTop + 4 * kBoxStep;
constexpr int kButtonsTop = kAppTop + 20;
// Covers the rows alone, 212 + 22 = 234 units; the constructor adds the status bar's height, which
// is in pixels.
constexpr int kClientHeight = kButtonsTop + 22;
// Below a track bar, its end labels.
constexpr int kTrackHeight = 18;
constexpr int kEndLabelGap = 2;
constexpr int kLabelHeight = 10;

// The order of the list matters: an item's position is taken as the letter's index, both for
// StopLetterAt and for the stored setting, so the list may not be sorted or filtered on its own.
std::vector<std::string> StopLetters()
{
    std::vector<std::string> letters;
    for (int i = 0; i < kStopLetterCount; ++i) letters.emplace_back(1, StopLetterAt(i));
    return letters;
}

// Any state other than Checked counts as not ticked.
bool IsChecked(const TCheckBox& box) { return box.State() == TCheckState::Checked; }

void SetChecked(TCheckBox& box, bool checked) { box.SetState(checked ? TCheckState::Checked : TCheckState::Unchecked); }

// A control of the window layer's kind, shown in the dialog's font.
void ShowInFont(TControlWindow& control, HFONT font)
{
    ::SendMessageA(control.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    control.SetVisible(true);
}

// The range goes in before the position, because a Windows track bar keeps its position within the
// range it has at that moment; -10 would not fit the control's initial range.
void ReadyTrack(TTrackBar& track, int minimum, int maximum, int ticks, int position)
{
    track.SetRange(minimum, maximum);
    track.SetTickFrequency(ticks);
    track.SetPosition(position);
    track.SetVisible(true);
}

// The grip is for windows the user can size; this one cannot be.
void DropSizeGrip(const TStatusBar& bar)
{
    // Only the grip's bit is taken out of the style read back, so the bar's other style bits stay
    // as they were.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(bar.Handle(), GWL_STYLE));
    ::SetWindowLongPtrA(bar.Handle(), GWL_STYLE, static_cast<LONG_PTR>(style & ~static_cast<DWORD>(SBARS_SIZEGRIP)));
}

} // namespace

// The dialog's window and the logic behind it. Controls are members built on the base's window
// handle, and their rectangles are computed while they are being initialised, so the order of the
// members matters. Execute clears the result and runs the modal loop, OnModalShown resets the
// fields that start afresh, OnCommand sends clicks to their handlers, and btnOKClick alone stores
// the choices that Execute returns.
class TfrmRecordMacro::TDialog final : public TDialogForm {
public:
    TDialog(TApplication& application, TSettingsStore& settings, const TMacroTable& table, HWND mainWindow)
        : TDialogForm(application, {kRecordMacroFormClass, kRecordCaption, mainWindow}), settings_(settings),
          table_(table), mainWindow_(mainWindow), bold_(KeepFont(CreateFontVariant(Font(), {.Bold = true}))),
          lblMacroName_(Handle(), -1, "Macro name :", DialogRect(kLeft, 10, 50, kLabelHeight), Font()),
          txtMacroName_(Handle(), txtMacroName, DialogRect(60, 8, kLeft + kRowWidth - 60, 12), Font()),
          lblPress_(Handle(), -1, kPressText, StopRow(TStopPart::Press), bold_),
          cboHotKey_(Handle(), cboHotKey, StopRow(TStopPart::Letter)),
          lblToStop_(Handle(), -1, kToStopText, StopRow(TStopPart::ToStop), bold_),
          lblSpeed_(Handle(), -1, "Playback Speed:", DialogRect(kLeft, kSpeedTop, 100, kLabelHeight), Font()),
          tbSpeed_(Handle(), tbSpeed, TrackRect(kSpeedTop)),
          lblFast_(Handle(), -1, "Fast", EndLabel(kSpeedTop, TEnd::Left, "Fast"), Font()),
          lblRealTime_(Handle(), -1, "Real Time", EndLabel(kSpeedTop, TEnd::Middle, "Real Time"), Font(),
                       {TLabelAlignment::Centre}),
          lblSlow_(Handle(), -1, "Slow", EndLabel(kSpeedTop, TEnd::Right, "Slow"), Font()),
          lblMouse_(Handle(), -1, "Mouse Sensitivity:", DialogRect(kLeft, kMouseTop, 100, kLabelHeight), Font()),
          tbMouseSens_(Handle(), tbMouseSens, TrackRect(kMouseTop)),
          lblMin_(Handle(), -1, "Min", EndLabel(kMouseTop, TEnd::Left, "Min"), Font()),
          lblMax_(Handle(), -1, "Max", EndLabel(kMouseTop, TEnd::Right, "Max"), Font()),
          chkRecWin_(Handle(), chkRecWin, "Record Window Names and Positions.", BoxRect(0), Font(), false),
          chkLowLevel_(Handle(), chkLowLevel, "Low Level Conversion (All Events)", BoxRect(1), Font(), false),
          chkMinimizeAll_(Handle(), chkMinimizeAll, "Minimize all Windows Before Recording.", BoxRect(2), Font(),
                          false),
          chkRunApp_(Handle(), chkRunApp, "Run this Application first (Script will start it):", BoxRect(3), Font(),
                     false),
          txtApp_(Handle(), txtApp, DialogRect(kLeft + 10, kAppTop, kRowWidth - 32, 12), Font()),
          sp1_(Handle(), sp1, "...", DialogRect(kLeft + kRowWidth - 18, kAppTop, 18, 12), Font()),
          btnOK_(Handle(), btnOK, "&Start", DialogRect(kClientWidth / 2 - 54, kButtonsTop, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(kClientWidth / 2 + 4, kButtonsTop, 50, 14), Font()),
          StatusBar1_(Handle())
    {
        // The list is created from its rectangle alone, without a font, so it gets the dialog's
        // font and is made visible here.
        ShowInFont(cboHotKey_, Font());
        cboHotKey_.SetItems(StopLetters());
        ReadyTrack(tbSpeed_, kSpeedMin, kSpeedMax, kSpeedTicks, 0);
        ReadyTrack(tbMouseSens_, kMouseTrackMin, 0, kMouseTicks, kMouseTrackDefault);
        SetChecked(chkRecWin_, true);
        // Brings the application's edit and browse button in line with their box before the first
        // showing, since no click has done it yet.
        FollowRunApp();
        SetDefaultButton(btnOK);
        DropSizeGrip(StatusBar1_);
        StatusBar1_.SetText(0, Tr("Press F1 For Help and Tips"));
        // The bar's height is already in pixels, so it is added after the rows are converted from
        // dialog units. The bar is resized only afterwards, to fit the new client area.
        SetClientSize(DialogX(kClientWidth), DialogY(kClientHeight) + StatusBar1_.Height());
        StatusBar1_.Resize();
        // Comes last, when the controls exist and have their texts.
        TranslateForm(*this);
    }

    std::optional<TRecordOptions> Execute(bool minimizeAll)
    {
        // Without this reset, a Cancel after an earlier Start would return the earlier choices.
        accepted_.reset();
        SetChecked(chkMinimizeAll_, minimizeAll);
        FormShow();
        ShowPlacedModal(*this, mainWindow_, mainWindow_);
        return accepted_;
    }

protected:
    // Every showing starts from an empty name, real-time speed and the stop letter last confirmed.
    void OnModalShown() override
    {
        txtMacroName_.SetText("");
        tbSpeed_.SetPosition(0);
        // Read from the settings at each showing, so a letter picked and then cancelled is not
        // kept; a missing or unusable value selects S.
        cboHotKey_.SetItemIndex(StopLetterIndex(settings_.ReadSetting(kRecordStopSetting)));
        txtMacroName_.Focus();
    }

    void OnCommand(int id, int code) override
    {
        // Edits and lists also report through this method with codes of their own; only clicks
        // matter here. Boxes without a case, such as chkMinimizeAll, are simply read by Chosen
        // when Start is pressed.
        if (code != BN_CLICKED) return;
        switch (id) {
        case btnOK: btnOKClick(); return;
        case btnCancel: btnCancelClick(); return;
        // The handlers look at the box's state, so they rely on the click having changed it
        // already.
        case chkRecWin: ClearWhenTicked(chkRecWin_, chkLowLevel_); return;
        case chkLowLevel: ClearWhenTicked(chkLowLevel_, chkRecWin_); return;
        case chkRunApp: FollowRunApp(); return;
        case sp1: BrowseForApp(); return;
        default: return;
        }
    }

private:
    // The point of the track bar that a label lines up with: flush with the left end, centred, or
    // flush with the right end.
    enum class TEnd { Left, Middle, Right };

    enum class TStopPart { Press, Letter, ToStop };

    // The stop row: the bold text before the letter, the letter's list, the bold text after it, each
    // as wide as it needs, a small gap between them.
    RECT StopRow(TStopPart part) const
    {
        // Each part starts where the one before ends, so the positions follow from the measured
        // width of the bold text. With 2 pixels to a unit and a first text 120 pixels wide, the
        // list runs from 16 + 120 + 6 = 142 to 142 + 56 = 198, and the last text starts at 204.
        // This runs during construction and needs bold_ to be set by then.
        const int gap = DialogX(3);
        const int letterLeft = DialogX(kLeft) + MaxTextWidth({kPressText}, bold_) + gap;
        const int letterRight = letterLeft + DialogX(28);
        switch (part) {
        case TStopPart::Press: return StopText(DialogX(kLeft), kPressText);
        case TStopPart::Letter: return {letterLeft, DialogY(kStopTop), letterRight, DialogY(kStopTop + 12)};
        case TStopPart::ToStop: break;
        }
        return StopText(letterRight + gap, kToStopText);
    }

    RECT StopText(int left, const char* text) const
    {
        // Two units below the top of the list, so that the text and the list both end at unit 40.
        const int top = DialogY(kStopTop + 2);
        return {left, top, left + MaxTextWidth({text}, bold_), top + DialogY(kLabelHeight)};
    }

    RECT TrackRect(int labelTop) const { return DialogRect(kLeft, labelTop + kLabelHeight, kRowWidth, kTrackHeight); }

    // A label under one end of a track bar (or under its middle), as wide as its text.
    RECT EndLabel(int labelTop, TEnd end, const char* text) const
    {
        // The text passed here must be the label's own caption, as the width is measured from it.
        // For the speed row the top is 48 + 10 + 18 + 2 = 78 units.
        const int width = MaxTextWidth({text}, Font());
        const int top = DialogY(labelTop + kLabelHeight + kTrackHeight + kEndLabelGap);
        int left = DialogX(kLeft);
        // The middle of the row is 8 + 108 = 116 units; half the text's width, in pixels, is taken
        // off after the conversion.
        if (end == TEnd::Middle) left = DialogX(kLeft + kRowWidth / 2) - width / 2;
        if (end == TEnd::Right) left = DialogX(kLeft + kRowWidth) - width;
        return {left, top, left + width, top + DialogY(kLabelHeight)};
    }

    // Row 0 is at 140 and row 3 at 179; boxes 10 units high in steps of 13 leave 3 units between
    // them.
    RECT BoxRect(int row) const { return DialogRect(kLeft, kBoxesTop + row * kBoxStep, kRowWidth, kLabelHeight); }

    void FormShow()
    {
        // Only this box is cleared. Record-windows is not ticked again, so after a showing that
        // ended with low-level ticked, the next one starts with both clear.
        SetChecked(chkLowLevel_, false);
        ::EnableWindow(chkLowLevel_.Handle(), TRUE);
    }

    // Record-windows and low-level conversion exclude each other: ticking one clears the other.
    static void ClearWhenTicked(const TCheckBox& ticked, TCheckBox& other)
    {
        // Clearing a box leaves the other alone, so both may be off, which gives a refined
        // recording without window records.
        if (IsChecked(ticked)) SetChecked(other, false);
    }

    // The application's edit and browse button work only while their box is ticked; clearing it
    // forgets the application.
    void FollowRunApp()
    {
        const bool on = IsChecked(chkRunApp_);
        // The text must go when the box is cleared, because Chosen takes it without looking at the
        // box, and an empty text is what means no application.
        if (!on) txtApp_.SetText("");
        ::EnableWindow(txtApp_.Handle(), on ? TRUE : FALSE);
        sp1_.SetEnabled(on);
    }

    void BrowseForApp()
    {
        // The path goes in as the edit's present text and comes back as the chosen file; when the
        // dialog reports false, the edit keeps what it had.
        std::string path = txtApp_.Text();
        if (ShowFileDialog(Handle(), kAppDialog, true, path)) txtApp_.SetText(path);
    }

    TRecordOptions Chosen() const
    {
        TRecordOptions options;
        options.MacroName = txtMacroName_.Text();
        // With nothing selected the index is below 0, and StopLetterAt then gives S.
        options.StopLetter = StopLetterAt(cboHotKey_.ItemIndex());
        options.Speed = tbSpeed_.Position();
        // The track runs from -20 to 0, so a position of -15 becomes a sensitivity of 15.
        options.MouseSensitivity = std::abs(tbMouseSens_.Position());
        // The box and the option are opposites: ticking low-level conversion turns refining off.
        options.Refine = !IsChecked(chkLowLevel_);
        options.RecordWindows = IsChecked(chkRecWin_);
        options.MinimizeAll = IsChecked(chkMinimizeAll_);
        options.AppToRun = txtApp_.Text();
        return options;
    }

    // A failed check shows its message and leaves the dialog open with the name to correct.
    void btnOKClick()
    {
        // The choices are read once, and the same copy is checked and then handed over. Nothing is
        // stored before the checks pass, so a refused stop letter never reaches the settings.
        TRecordOptions chosen = Chosen();
        if (const std::optional<std::string> problem = RecordOptionsProblem(chosen, table_)) {
            ShowMessageDialog(Application(), *problem, TMessageKind::Information, TMessageButtons::Ok, Handle());
            txtMacroName_.Focus();
            return;
        }
        WriteSettingNumber(settings_, kRecordStopSetting, cboHotKey_.ItemIndex());
        accepted_ = std::move(chosen);
        SetModalResult(IDOK);
    }

    void btnCancelClick()
    {
        // The result needs no clearing here: Execute emptied it before the showing, and only a
        // passed Start fills it.
        txtMacroName_.SetText("");
        SetModalResult(IDCANCEL);
    }

    // The settings and the table are held by reference and used at every showing, so both must
    // outlive the dialog.
    TSettingsStore& settings_;
    const TMacroTable& table_;
    HWND mainWindow_;
    // Stays declared ahead of the controls: members are initialised in order of declaration, and
    // the stop row is measured with this font.
    HFONT bold_;
    std::optional<TRecordOptions> accepted_;
    TLabel lblMacroName_;
    TEdit txtMacroName_;
    TLabel lblPress_;
    TComboBox cboHotKey_;
    TLabel lblToStop_;
    TLabel lblSpeed_;
    TTrackBar tbSpeed_;
    TLabel lblFast_;
    TLabel lblRealTime_;
    TLabel lblSlow_;
    TLabel lblMouse_;
    TTrackBar tbMouseSens_;
    TLabel lblMin_;
    TLabel lblMax_;
    TCheckBox chkRecWin_;
    TCheckBox chkLowLevel_;
    TCheckBox chkMinimizeAll_;
    TCheckBox chkRunApp_;
    TEdit txtApp_;
    TButton sp1_;
    TButton btnOK_;
    TButton btnCancel_;
    TStatusBar StatusBar1_;
};

// The dialog's window is made here, not at the first Execute, so the main window's handle must be
// valid already.
TfrmRecordMacro::TfrmRecordMacro(TApplication& application, TSettingsStore& settings, const TMacroTable& table,
                                 HWND mainWindow)
    : dialog_(std::make_unique<TDialog>(application, settings, table, mainWindow))
{
}

// Defined here because destroying the unique_ptr needs the complete TDialog, which the header only
// declares.
TfrmRecordMacro::~TfrmRecordMacro() = default;

std::optional<TRecordOptions> TfrmRecordMacro::Execute(bool minimizeAll) { return dialog_->Execute(minimizeAll); }
