// TfrmAdvanced: the repeat-until time, the recovery choice and the scheduler service's permission of one macro, filled from the properties dialog's values and written back by OK.
#include "manager/properties/advanced_form.h"

#include <array>
#include <cstdlib>

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/form_translation.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/digit_edit.h"
#include "ui/up_down.h"

namespace {

using namespace AdvancedFormIds;

// A modal dialog that edits one macro's repeat-until time, recovery choice and service permission.
// EditAdvancedSchedule builds it, Fill loads the values into the controls, and the modal loop runs
// until OK or Cancel sets the result. Clicks change only the controls and call the caller's
// function; the values themselves are replaced after OK, with what Chosen reads back. Fill and
// Chosen must stay mirror images, since both translate between the stored texts and the option
// buttons.
constexpr char kContinuous[] = "nn";
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;

// The recovery texts in the order of their option buttons.
constexpr std::array<const char*, 3> kRecoveryTexts = {"0", "1", "2"};
// Paired with kRecoveryTexts by index: "1" at index 1 belongs to optRunIm. Both arrays need the
// same order and length, as Fill and Chosen each loop over one and index the other.
constexpr std::array<int, 3> kRecoveryOptions = {optNoRecovery, optRunIm, optRunOnStartup};

// A time edit: digits and control characters only, in the dialog's font, shown.
void ShowTimeEdit(TDigitEdit& edit, HFONT font)
{
    ::SendMessageA(edit.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    edit.SetVisible(true);
}

// An up-down beside its edit, with its own range; its position follows a filled value, not what is typed.
void ShowTimeUpDown(TUpDown& upDown, int maximum)
{
    upDown.SetRange(0, maximum);
    upDown.FollowBuddy();
}

// The control begins a group of the dialog's keyboard navigation (the arrow keys stay inside it).
void StartGroup(HWND control)
{
    ::SetWindowLongPtrA(control, GWL_STYLE, ::GetWindowLongPtrA(control, GWL_STYLE) | WS_GROUP);
}

class TfrmAdvanced final : public TDialogForm {
public:
    TfrmAdvanced(TApplication& application, HWND owner, const std::function<void()>& onOptionClicked)
        : TDialogForm(application, {kAdvancedFormClass, kAdvancedFormCaption, owner}),
          onOptionClicked_(onOptionClicked),
          grpRepeating_(Handle(), -1, "When Repeating ...", DialogRect(6, 4, 196, 48), Font()),
          optContinuous_(Handle(), optContinuous, "Repeat Continuously", DialogRect(14, 16, 170, 10), Font()),
          optStopTime_(Handle(), optStopTime, "Stop and reset at/after :", DialogRect(14, 32, 96, 10), Font()),
          txtHour_(Handle(), txtHour, DialogRect(112, 30, 30, 13)),
          udHour_(Handle(), udHour, txtHour_.Handle()),
          lblColon_(Handle(), -1, ":", DialogRect(145, 32, 4, 9), Font()),
          txtMin_(Handle(), txtMin, DialogRect(151, 30, 30, 13)),
          udMin_(Handle(), udMin, txtMin_.Handle()),
          grpRecovery_(Handle(), -1, "Recovery", DialogRect(6, 56, 196, 64), Font()),
          lblRestarts_(Handle(), -1, "When System Restarts ...", DialogRect(14, 68, 170, 9), Font()),
          optNoRecovery_(Handle(), optNoRecovery, "Run Macro at Scheduled Start Time", DialogRect(14, 80, 180, 10), Font()),
          optRunIm_(Handle(), optRunIm, "Run Immediately if Schedule was Missed", DialogRect(14, 93, 180, 10), Font()),
          optRunOnStartup_(Handle(), optRunOnStartup, "Run Immediately Anyway", DialogRect(14, 106, 180, 10), Font()),
          grpService_(Handle(), -1, "Scheduler Service: ", DialogRect(6, 124, 196, 28), Font()),
          chkAllowService_(Handle(), chkAllowService, "Allow Scheduler Service to Run this Macro",
                           DialogRect(14, 137, 180, 10), Font(), false),
          btnOK_(Handle(), btnOK, "&OK", DialogRect(50, 158, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(108, 158, 50, 14), Font())
    {
        ShowTimeEdit(txtHour_, Font());
        ShowTimeEdit(txtMin_, Font());
        ShowTimeUpDown(udHour_, kMaxHour);
        ShowTimeUpDown(udMin_, kMaxMinute);
        // A group reaches up to the next control that starts one. So txtHour_ ends the pair of
        // repeat options, and chkAllowService_ ends the three recovery options; without these
        // marks the arrow keys would run on past them.
        for (HWND first : {optContinuous_.Handle(), txtHour_.Handle(), optNoRecovery_.Handle(),
                           chkAllowService_.Handle(), btnOK_.Handle()})
            StartGroup(first);
        SetDefaultButton(btnOK);
        // The size follows from the rectangles above: 6 + 196 + a margin of 6 gives 208 across,
        // and the buttons' 158 + 14 + 6 gives 178 down. A control added or moved needs these
        // numbers changed too.
        SetClientSize(DialogX(208), DialogY(178));
        TranslateForm(*this);
    }

    void Fill(const TAdvancedSchedule& values)
    {
        // The hour alone decides; the minute is not looked at. Chosen writes the mark into both.
        const bool continuous = values.RepeatUntilHour == kContinuous;
        ChooseRepeat(continuous ? optContinuous : optStopTime);
        if (continuous) {
            txtHour_.SetValue("");
            txtMin_.SetValue("");
        } else {
            // The up-downs write their position into the edits: the texts go in after them, as stored.
            udHour_.SetPosition(std::atoi(values.RepeatUntilHour.c_str()));
            udMin_.SetPosition(std::atoi(values.RepeatUntilMinute.c_str()));
            // With a stored hour of "07" the position is 7, and setting the text afterwards keeps
            // the leading zero in the edit.
            txtHour_.SetValue(values.RepeatUntilHour);
            txtMin_.SetValue(values.RepeatUntilMinute);
        }
        // A recovery text other than "0", "1" or "2" matches no pass, and no recovery option is
        // chosen here.
        for (size_t i = 0; i < kRecoveryTexts.size(); ++i)
            if (values.Recovery == kRecoveryTexts[i]) ChooseRecovery(kRecoveryOptions[i]);
        chkAllowService_.SetState(values.AllowService ? TCheckState::Checked : TCheckState::Unchecked);
    }

    // The choices as OK hands them back.
    TAdvancedSchedule Chosen(const TAdvancedSchedule& before) const
    {
        // Starting from the old values keeps the stored Recovery when no recovery option is
        // checked.
        TAdvancedSchedule chosen = before;
        if (optContinuous_.Checked()) {
            chosen.RepeatUntilHour = kContinuous;
            chosen.RepeatUntilMinute = kContinuous;
        } else {
            chosen.RepeatUntilHour = txtHour_.Text();
            chosen.RepeatUntilMinute = txtMin_.Text();
        }
        for (size_t i = 0; i < kRecoveryOptions.size(); ++i)
            if (Option(kRecoveryOptions[i]).Checked()) chosen.Recovery = kRecoveryTexts[i];
        chosen.AllowService = chkAllowService_.State() == TCheckState::Checked;
        return chosen;
    }

protected:
    void OnCommand(int id, int code) override
    {
        switch (id) {
        // Ends the modal loop only; the controls are read later, in EditAdvancedSchedule.
        case btnOK: SetModalResult(IDOK); return;
        case btnCancel: SetModalResult(IDCANCEL); return;
        case optContinuous:
        case optStopTime:
            // Other notifications of the button must neither change the choice nor reach the
            // caller's function.
            if (code != BN_CLICKED) return;
            ChooseRepeat(id);
            OptionClicked();
            return;
        case optNoRecovery:
        case optRunIm:
        case optRunOnStartup:
            if (code != BN_CLICKED) return;
            ChooseRecovery(id);
            OptionClicked();
            return;
        case chkAllowService:
            if (code == BN_CLICKED) OptionClicked();
            return;
        default: return;
        }
    }

private:
    void OptionClicked()
    {
        // An empty function is allowed and skipped.
        if (onOptionClicked_) onOptionClicked_();
    }

    const TOptionButton& Option(int id) const
    {
        switch (id) {
        case optContinuous: return optContinuous_;
        case optStopTime: return optStopTime_;
        case optRunIm: return optRunIm_;
        case optRunOnStartup: return optRunOnStartup_;
        // Serves optNoRecovery and also any id not listed, so a new option needs its own case.
        default: return optNoRecovery_;
        }
    }

    void ChooseRepeat(int id)
    {
        // Both buttons are set on each call, so choosing one clears the other. Fill comes here
        // directly, without OptionClicked.
        optContinuous_.SetChecked(id == optContinuous);
        optStopTime_.SetChecked(id == optStopTime);
    }

    void ChooseRecovery(int id)
    {
        optNoRecovery_.SetChecked(id == optNoRecovery);
        optRunIm_.SetChecked(id == optRunIm);
        optRunOnStartup_.SetChecked(id == optRunOnStartup);
    }

    // A reference, not a copy: the caller's function must outlive the dialog, which holds as the
    // dialog lives only within EditAdvancedSchedule.
    const std::function<void()>& onOptionClicked_;
    // The members are built in the order declared here, whatever the constructor's list says. Each
    // up-down takes the handle of its edit, so txtHour_ must stay before udHour_ and txtMin_
    // before udMin_. The order also shapes the keyboard groups, which run through the controls as
    // they were created.
    TGroupBox grpRepeating_;
    TOptionButton optContinuous_;
    TOptionButton optStopTime_;
    TDigitEdit txtHour_;
    TUpDown udHour_;
    TLabel lblColon_;
    TDigitEdit txtMin_;
    TUpDown udMin_;
    TGroupBox grpRecovery_;
    TLabel lblRestarts_;
    TOptionButton optNoRecovery_;
    TOptionButton optRunIm_;
    TOptionButton optRunOnStartup_;
    TGroupBox grpService_;
    TCheckBox chkAllowService_;
    TButton btnOK_;
    TButton btnCancel_;
};

} // namespace

bool EditAdvancedSchedule(TApplication& application, HWND owner, TAdvancedSchedule& values,
                          const std::function<void()>& onOptionClicked)
{
    TfrmAdvanced dialog(application, owner, onOptionClicked);
    dialog.Fill(values);
    // Centred on the properties dialog, or on the monitor that shows it.
    if (ShowPlacedModal(dialog, owner, owner) != IDOK) return false;
    // The dialog object still exists here, so its controls can be read. On every other result
    // `values` stays as it was and the function returns false.
    values = dialog.Chosen(values);
    return true;
}
