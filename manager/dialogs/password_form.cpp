// TfrmPassword: two lines of text, a masked edit, OK and Cancel; OK hands over the typed text, Cancel empties it, both wipe the edit.
#include "manager/dialogs/password_form.h"

#include <utility>

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/label.h"

namespace {

using namespace PasswordFormIds;

// Asks for a macro's password in a modal form with a masked edit. OnCommand leads to Accept, which
// moves the typed text into TypedPassword, or to Cancel, which clears that field; both wipe the
// edit before they end the dialog. AskMacroPassword then moves the secret out of the form before
// the form is destroyed.
TDialogFormParams FormParams(HWND owner)
{
    return {kPasswordFormClass, "Password", owner, false};
}

class TfrmPassword : public TDialogForm {
public:
    TfrmPassword(TApplication& application, HWND owner)
        : TDialogForm(application, FormParams(owner)),
          lblEncrypted_(Handle(), -1, "This macro has been encrypted. ", DialogRect(8, 8, 184, 10), Font()),
          lblEnter_(Handle(), -1, "Please enter the password for this macro :", DialogRect(8, 20, 184, 10), Font()),
          txtPassword_(Handle(), txtPassword, DialogRect(8, 34, 184, 12), Font(), ES_PASSWORD),
          btnOK_(Handle(), btnOK, "&OK", DialogRect(46, 56, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(104, 56, 50, 14), Font())
    {
        txtPassword_.SetPasswordChar('*');
        SetDefaultButton(btnOK);
        SetClientSize(DialogX(200), DialogY(78));
        TranslateForm(*this);
    }
    // The destructor's body runs before the members are destroyed, so the edit still exists here;
    // this covers a form that goes away without passing through Accept or Cancel.
    ~TfrmPassword() override { txtPassword_.WipeText(); }

    // The caller's typed-password field: the text typed at OK, empty after Cancel.
    TSecretText TypedPassword;

protected:
    void OnModalShown() override
    {
        // The prompt starts with an empty edit each time the form is shown.
        txtPassword_.WipeText();
        txtPassword_.Focus();
    }

    void OnCommand(int id, int code) override
    {
        if (id == btnOK) Accept();
        if (id == btnCancel) Cancel();
    }

private:
    void Accept()
    {
        // The edit copies its characters straight into the buffer that Fill provides, sized from
        // the text length, so no ordinary string holds the password in this method. This must come
        // before the wipe, which would leave nothing to copy.
        TypedPassword.Fill(txtPassword_.TextLength(),
                           [&](char* buffer, size_t capacity) { return txtPassword_.CopyText(buffer, capacity); });
        txtPassword_.WipeText();
        SetModalResult(IDOK);
    }

    void Cancel()
    {
        // The result is cleared as well as the edit, so the caller receives an empty secret.
        TypedPassword.Clear();
        txtPassword_.WipeText();
        SetModalResult(IDCANCEL);
    }

    TLabel lblEncrypted_;
    TLabel lblEnter_;
    TEdit txtPassword_;
    TButton btnOK_;
    TButton btnCancel_;
};

} // namespace

TSecretText AskMacroPassword(TApplication& application, HWND owner, HWND mainWindow)
{
    TfrmPassword form(application, owner);
    ShowPlacedModal(form, owner, mainWindow);
    // A member is not moved implicitly on return; without std::move this would ask for a copy of
    // the secret.
    return std::move(form.TypedPassword);
}
