// The "Change Hotkey" dialog: the label, the field after it and the button below, the dialog sized around them.
#include "manager/capture/capture_key_dialog.h"

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/hot_key_field.h"
#include "ui/label.h"

namespace {

using namespace CaptureKeyIds;

constexpr char kLabelText[] = "Hotkey:";
constexpr int kMargin = 10;
constexpr int kFieldTop = 8;
constexpr int kFieldGap = 4;
constexpr int kFieldWidth = 121;
constexpr int kFieldHeight = 19;
constexpr int kButtonGap = 6;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// The dialog's outer height reaches this far below the button (the caption bar and frame included).
constexpr int kBelowButton = 30;
// Height of the label only; its width is measured from the text in the dialog's font.
constexpr int kLabelHeight = 13;

class TCaptureKeyDialog final : public TDialogForm {
public:
    // Everything is placed from the measured label. With a text 38 wide, the label ends at 48, the
    // field starts at 52 and the dialog is 52 + 121 + 10 = 183 wide. The button's top is 8 + 19 +
    // 6 = 33, which makes the height 33 + 25 + 30 = 88.
    TCaptureKeyDialog(TApplication& application, HWND owner, const std::string& key)
        : TDialogForm(application, {kCaptureKeyDialogClass, kCaptureKeyDialogCaption, owner}),
          labelRight_(kMargin + MaxTextWidth({kLabelText}, Font())),
          label_(Handle(), -1, kLabelText, ControlRect(kMargin, kMargin, labelRight_ - kMargin, kLabelHeight), Font()),
          field_(Handle(), HotKey, ControlRect(FieldLeft(), kFieldTop, kFieldWidth, kFieldHeight)),
          ok_(Handle(), Ok, "&Ok", ControlRect(FieldLeft(), ButtonTop(), kButtonWidth, kButtonHeight), Font(), true)
    {
        ::SendMessageA(field_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        field_.SetShortcut(key);
        field_.SetVisible(true);
        // Lets Enter press the button while the field has the focus.
        SetDefaultButton(Ok);
        ::SetWindowPos(Handle(), nullptr, 0, 0, FieldLeft() + kFieldWidth + kMargin,
                       ButtonTop() + kButtonHeight + kBelowButton, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        TranslateForm(*this);
    }

    std::string Shortcut() const { return field_.Shortcut(); }

protected:
    // The user can press the new key at once, without clicking the field first.
    void OnModalShown() override { ::SetFocus(field_.Handle()); }

    void OnCommand(int id, int) override
    {
        // Both results only end the modal loop; AskCaptureKey does not look at which one it was.
        if (id == Ok) SetModalResult(IDOK);
        if (id == IDCANCEL) SetModalResult(IDCANCEL);
    }

private:
    int FieldLeft() const { return labelRight_ + kFieldGap; }
    static int ButtonTop() { return kFieldTop + kFieldHeight + kButtonGap; }

    // Has to stay declared before the controls: members are initialised in this order, and
    // FieldLeft reads it while the field and button are being made.
    int labelRight_;
    TLabel label_;
    THotKeyField field_;
    TButton ok_;
};

} // namespace

std::string AskCaptureKey(TApplication& application, HWND owner, const std::string& key)
{
    TCaptureKeyDialog dialog(application, owner, key);
    ShowPlacedModal(dialog, owner, nullptr);
    // The text is read while the dialog object, and so its field, still exists.
    return dialog.Shortcut();
}
