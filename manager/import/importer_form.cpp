// TfrmImporter: the source folder's edit and folder dialog, the script file list, the settings file's box and file dialog, the overwrite box and the check of OK.
#include "manager/import/importer_form.h"

#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/dialogs/file_dialog.h"
#include "manager/dialogs/place_dialog.h"
#include "manager/import/import_rules.h"
#include "manager/recorder/recording_files.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/folder_dialog.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/message_dialog.h"

namespace {

using namespace ImporterFormIds;

constexpr char kBrowseText[] = "Select the folder that contains the .scp files you wish to import.";

// Rows in dialog units.
constexpr int kWidth = 260;
// These rows are spaced by hand: the list is 100 units high and ends at 138, 8 above the settings
// box, so a change to one row or height means moving the rows below it.
constexpr int kListTop = 38;
constexpr int kSettingsTop = 146;
constexpr int kButtonsTop = 196;

// The script files of a folder, by name, letter case aside.
std::vector<std::string> ScriptFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // The names are kept in the order the folder listing gives; the form's list box does the
    // sorting.
    for (const TFileWritten& file : FilesWrittenIn(folder, kScriptFileExtension)) names.push_back(file.Name);
    return names;
}

// A modal form whose result is left in `Accepted`. The source edit drives the list: typing,
// browsing and the start folder all reach it through the edit's change notification, so the list
// is filled in one place only.
class TfrmImporter : public TDialogForm {
public:
    TfrmImporter(TApplication& application, HWND mainWindow, const std::string& currentGroup,
                 const std::string& startFolder)
        : TDialogForm(application, {kImporterFormClass, Tr("Import Scripts to") + " " + currentGroup, mainWindow}),
          lblSrcDir_(Handle(), -1, "Source Directory:", DialogRect(8, 8, 100, 10), Font()),
          txtSrcDir_(Handle(), txtSrcDir, DialogRect(8, 20, 224, 12), Font()),
          btnBrowse_(Handle(), btnBrowse, "...", DialogRect(234, 20, 18, 12), Font()),
          lstSCP_(Handle(), lstSCP, DialogRect(8, kListTop, 244, 100), true),
          chkImportSettings_(Handle(), chkImportSettings, "Import Settings from:",
                             DialogRect(8, kSettingsTop, 244, 10), Font(), false),
          txtSettings_(Handle(), txtSettings, DialogRect(8, kSettingsTop + 12, 224, 12), Font()),
          spSettings_(Handle(), spSettings, "...", DialogRect(234, kSettingsTop + 12, 18, 12), Font()),
          chkOverwrite_(Handle(), chkOverwrite, "Overwrite on Collisions?", DialogRect(8, kSettingsTop + 32, 244, 10),
                        Font(), false),
          Button1_(Handle(), Button1, "OK", DialogRect(kWidth / 2 - 54, kButtonsTop, 50, 14), Font(), true),
          Button2_(Handle(), Button2, "Cancel", DialogRect(kWidth / 2 + 4, kButtonsTop, 50, 14), Font())
    {
        ::SendMessageA(lstSCP_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), FALSE);
        lstSCP_.SetVisible(true);
        // Sorting is set before the source text below brings in the first file names.
        lstSCP_.SetSorted(true);
        SetDefaultButton(Button1);
        // No click has come from the box yet, so the settings edit and its button are matched to
        // its state here.
        EnableSettings();
        // The text's change fills the list from the folder.
        txtSrcDir_.SetText(startFolder);
        // The height is 196 + 22 = 218 units: the 14 of the buttons and a margin of 8 below them.
        SetClientSize(DialogX(kWidth), DialogY(kButtonsTop + 22));
        TranslateForm(*this);
    }

    // Stays empty unless OK passes its check, which is how the caller tells a cancel from an
    // accepted choice.
    std::optional<TImporterChoice> Accepted;

protected:
    void OnModalShown() override { txtSrcDir_.Focus(); }

    void OnCommand(int id, int code) override
    {
        // An edit also notifies of focus and scrolling. Without the test for EN_CHANGE, merely
        // leaving the field would refill the list and select every file again, undoing the user's
        // selection.
        if (id == txtSrcDir && code == EN_CHANGE) SourceTextChanged();
        if (id == btnBrowse) Browse();
        if (id == chkImportSettings && code == BN_CLICKED) EnableSettings();
        if (id == spSettings) ChooseSettingsFile();
        if (id == Button1) Accept();
        if (id == Button2) SetModalResult(IDCANCEL);
    }

private:
    // A folder that is there becomes the list's, with every file selected.
    void ShowFolder(const std::string& folder)
    {
        // Remembered apart from the edit's text, which may name no folder while it is being typed;
        // the folder dialog gets this one.
        listFolder_ = folder;
        // The items go in before the selection message, whose index of -1 means every item and
        // which works only on a multiple-selection list.
        lstSCP_.SetItems(ScriptFilesIn(folder));
        ::SendMessageA(lstSCP_.Handle(), LB_SETSEL, TRUE, -1);
    }

    // Runs at each keystroke, so a path that does not exist is passed over in silence and the list
    // keeps its earlier files. Only OK reports a missing folder.
    void SourceTextChanged()
    {
        const std::string folder = txtSrcDir_.Text();
        if (DirectoryExists(folder)) ShowFolder(folder);
    }

    void Browse()
    {
        const std::optional<std::string> chosen = BrowseForFolder(Handle(), kBrowseText, listFolder_);
        if (!chosen) return;
        // Setting the text raises EN_CHANGE, which fills the list; calling ShowFolder here as well
        // would read the folder twice.
        txtSrcDir_.SetText(*chosen);
    }

    bool SettingsChecked() const { return chkImportSettings_.State() == TCheckState::Checked; }

    void EnableSettings()
    {
        ::EnableWindow(txtSettings_.Handle(), SettingsChecked() ? TRUE : FALSE);
        spSettings_.SetEnabled(SettingsChecked());
    }

    void ChooseSettingsFile()
    {
        // `fileName` goes in as the present text and comes back as the choice; when the dialog
        // returns false the edit is left alone.
        std::string fileName = txtSettings_.Text();
        if (ShowFileDialog(Handle(), kImportSettingsDialog, true, fileName)) txtSettings_.SetText(fileName);
    }

    void Accept()
    {
        const std::string folder = txtSrcDir_.Text();
        // Only the folder is checked here. An empty selection or a settings file that is not there
        // passes, and ImportScripts reports it before it copies anything.
        if (!DirectoryExists(folder)) {
            ShowMessageDialog(Application(), Tr(kSourceMissingText), TMessageKind::Error, TMessageButtons::Ok, Handle());
            txtSrcDir_.Focus();
            return;
        }
        // The choice is copied out of the controls, so it no longer depends on them once the form
        // closes.
        Accepted = TImporterChoice{
            .SourceFolder = folder,
            .Files = lstSCP_.SelectedItems(),
            // A name left in the box while it is off is not used.
            .SettingsFile = SettingsChecked() ? txtSettings_.Text() : std::string(),
            .Overwrite = chkOverwrite_.State() == TCheckState::Checked,
        };
        SetModalResult(IDOK);
    }

    // The form's font; in Japanese, the file names' in the Japanese character set.
    HFONT ListFont()
    {
        if (TranslationLanguage() != "ja_JP") return Font();
        return KeepFont(CreateFontVariant(Font(), {.CharSet = SHIFTJIS_CHARSET}));
    }

    // The last source folder found to exist; empty until there has been one.
    std::string listFolder_;
    TLabel lblSrcDir_;
    TEdit txtSrcDir_;
    TButton btnBrowse_;
    TListBox lstSCP_;
    TCheckBox chkImportSettings_;
    TEdit txtSettings_;
    TButton spSettings_;
    TCheckBox chkOverwrite_;
    TButton Button1_;
    TButton Button2_;
};

} // namespace

std::optional<TImporterChoice> ChooseScriptsToImport(TApplication& application, HWND mainWindow,
                                                     const std::string& currentGroup, const std::string& startFolder)
{
    TfrmImporter form(application, mainWindow, currentGroup, startFolder);
    // Returns once the form has closed. `Accepted` alone carries the outcome, so the modal result
    // is not looked at.
    ShowPlacedModal(form, mainWindow, mainWindow);
    return form.Accepted;
}
