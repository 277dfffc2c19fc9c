// TfrmOptions: the check boxes, the external editor group, the stop key field and the pause key pair, filled from the settings, the keys watched in the pause field, and OK writing it all back.
#include "manager/options/options_form.h"

#include <array>
#include <string>
#include <utility>

#include "interpreter/translation.h"
#include "manager/dialogs/file_dialog.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/group_box.h"
#include "ui/hot_key_field.h"
#include "ui/label.h"
#include "ui/message_dialog.h"

namespace {

using namespace OptionsFormIds;

// Shows the settings in a modal dialog and writes them back on OK. ShowOptionsDialog builds the
// form, FormShow fills the controls, and OK collects them through Shown() for WriteOptions, which
// gets the form itself as its TOptionsOkNotices. The pause key has two controls in one place, a
// read-only edit for the Pause key and a hot-key field for the others; which of them is visible is
// part of the value, an empty setting standing for the edit. A message hook swaps them as keys are
// pressed.
constexpr int kBoxLeft = 8;
constexpr int kBoxTop = 6;
constexpr int kBoxStep = 12;
constexpr int kBoxWidth = 236;
constexpr int kBoxHeight = 10;
constexpr int kKeyFieldLeft = 112;

// The top of the nth check box of the column.
constexpr int BoxTop(int nth) { return kBoxTop + nth * kBoxStep; }

// The column holds boxes 0 to 10, so place 11 is the first free one: 6 + 11 * 12 + 4 puts the
// group at 142, the stop key at 194, the pause key at 212 and the buttons at 236. One more box in
// the column needs the 11 raised.
constexpr int kEditorGroupTop = BoxTop(11) + 4;
constexpr int kStopKeyTop = kEditorGroupTop + 52;
constexpr int kPauseKeyTop = kStopKeyTop + 18;
constexpr int kButtonTop = kPauseKeyTop + 24;

TCheckState StateOf(bool checked) { return checked ? TCheckState::Checked : TCheckState::Unchecked; }

// The controls are members built on the base class's window, which is why their initialisers can
// use Handle() and Font(). The settings, the place and the callbacks are held by reference and
// must outlive the form.
class TfrmOptions final : public TDialogForm, private TOptionsOkNotices {
public:
    TfrmOptions(TApplication& application, HWND owner, TSettingsStore& settings, const TOptionsPlace& place,
                const TOptionsMainWindow& follow)
        : TDialogForm(application, {kOptionsFormClass, kOptionsFormCaption, owner}), settings_(settings),
          place_(place), follow_(follow),
          chkStartMin_(Box(chkStartMin, "Start Minimized.", 0)),
          chkMultInst_(Box(chkMultInst, "Allow Multiple Instances.", 1)),
          chkCloseButton_(Box(chkCloseButton, "Close Button Minimizes.", 2)),
          chkLargeButtons_(Box(chkLargeButtons, "Large Toolbar Buttons", 3)),
          chkAllowClose_(Box(chkAllowClose, "Allow Tavrix to exit if a macro is running.", 4)),
          chkEscCancels_(Box(chkEscCancels, "Escape key cancels Macro Properties dialog.", 5)),
          chkWarnSpaces_(Box(chkWarnSpaces, "Warn about trailing spaces when saving macros.", 6)),
          chkStopScheduler_(Box(chkStopScheduler, "Keep Scheduling on Exit (Starts Scheduler Service).", 7)),
          chkByPassProps_(Box(chkByPassProps, "Go Straight to Editor on New Macro.", 8)),
          chkRunBalloon_(Box(chkRunBalloon, "Show Running Indicator when Hidden.", 9)),
          chkScreenSaver_(Box(chkScreenSaver, "Attempt to Deactivate Screen Saver on Run.", 10)),
          grpEditor_(Handle(), -1, "External Editor : ", DialogRect(6, kEditorGroupTop, 240, 46), Font()),
          txtExtEditor_(Handle(), txtExtEditor, DialogRect(12, kEditorGroupTop + 12, 206, 13), Font()),
          btnBrowse_(Handle(), btnBrowse, "...", DialogRect(222, kEditorGroupTop + 12, 18, 13), Font()),
          chkExtEditor_(Handle(), chkExtEditor, "Assign External Editor to 'Edit Script' on main form.",
                        DialogRect(12, kEditorGroupTop + 30, 228, kBoxHeight), Font(), false),
          lblStopKey_(Handle(), -1, "Stop Running Scripts With: ", DialogRect(kBoxLeft, kStopKeyTop + 2, 100, 9), Font()),
          HotKey1_(Handle(), HotKey1, DialogRect(kKeyFieldLeft, kStopKeyTop, 100, 13)),
          lblPauseKey_(Handle(), -1, "Pause Running Scripts With:", DialogRect(kBoxLeft, kPauseKeyTop + 2, 100, 9), Font()),
          HotKey2_(Handle(), HotKey2, DialogRect(kKeyFieldLeft, kPauseKeyTop, 100, 13)),
          txtPauseCheat_(Handle(), txtPauseCheat, DialogRect(kKeyFieldLeft, kPauseKeyTop, 100, 13), Font(), ES_READONLY),
          btnOK_(Handle(), btnOK, "&OK", DialogRect(70, kButtonTop, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(130, kButtonTop, 50, 14), Font())
    {
        ::SendMessageA(txtExtEditor_.Handle(), EM_LIMITTEXT, kMaxExternalEditorLength, 0);
        // This text is for display: while the edit is visible, Shown() gives an empty pause key
        // instead of reading it.
        txtPauseCheat_.SetText(kPauseKeyText);
        for (THotKeyField* field : {&HotKey1_, &HotKey2_}) {
            ::SendMessageA(field->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
            // HotKey2_ lies on the same rectangle as the pause edit, so FormShow has to run before
            // the dialog appears, to leave just one of the two visible.
            field->SetVisible(true);
        }
        HotKey1_.OnChange = [this] { HotKey1Change(); };
        // Key preview: the keys of the pause field are seen before the control that has the focus.
        keyHook_ = application.AddMessageHook([this](MSG& message) {
            // The message is passed by reference because FormKeyDown may change the window it is
            // addressed to.
            FormKeyDown(message);
            return false;
        });
        SetDefaultButton(btnOK);
        // The buttons end at 236 + 14 = 250 dialog units, so a height of 256 leaves 6 below them.
        SetClientSize(DialogX(252), DialogY(kButtonTop + 20));
        TranslateForm(*this);
    }

    // The hook's lambda holds this form's address, so it is removed before the controls are
    // destroyed; a later key would otherwise reach a form that is gone.
    ~TfrmOptions() override { Application().RemoveMessageHook(keyHook_); }
    TfrmOptions(const TfrmOptions&) = delete;
    TfrmOptions& operator=(const TfrmOptions&) = delete;

    // Every control read from its setting.
    void FormShow()
    {
        const TOptionsBoxes boxes = ReadOptionsBoxes(settings_, place_);
        for (const auto& [box, checked] : CheckBoxes(boxes)) box->SetState(StateOf(checked));
        ::EnableWindow(chkStopScheduler_.Handle(), boxes.Scheduler.Enabled ? TRUE : FALSE);
        // No control shows this flag; it is kept so that Shown() can hand it back to WriteOptions
        // unchanged.
        schedulerHeldElsewhere_ = boxes.Scheduler.HeldElsewhere;
        txtExtEditor_.SetText(boxes.ExternalEditor);
        HotKey1_.SetShortcut(boxes.StopKey);
        // With an empty setting the hot-key field is left alone, since the next line hides it
        // behind the edit.
        if (!boxes.PauseKey.empty()) HotKey2_.SetShortcut(boxes.PauseKey);
        ShowPauseEdit(boxes.PauseKey.empty());
    }

protected:
    void OnModalShown() override { ::SetFocus(btnOK_.Handle()); }

    void OnCommand(int id, int code) override
    {
        switch (id) {
        case btnOK: btnOKClick(); return;
        case btnCancel: SetModalResult(IDCANCEL); return;
        case btnBrowse:
            if (code == BN_CLICKED) btnBrowseClick();
            return;
        default: return;
        }
    }

private:
    TCheckBox Box(int id, const char* caption, int nth)
    {
        // The box is built directly in the member it initialises, with no copy or move of a
        // control that owns a window.
        return TCheckBox(Handle(), id, caption, DialogRect(kBoxLeft, BoxTop(nth), kBoxWidth, kBoxHeight), Font(), false);
    }

    // The check boxes with what each shows, in the dialog's order.
    std::array<std::pair<TCheckBox*, bool>, 12> CheckBoxes(const TOptionsBoxes& boxes)
    {
        // The array's size must follow this list: with fewer than 12 entries the rest would be
        // null pointers, which FormShow would dereference.
        return {{{&chkStartMin_, boxes.StartMin},
                 {&chkMultInst_, boxes.MultInst},
                 {&chkCloseButton_, boxes.CloseButton},
                 {&chkLargeButtons_, boxes.LargeButtons},
                 {&chkAllowClose_, boxes.AllowClose},
                 {&chkEscCancels_, boxes.EscCancels},
                 {&chkWarnSpaces_, boxes.WarnSpaces},
                 {&chkStopScheduler_, boxes.Scheduler.Checked},
                 {&chkByPassProps_, boxes.ByPassProps},
                 {&chkRunBalloon_, boxes.RunBalloon},
                 {&chkScreenSaver_, boxes.ScreenSaver},
                 {&chkExtEditor_, boxes.ExtEditor}}};
    }

    static bool Checked(const TCheckBox& box) { return box.State() == TCheckState::Checked; }

    TOptionsBoxes Shown() const
    {
        TOptionsBoxes boxes;
        boxes.StartMin = Checked(chkStartMin_);
        boxes.MultInst = Checked(chkMultInst_);
        boxes.CloseButton = Checked(chkCloseButton_);
        boxes.LargeButtons = Checked(chkLargeButtons_);
        boxes.AllowClose = Checked(chkAllowClose_);
        boxes.EscCancels = Checked(chkEscCancels_);
        boxes.WarnSpaces = Checked(chkWarnSpaces_);
        boxes.ByPassProps = Checked(chkByPassProps_);
        boxes.RunBalloon = Checked(chkRunBalloon_);
        boxes.ScreenSaver = Checked(chkScreenSaver_);
        boxes.ExtEditor = Checked(chkExtEditor_);
        boxes.ExternalEditor = txtExtEditor_.Text();
        boxes.StopKey = HotKey1_.Shortcut();
        // The mirror of FormShow: a visible edit is stored as an empty text, and the next showing
        // turns that back into the edit.
        boxes.PauseKey = PauseEditShown() ? std::string() : HotKey2_.Shortcut();
        boxes.Scheduler = {.Checked = Checked(chkStopScheduler_),
                           .Enabled = ::IsWindowEnabled(chkStopScheduler_.Handle()) != FALSE,
                           .HeldElsewhere = schedulerHeldElsewhere_};
        return boxes;
    }

    // OK: everything is written; the dialog closes unless the pause key is the stop key.
    void btnOKClick()
    {
        // The form passes itself for the notices, so WriteOptions can reach the main window's
        // callbacks and the message box while it runs.
        if (WriteOptions(settings_, Shown(), place_, *this).MayClose) {
            SetModalResult(IDOK);
            return;
        }
        ShowMessage(Tr(kPauseIsStopKeyText));
    }

    void btnBrowseClick()
    {
        // The present path goes in as the dialog's starting value, and the field changes only when
        // the dialog reports a choice.
        std::string fileName = txtExtEditor_.Text();
        if (ShowFileDialog(Handle(), kExternalEditorDialog, false, fileName)) txtExtEditor_.SetText(fileName);
    }

    void HotKey1Change()
    {
        // The stop key field does not stay empty: clearing it puts in the shortcut that
        // StopKeyAfterChange gives for an empty text.
        if (HotKey1_.Shortcut().empty()) HotKey1_.SetShortcut(StopKeyAfterChange({}));
    }

    // IsWindowVisible also takes the parent windows into account, so the answer is meaningful only
    // while the dialog itself is on the screen, as it is when OK is pressed.
    bool PauseEditShown() const { return ::IsWindowVisible(txtPauseCheat_.Handle()) != FALSE; }

    // The one place that switches the pair after construction; showing or hiding either control
    // alone would break the rule that exactly one is visible.
    void ShowPauseEdit(bool shown)
    {
        ::ShowWindow(txtPauseCheat_.Handle(), shown ? SW_SHOW : SW_HIDE);
        HotKey2_.SetVisible(!shown);
    }

    // A key down while the pause field has the focus: the Pause key puts the "Pause" edit in place,
    // any other the hot-key control, which then takes the key. The dialog's own keys (Tab, Enter,
    // Escape) leave the field as it is.
    void FormKeyDown(MSG& message)
    {
        // Keys pressed with Alt, and F10, arrive as WM_SYSKEYDOWN, so both messages are needed for
        // such shortcuts to be noticed.
        if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return;
        const HWND focus = ::GetFocus();
        // Either control of the pair counts as the pause field; keys typed elsewhere in the dialog
        // pass untouched.
        if (focus != txtPauseCheat_.Handle() && focus != HotKey2_.Handle()) return;
        const auto key = static_cast<uint8_t>(message.wParam);
        if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return;
        if (PauseFieldAfterKey(key) == TPauseFieldShows::PauseEdit) {
            ShowPauseEdit(true);
            ::SetFocus(txtPauseCheat_.Handle());
            // Equal start and end put the caret behind the text with nothing selected: for a text
            // of five characters, both are 5.
            const auto end = static_cast<WPARAM>(::GetWindowTextLengthA(txtPauseCheat_.Handle()));
            ::SendMessageA(txtPauseCheat_.Handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
            return;
        }
        // The hot-key control already has the focus and the message, so there is nothing to swap
        // or redirect.
        if (focus == HotKey2_.Handle()) return;
        ShowPauseEdit(false);
        ::SetFocus(HotKey2_.Handle());
        // The key was addressed to the edit, now hidden. Moving the focus affects later keys only,
        // so without this line the key that caused the swap would be lost to the hot-key control
        // and have to be pressed again.
        message.hwnd = HotKey2_.Handle();
    }

    // ---- TOptionsOkNotices
    void CloseButtonMinimizes(bool on) override
    {
        // The callback may be unset, and calling an empty one would throw.
        if (follow_.CloseButtonMinimizes) follow_.CloseButtonMinimizes(on);
    }
    void LargeButtons(bool large) override
    {
        if (follow_.LargeButtons) follow_.LargeButtons(large);
    }
    void ShowMessage(const std::string& text) override
    {
        ShowMessageDialog(Application(), text, TMessageKind::Information, TMessageButtons::Ok, Handle());
    }

    TSettingsStore& settings_;
    const TOptionsPlace& place_;
    const TOptionsMainWindow& follow_;
    // What AddMessageHook returned; the destructor needs it to remove the same hook.
    int keyHook_ = 0;
    bool schedulerHeldElsewhere_ = false;
    // Members are initialised in the order of declaration, so this is also the order in which the
    // controls' windows are created, which Windows dialogs use for the Tab key. Moving a member
    // moves its control in that order.
    TCheckBox chkStartMin_;
    TCheckBox chkMultInst_;
    TCheckBox chkCloseButton_;
    TCheckBox chkLargeButtons_;
    TCheckBox chkAllowClose_;
    TCheckBox chkEscCancels_;
    TCheckBox chkWarnSpaces_;
    TCheckBox chkStopScheduler_;
    TCheckBox chkByPassProps_;
    TCheckBox chkRunBalloon_;
    TCheckBox chkScreenSaver_;
    TGroupBox grpEditor_;
    TEdit txtExtEditor_;
    TButton btnBrowse_;
    TCheckBox chkExtEditor_;
    TLabel lblStopKey_;
    THotKeyField HotKey1_;
    TLabel lblPauseKey_;
    THotKeyField HotKey2_;
    TEdit txtPauseCheat_;
    TButton btnOK_;
    TButton btnCancel_;
};

} // namespace

bool ShowOptionsDialog(TApplication& application, HWND mainWindow, TSettingsStore& settings,
                       const TOptionsPlace& place, const TOptionsMainWindow& follow)
{
    TfrmOptions dialog(application, mainWindow, settings, place, follow);
    // The controls are filled before the modal loop starts, because OK writes whatever they hold.
    dialog.FormShow();
    // Closing by Cancel gives false. The form is a local, so its hook is gone by the time the
    // caller continues.
    return ShowPlacedModal(dialog, mainWindow, mainWindow) == IDOK;
}
