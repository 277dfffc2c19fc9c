// The macro groups' prompts shown by the manager's own dialogs.
#include "manager/groups/group_prompts.h"

#include "manager/groups/group_folder_error_form.h"
#include "manager/groups/group_props_form.h"
#include "ui/message_dialog.h"

// Turns the macro groups' requests into dialogs and the dialogs' results back into the groups' own
// types, so callers need not know Windows button codes. The owner window goes to each dialog, and
// the two that open forms also get the main window. An empty answer from the properties form is
// passed on as none, which tells the caller that nothing was accepted.
std::optional<TGroupPropsAnswer> TDialogGroupPrompts::ShowGroupProperties(const TGroupPropsRequest& request)
{
    const TGroupProps initial{request.Name, request.Folder, request.QuickLaunch};
    const TGroupPropsOptions options{request.QuickLaunchVisible, request.CancelEnabled};
    const std::optional<TGroupProps> answer = EditGroupProps(application_, owner_, mainWindow_, initial, options);
    if (!answer) return std::nullopt;
    return TGroupPropsAnswer{answer->Name, answer->Folder, answer->QuickLaunch};
}

TFolderErrorChoice TDialogGroupPrompts::ShowFolderError(const std::string&, const std::string&)
{
    switch (AskGroupFolderError(application_, owner_, mainWindow_)) {
    case IDYES: return TFolderErrorChoice::Remap;
    case IDNO: return TFolderErrorChoice::DeleteGroup;
    // Any result other than Yes or No ends here, and TMacroGroups answers Closed by selecting the
    // root.
    default: return TFolderErrorChoice::Closed;
    }
}

void TDialogGroupPrompts::ShowInformation(const std::string& text)
{
    ShowMessageDialog(application_, text, TMessageKind::Information, TMessageButtons::Ok, owner_);
}

void TDialogGroupPrompts::ShowError(const std::string& text)
{
    ShowMessageDialog(application_, text, TMessageKind::Error, TMessageButtons::Ok, owner_);
}
