// The data folder rule over its services: the three places in order, the first seeding of the user's folder, the command definitions, the reachability test.
#include "manager/settings/data_folder.h"

#include <utility>

#include "interpreter/translation.h"

namespace {

constexpr const char* kDataDirSetting = "DataDir";
constexpr const char* kSamplesFolderName = "Samples";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "\\server\share\" of a UNC path; the share may be missing ("\\server\").
std::string ShareRoot(const std::string& path)
{
    size_t end = path.find_first_of("\\/", 2);
    if (end != std::string::npos) end = path.find_first_of("\\/", end + 1);
    return (end == std::string::npos ? path : path.substr(0, end)) + "\\";
}

std::string SamplesFolder(TDataFolderServices& services)
{
    return JoinPath(services.ProgramFolder(), kSamplesFolderName);
}

TDataFolder ReachedFolder(std::string path) { return {std::move(path), true, {}}; }

// A folder is reachable while its root is there; a relative one lies on the current drive.
TDataFolder TestedFolder(TDataFolderServices& services, std::string path)
{
    const std::string root = PathRoot(path);
    if (root.empty() || services.FolderExists(root)) return ReachedFolder(std::move(path));
    std::string warning = Tr("The data folder") + " \"" + path + "\" " + Tr("cannot be reached:") + " " + root + " " +
                          Tr("is not there.") + "\n" +
                          Tr("Nothing will be saved to it until it can be reached. Connect the drive "
                             "or network share and start the program again, or choose another data folder.");
    return {std::move(path), false, std::move(warning)};
}

// The user's own data folder, made and filled with the samples when it is not there yet.
TDataFolder UserDataFolder(TDataFolderServices& services)
{
    const std::string documents = services.DocumentsFolder();
    const std::string path = documents.empty() ? std::string("\\") + kUserDataFolderName
                                               : JoinPath(documents, kUserDataFolderName);
    if (!services.FolderExists(path) && services.CreateFolder(path))
        services.CopyInto(JoinPath(SamplesFolder(services), "*.*"), path);
    services.Settings().WriteSetting(kDataDirSetting, path);
    return TestedFolder(services, path);
}

TDataFolder ChosenDataFolder(TDataFolderServices& services)
{
    std::string stored = services.Settings().ReadSetting(kDataDirSetting);
    if (!stored.empty()) return TestedFolder(services, std::move(stored));
    if (services.IsAdminWithoutUAC()) return ReachedFolder(services.ProgramFolder());
    return UserDataFolder(services);
}

// Copied only into a folder that is there: a copy onto a missing name would make a file of it.
void SupplyCommandDefinitions(TDataFolderServices& services, const std::string& folder)
{
    if (services.FileExists(JoinPath(folder, kCommandDefinitionsFile))) return;
    if (!services.FolderExists(folder)) return;
    services.CopyInto(JoinPath(SamplesFolder(services), kCommandDefinitionsFile), folder);
}

} // namespace

TDataFolder SettleDataFolder(TDataFolderServices& services)
{
    TDataFolder folder = ChosenDataFolder(services);
    if (folder.Reachable) SupplyCommandDefinitions(services, folder.Path);
    return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
    return folder + "\\" + name;
}

std::string PathRoot(const std::string& path)
{
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return ShareRoot(path);
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') return path.substr(0, 2) + "\\";
    if (!path.empty() && IsSeparator(path[0])) return "\\";
    return {};
}
