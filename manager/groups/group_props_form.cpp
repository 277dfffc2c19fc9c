// TfrmGroupProps: name and path edits, the folder dialog, the three-state quick-launch box, the checks of OK and the two layouts.
#include "manager/groups/group_props_form.h"

#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/settings/create_folder.h"
#include "manager/groups/group_folder_browser.h"
#include "manager/groups/group_names.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/message_dialog.h"

namespace {

using namespace GroupPropsFormIds;

// Rows in dialog units: the quick-launch box, and the buttons below it.
constexpr int kQuickTop = 44;
// Lies 18 units below the quick-launch row; LayOut moves the buttons up by that much when the box
// is hidden.
constexpr int kButtonsTop = 62;
// Height with the quick-launch row shown; without it the window is about 84 - 18 = 66 units high.
constexpr int kClientHeight = 84;

// The form stays open until SetModalResult is called. OK passes through Accept, which stores the
// answer in Accepted before it ends the dialog; each refusal returns early and leaves the form
// open for correction.
class TfrmGroupProps : public TDialogForm {
public:
    TfrmGroupProps(TApplication& application, HWND owner, HWND mainWindow, const TGroupProps& initial,
                   const TGroupPropsOptions& options)
        : TDialogForm(application, {kGroupPropsFormClass, "Macro Group Properties", owner}), mainWindow_(mainWindow),
          options_(options),
          lblGroupName_(Handle(), -1, "Group Name:", DialogRect(8, 10, 50, 10), Font()),
          txtGroupName_(Handle(), txtGroupName, DialogRect(60, 8, 192, 12), Font()),
          lblPath_(Handle(), -1, "Macro Path:", DialogRect(8, 28, 50, 10), Font()),
          txtPath_(Handle(), txtPath, DialogRect(60, 26, 172, 12), Font()),
          btnBrowse_(Handle(), btnBrowse, "...", DialogRect(234, 26, 18, 12), Font()),
          chkQuick_(Handle(), chkQuick, "Add Macros to &QuickLaunch", DialogRect(60, kQuickTop, 192, 10), Font(), true),
          Button1_(Handle(), Button1, "&OK", DialogRect(76, kButtonsTop, 50, 14), Font(), true),
          Button2_(Handle(), Button2, "&Cancel", DialogRect(134, kButtonsTop, 50, 14), Font())
    {
        txtGroupName_.SetText(initial.Name);
        txtPath_.SetText(initial.Folder);
        chkQuick_.SetState(initial.QuickLaunch);
        // Disabling the button covers only one way out; HandleMessage stops WM_CLOSE under the
        // same option.
        Button2_.SetEnabled(options.CanCancel);
        SetDefaultButton(Button1);
        // Runs once all controls exist, since it moves and hides windows that the initializers
        // have created.
        LayOut();
        TranslateForm(*this);
    }

    // Filled only by Accept, so it is still empty after a cancel and EditGroupProps returns none.
    std::optional<TGroupProps> Accepted;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Returning 0 marks the message as handled, so the base class never sees it and the form
        // stays open.
        if (message == WM_CLOSE && !options_.CanCancel) return 0;
        return TDialogForm::HandleMessage(message, wParam, lParam);
    }

    void OnModalShown() override { txtGroupName_.Focus(); }

    void OnCommand(int id, int code) override
    {
        if (id == btnBrowse) Browse();
        if (id == Button1) Accept();
        if (id == Button2) SetModalResult(IDCANCEL);
    }

private:
    // Without the quick-launch box the buttons take its row and the window loses the difference.
    void LayOut()
    {
        int clientHeight = DialogY(kClientHeight);
        if (!options_.ShowQuickLaunch) {
            // The difference of two converted rows, in pixels, rather than a converted difference:
            // subtracting it from the buttons' row gives exactly the row of the hidden box, with
            // no rounding gap.
            const int shift = DialogY(kButtonsTop) - DialogY(kQuickTop);
            ::ShowWindow(chkQuick_.Handle(), SW_HIDE);
            OffsetControl(Button1_.Handle(), 0, -shift);
            OffsetControl(Button2_.Handle(), 0, -shift);
            clientHeight -= shift;
        }
        SetClientSize(DialogX(260), clientHeight);
    }

    void Browse()
    {
        // Lets the folder browser write into the path edit by itself, apart from the folder it
        // returns. The lambda holds `this`, so it must not be called after the form is gone.
        const auto putInPath = [this](const std::string& folder) { txtPath_.SetText(folder); };
        const std::optional<std::string> chosen =
            BrowseForGroupFolder(Application(), Handle(), mainWindow_, txtPath_.Text(), putInPath);
        // With no folder returned, the edit keeps its text, including whatever the callback has
        // put there.
        if (chosen) txtPath_.SetText(*chosen);
    }

    void Accept()
    {
        // Whichever check fails, the focus goes to the field to correct and no modal result is
        // set.
        if (!FolderAccepted()) {
            txtPath_.Focus();
            return;
        }
        const std::string name = txtGroupName_.Text();
        // GroupNameProblem returns the message to show, so an empty string means the name may be
        // used.
        if (const std::string problem = GroupNameProblem(name); !problem.empty()) {
            Inform(problem);
            txtGroupName_.Focus();
            return;
        }
        // The path is read from the edit again; FolderAccepted checks the text but does not change
        // it.
        Accepted = TGroupProps{name, txtPath_.Text(), chkQuick_.State()};
        SetModalResult(IDOK);
    }

    // True only when the folder exists or has just been created. Answering No to the question
    // returns false without a second message, as the user already knows why.
    bool FolderAccepted()
    {
        const std::string folder = txtPath_.Text();
        // Tested before DirectoryExists so that an empty path gets its own message and never leads
        // to the offer to create a folder.
        if (folder.empty()) return Inform(Tr("Please enter a valid path."));
        if (DirectoryExists(folder)) return true;
        if (ShowMessageDialog(Application(), Tr("The directory you entered does not exist, shall I create it?"),
                              TMessageKind::Information, TMessageButtons::YesNo, Handle()) != IDYES)
            return false;
        if (CreateFolderPath(folder)) return true;
        return Inform(Tr("This path is invalid.  Could not create directory."));
    }

    // Shows `text` in an information box; false, for the check that failed.
    bool Inform(const std::string& text)
    {
        ShowMessageDialog(Application(), text, TMessageKind::Information, TMessageButtons::Ok, Handle());
        return false;
    }

    // Members are built in the order declared here, after the base class whose Handle() they use
    // as parent. Windows takes the tab order from the order in which child windows are created, so
    // moving a control in this list can change how Tab walks the form.
    HWND mainWindow_;
    TGroupPropsOptions options_;
    TLabel lblGroupName_;
    TEdit txtGroupName_;
    TLabel lblPath_;
    TEdit txtPath_;
    TButton btnBrowse_;
    TCheckBox chkQuick_;
    TButton Button1_;
    TButton Button2_;
};

} // namespace

std::optional<TGroupProps> EditGroupProps(TApplication& application, HWND owner, HWND mainWindow,
                                          const TGroupProps& initial, const TGroupPropsOptions& options)
{
    TfrmGroupProps form(application, owner, mainWindow, initial, options);
    ShowPlacedModal(form, owner, mainWindow);
    // Read after the modal loop has ended, while the form object still exists; the result is
    // copied out.
    return form.Accepted;
}
