// TfrmGroupFolderErr: the centred, wrapped message and the two answers.
#include "manager/groups/group_folder_error_form.h"

#include "manager/dialogs/place_dialog.h"
#include "manager/groups/macro_groups.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/form_translation.h"
#include "ui/label.h"

namespace {

using namespace GroupFolderErrorFormIds;

// Begins with two spaces because the constructor joins it to the end of kMissingGroupFolderText,
// which DropMacros shows on its own.
constexpr char kRemapQuestion[] = "  Do you wish to remap the Macro Group to a new directory, or delete the Macro Group?";

class TfrmGroupFolderErr : public TDialogForm {
public:
    TfrmGroupFolderErr(TApplication& application, HWND owner)
        : TDialogForm(application, {kGroupFolderErrorFormClass, "Group Folder Error", owner}),
          lblMessage_(Handle(), lblMessage, std::string(kMissingGroupFolderText) + kRemapQuestion,
                      DialogRect(8, 8, 204, 40), Font(), {TLabelAlignment::Centre, false}),
          btnRemap_(Handle(), btnRemap, "Remap Directory", DialogRect(24, 54, 80, 14), Font()),
          btnDelete_(Handle(), btnDelete, "Delete Group", DialogRect(116, 54, 80, 14), Font())
    {
        // In dialog units the buttons span 24 to 104 and 116 to 196, which leaves 24 free on both
        // sides of the 220 width.
        SetClientSize(DialogX(220), DialogY(76));
        TranslateForm(*this);
    }

protected:
    void OnModalShown() override { ::SetFocus(btnRemap_.Handle()); }

    void OnCommand(int id, int code) override
    {
        // The button ids are IDYES and IDNO, so the id serves directly as the answer
        // AskGroupFolderError returns; a command with another id leaves the dialog open.
        if (id == btnRemap || id == btnDelete || id == IDCANCEL) SetModalResult(id);
    }

private:
    TLabel lblMessage_;
    TButton btnRemap_;
    TButton btnDelete_;
};

} // namespace

// Only asks: remapping or deleting the group is left to the caller, which acts on the returned id.
int AskGroupFolderError(TApplication& application, HWND owner, HWND mainWindow)
{
    TfrmGroupFolderErr form(application, owner);
    return ShowPlacedModal(form, owner, mainWindow);
}
