// TfrmInputPrompt: the prompt, the edit, OK and Cancel.
#include "manager/dialogs/input_prompt_form.h"

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/label.h"

namespace {

using namespace InputPromptFormIds;

// Asks for one line of text in a modal form. The constructor builds the controls in dialog units
// and fills in the default text, OnModalShown selects it, and OnCommand stores the answer before
// it ends the dialog. AskForText then reads that answer from the form, which is still alive.
class TfrmInputPrompt : public TDialogForm {
public:
    TfrmInputPrompt(TApplication& application, HWND owner, const TInputPrompt& prompt)
        : TDialogForm(application, {kInputPromptFormClass, prompt.Caption, owner}),
          lblPrompt_(Handle(), lblPrompt, prompt.Prompt, DialogRect(8, 8, 184, 10), Font()),
          txtValue_(Handle(), txtValue, DialogRect(8, 20, 184, 12), Font()),
          btnOK_(Handle(), btnOK, "&OK", DialogRect(46, 40, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(104, 40, 50, 14), Font())
    {
        txtValue_.SetText(prompt.Default);
        SetDefaultButton(btnOK);
        // The controls leave a margin of 8 units: the edit spans 8 to 192 of 200, and the buttons
        // end at 40 + 14 = 54 of 62.
        SetClientSize(DialogX(200), DialogY(62));
        TranslateForm(*this);
    }

    std::optional<std::string> Answer;

protected:
    void OnModalShown() override
    {
        txtValue_.Focus();
        txtValue_.SelectAll();
    }

    void OnCommand(int id, int code) override
    {
        // Only OK fills Answer, so an empty optional means cancelled, while an empty string is
        // text the user confirmed. The button ids are IDOK and IDCANCEL, so they serve directly as
        // modal results.
        if (id == btnOK) Answer = txtValue_.Text();
        if (id == btnOK || id == btnCancel) SetModalResult(id);
    }

private:
    TLabel lblPrompt_;
    TEdit txtValue_;
    TButton btnOK_;
    TButton btnCancel_;
};

} // namespace

std::optional<std::string> AskForText(TApplication& application, HWND owner, HWND mainWindow,
                                      const TInputPrompt& prompt)
{
    TfrmInputPrompt form(application, owner, prompt);
    ShowPlacedModal(form, owner, mainWindow);
    return form.Answer;
}
