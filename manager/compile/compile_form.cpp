// TfrmCompileOpts: the output and icon boxes with their file dialogs, the includes box, the four switch boxes that edit the options text, OK and Cancel.
#include "manager/compile/compile_form.h"

#include <array>

#include "manager/dialogs/file_dialog.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/message_dialog.h"

namespace {

using namespace CompileFormIds;

// The switch boxes, each with the text it adds to and removes from the options.
struct TSwitchBox {
    int Id;
    const char* Caption;
    const char* Switch;
};
// The position in this table is also the index into switches_ and decides the row on the form, so
// a new entry needs a matching MakeSwitch call in the constructor.
constexpr std::array<TSwitchBox, 4> kSwitchBoxes{{
    {CheckBox1, "Disable Logging (/LOGFILE=\\dev\\nul)", CompileSwitches::kNoLogging},
    {CheckBox2, "No System Tray Icon (/NOSYSTRAY)", CompileSwitches::kNoSysTray},
    {CheckBox3, "Run Hidden (/HIDE)", CompileSwitches::kHide},
    {CheckBox4, "Disable SHIFT+ESC Stop Key (/NOSTOPKEY)", CompileSwitches::kNoStopKey},
}};
// In dialog units. Box i starts at 78 + 12 * i, so the four tops are 78, 90, 102 and 114; the last
// ends at 124, just above the label at 130.
constexpr int kSwitchTop = 78;
constexpr int kSwitchStep = 12;

// The modal dialog itself. Its constructor builds and fills the controls, OnCommand routes clicks,
// and the answer is left in Choice for reading once the modal loop has ended.
class TfrmCompileOpts : public TDialogForm {
public:
    TfrmCompileOpts(TApplication& application, HWND owner, const std::string& output, bool iconAllowed)
        : TDialogForm(application, {kCompileFormClass, "Compile", owner, true}),
          lblOutput_(Handle(), -1, "Output file:", DialogRect(8, 8, 190, 10), Font()),
          txtOutput_(Handle(), txtOutput, DialogRect(8, 18, 190, 12), Font(), ES_AUTOHSCROLL),
          btnChange_(Handle(), btnChange, "Browse...", DialogRect(202, 17, 50, 14), Font()),
          lblIcon_(Handle(), -1, "Icon:", DialogRect(8, 36, 190, 10), Font()),
          txtIcon_(Handle(), txtIcon, DialogRect(8, 46, 190, 12), Font(), ES_AUTOHSCROLL),
          btnIconBrowse_(Handle(), btnIconBrowse, "Browse...", DialogRect(202, 45, 50, 14), Font()),
          chkStaticIncludes_(Handle(), chkStaticIncludes, "Compile Includes", DialogRect(8, 64, 244, 10), Font(), false),
          switches_{MakeSwitch(0), MakeSwitch(1), MakeSwitch(2), MakeSwitch(3)},
          lblOpts_(Handle(), -1, "Include Parameters:", DialogRect(8, 130, 244, 10), Font()),
          txtOpts_(Handle(), txtOpts, DialogRect(8, 140, 244, 12), Font(), ES_AUTOHSCROLL),
          btnOK_(Handle(), Button2, "&OK", DialogRect(146, 162, 50, 14), Font(), true),
          btnCancel_(Handle(), Button3, "&Cancel", DialogRect(202, 162, 50, 14), Font())
    {
        txtOutput_.SetText(output);
        chkStaticIncludes_.SetState(TCheckState::Checked);
        ::EnableWindow(txtIcon_.Handle(), iconAllowed ? TRUE : FALSE);
        // Box and button are disabled together. The box starts empty, so without icon permission
        // the choice carries an empty icon.
        btnIconBrowse_.SetEnabled(iconAllowed);
        SetDefaultButton(Button2);
        SetClientSize(DialogX(260), DialogY(184));
        TranslateForm(*this);
    }

    // Set only by Accept; empty after any other way of closing.
    std::optional<TCompileChoice> Choice;

protected:
    void OnModalShown() override { txtOutput_.Focus(); }

    void OnCommand(int id, int code) override
    {
        // Edit boxes report through this handler too, for instance when ToggleSwitchOf rewrites
        // the options text; such codes must not reach the switch below.
        if (code != BN_CLICKED) return;
        switch (id) {
        case btnChange: Browse(txtOutput_, kCompileOutputDialog); return;
        case btnIconBrowse: Browse(txtIcon_, kCompileIconDialog); return;
        case Button2: Accept(); return;
        case Button3: SetModalResult(IDCANCEL); return;
        // The "Compile Includes" box lands here as well, matches no table entry and changes
        // nothing; Accept reads its state.
        default: ToggleSwitchOf(id); return;
        }
    }

private:
    // Runs while the members are still being constructed, so it may use only the base's Handle and
    // Font and the constants, not controls declared after switches_.
    TCheckBox MakeSwitch(size_t index)
    {
        const TSwitchBox& box = kSwitchBoxes[index];
        return TCheckBox(Handle(), box.Id, box.Caption,
                         DialogRect(8, kSwitchTop + static_cast<int>(index) * kSwitchStep, 244, 10), Font(), false);
    }

    // The box's text goes in as the starting name and is replaced only when the dialog reports
    // success, so cancelling keeps what was typed.
    void Browse(TEdit& box, const TFileDialogSetting& setting)
    {
        std::string fileName = box.Text();
        if (ShowFileDialog(Handle(), setting, true, fileName)) box.SetText(fileName);
    }

    // Carries a click over into the options text, which is the only place the switches are read
    // from later. It works one way: editing that text by hand does not move the boxes.
    void ToggleSwitchOf(int id)
    {
        for (size_t i = 0; i < kSwitchBoxes.size(); ++i) {
            if (kSwitchBoxes[i].Id != id) continue;
            const bool checked = switches_[i].State() == TCheckState::Checked;
            txtOpts_.SetText(ToggleSwitch(txtOpts_.Text(), kSwitchBoxes[i].Switch, checked));
        }
    }

    // An empty output name keeps the dialog open, with the focus back in its box and Choice still
    // unset.
    void Accept()
    {
        if (txtOutput_.Text().empty()) {
            ShowMessageDialog(Application(), CompileTexts::kNoOutput, TMessageKind::Information, TMessageButtons::Ok,
                              Handle());
            txtOutput_.Focus();
            return;
        }
        // Copies the texts out of the controls before the dialog is told to close.
        Choice = TCompileChoice{.Output = txtOutput_.Text(),
                                .Icon = txtIcon_.Text(),
                                .Options = txtOpts_.Text(),
                                .StaticIncludes = chkStaticIncludes_.State() == TCheckState::Checked};
        SetModalResult(IDOK);
    }

    // Members are constructed in this order whatever the constructor's list says, so keep both in
    // step when adding a control.
    TLabel lblOutput_;
    TEdit txtOutput_;
    TButton btnChange_;
    TLabel lblIcon_;
    TEdit txtIcon_;
    TButton btnIconBrowse_;
    TCheckBox chkStaticIncludes_;
    std::array<TCheckBox, 4> switches_;
    TLabel lblOpts_;
    TEdit txtOpts_;
    TButton btnOK_;
    TButton btnCancel_;
};

} // namespace

std::optional<TCompileChoice> AskCompileOptions(TApplication& application, HWND owner, HWND mainWindow,
                                                const std::string& output, bool iconAllowed)
{
    TfrmCompileOpts form(application, owner, output, iconAllowed);
    // Returns once the dialog has closed. Choice alone then tells OK from Cancel; the modal result
    // is not looked at.
    ShowPlacedModal(form, owner, mainWindow);
    return form.Choice;
}
