// The data folder services of the real system, and start-up's call of the rule over them.
#include "manager/settings/system_data_folder.h"

#include <utility>

#include <windows.h>

#include <shlobj.h>

#include "desktop/shell_file_op.h"
#include "desktop/special_folder.h"
#include "interpreter/file_access.h"
#include "manager/settings/admin_account.h"

namespace {

class TSystemDataFolderServices : public TDataFolderServices {
public:
    TSystemDataFolderServices(TSettingsStore& settings, std::string programFolder)
        : settings_(settings), programFolder_(std::move(programFolder))
    {
    }

    TSettingsStore& Settings() override { return settings_; }
    std::string ProgramFolder() override { return programFolder_; }
    bool IsAdminWithoutUAC() override { return ::IsAdminWithoutUAC(); }
    std::string DocumentsFolder() override { return GetSpecialFolderPath(CSIDL_PERSONAL); }
    bool FolderExists(const std::string& path) override { return DirectoryExists(path); }
    bool FileExists(const std::string& path) override { return ::FileExists(path); }
    bool CreateFolder(const std::string& path) override { return ::CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

    // No questions, no progress window; an existing name gets a free one; folders go with their content.
    void CopyInto(const std::string& source, const std::string& folder) override
    {
        TShellFileOp copy;
        copy.NoConfirmation = true;
        copy.RenameOnCollision = true;
        copy.FilesOnly = false;
        copy.Animate = false;
        copy.AddFile(source);
        copy.CopyTo(folder);
    }

private:
    TSettingsStore& settings_;
    std::string programFolder_;
};

} // namespace

TDataFolder SettleSystemDataFolder(TSettingsStore& settings, const std::string& programFolder)
{
    TSystemDataFolderServices services(settings, programFolder);
    return SettleDataFolder(services);
}
