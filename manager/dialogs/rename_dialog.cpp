// TdlgRename: a prompt, the name's edit, OK (which asks the caller's check) and Cancel.
#include "manager/dialogs/rename_dialog.h"

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/label.h"

namespace {

using namespace RenameDialogIds;

// Asks for a new name in a modal form and lets the caller's check refuse it. The edit starts with
// the current name, selected whenever FocusName runs: on showing and after a refusal. OK goes
// through Accept, which stores the name and ends the dialog only when the check agrees; AskNewName
// then returns what was stored.
class TdlgRename : public TDialogForm {
public:
    TdlgRename(TApplication& application, HWND owner, const std::string& currentName, const TNameValidator& validateEdit)
        : TDialogForm(application, {kRenameDialogClass, "Rename", owner}), validateEdit_(validateEdit),
          lblPrompt_(Handle(), -1, "Please enter the new name :", DialogRect(8, 8, 184, 10), Font()),
          txtNewName_(Handle(), txtNewName, DialogRect(8, 20, 184, 12), Font()),
          OKBtn_(Handle(), OKBtn, "&OK", DialogRect(46, 40, 50, 14), Font(), true),
          CancelBtn_(Handle(), CancelBtn, "&Cancel", DialogRect(104, 40, 50, 14), Font())
    {
        txtNewName_.SetText(currentName);
        SetDefaultButton(OKBtn);
        SetClientSize(DialogX(200), DialogY(62));
        TranslateForm(*this);
    }

    std::optional<std::string> NewName;

protected:
    void OnModalShown() override { FocusName(); }

    void OnCommand(int id, int code) override
    {
        if (id == OKBtn) Accept();
        if (id == CancelBtn) SetModalResult(IDCANCEL);
    }

private:
    void FocusName()
    {
        txtNewName_.Focus();
        txtNewName_.SelectAll();
    }

    void Accept()
    {
        const std::string name = txtNewName_.Text();
        // A validator that tests as empty is skipped, and then any text is accepted, an empty name
        // included.
        if (validateEdit_ && !validateEdit_(name)) {
            // Returning without a modal result keeps the dialog open, with the refused name
            // selected for retyping. NewName is still unset, so a Cancel after a refusal returns
            // none.
            FocusName();
            return;
        }
        NewName = name;
        SetModalResult(IDOK);
    }

    // This is a reference, not a copy: the caller's validator must outlive the form. AskNewName
    // meets this because its form is a local that ends before the call returns.
    const TNameValidator& validateEdit_;
    TLabel lblPrompt_;
    TEdit txtNewName_;
    TButton OKBtn_;
    TButton CancelBtn_;
};

} // namespace

std::optional<std::string> AskNewName(TApplication& application, HWND owner, HWND mainWindow,
                                      const std::string& currentName, const TNameValidator& validateEdit)
{
    TdlgRename dialog(application, owner, currentName, validateEdit);
    ShowPlacedModal(dialog, owner, mainWindow);
    // The name is read after the modal run, while the form still exists; it is set only if Accept
    // got past the check.
    return dialog.NewName;
}
