// The File menu's import: TfrmImporter's choice carried out over the disk, its boxes shown on the main window, and the table saved after it.
#include "manager/import/import_command.h"

#include "interpreter/file_access.h"
#include "manager/import/importer_form.h"
#include "manager/import/script_import.h"
#include "manager/import/import_rules.h"
#include "ui/message_dialog.h"

namespace {

class TDiskImportServices final : public TImportServices {
public:
    TDiskImportServices(TApplication& application, HWND owner) : application_(application), owner_(owner) {}

    bool FileExists(const std::string& path) override { return ::FileExists(path); }
    bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override
    {
        return ::CopyFileA(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != FALSE;
    }
    std::optional<std::string> ReadText(const std::string& path) override { return ReadAllBytes(path); }
    void Inform(const std::string& text) override
    {
        ShowMessageDialog(application_, text, TMessageKind::Information, TMessageButtons::Ok, owner_);
    }

private:
    TApplication& application_;
    HWND owner_;
};

} // namespace

void ImportMacros(const TImportContext& context)
{
    const std::optional<TImporterChoice> choice =
        ChooseScriptsToImport(context.Application, context.MainWindow, context.CurrentGroup, context.StartFolder);
    if (!choice) return;
    const TImportRequest request{
        // Spelled in full, a source folder that is the group's own is known as such.
        .SourceFolder = choice->SourceFolder.empty() ? std::string() : FullPathName(choice->SourceFolder),
        .Files = choice->Files,
        .SettingsFile = choice->SettingsFile,
        .Overwrite = choice->Overwrite,
        .TargetFolder = FullPathName(context.TargetFolder),
        .Group = GroupFieldOf(context.CurrentGroup),
    };
    TDiskImportServices services(context.Application, context.MainWindow);
    if (!ImportScripts(request, context.Table, services).Ran) return;
    // The new records are on disk at once: a crash before the next save would leave their scripts
    // in the group's folder with no record to name them.
    if (context.SaveTable) context.SaveTable();
    if (context.RefreshList) context.RefreshList();
}
