// groups.ini as the macro groups read it, beside a groups.dat (the input's text before its first NUL; groups.ini
// the rest): the ini text written is read back the same; a group given a new folder in its properties keeps
// it, and renamed it keeps it with its sub-groups' folders, the other groups keeping theirs; the library
// opened again finds the same tree, the same selection and every group's folder as it was left.
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "interpreter/script_text.h"
#include "manager/groups/group_names.h"
#include "manager/groups/groups_dat.h"
#include "manager/library/ini_text.h"
#include "manager/groups/macro_groups.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/manager/groups/fake_group_services.h"

namespace {

constexpr std::string_view kDataFolder = "C:\\Library";
constexpr std::string_view kNewFolder = "D:\\Moved Macros";
constexpr std::string_view kNewName = "Renamed";
// Group paths compared after each step; a library of more groups is compared on these first ones.
constexpr size_t kMaxComparedGroups = 64;

// A disk on which every group folder exists: no missing-folder prompt interrupts the steps.
class EveryFolderDisk final : public FakeDisk {
public:
    bool FolderExists(const std::string&) const override { return true; }
};

// The library on the disk, opened as the program opens it at start.
class OpenLibrary {
public:
    explicit OpenLibrary(EveryFolderDisk& disk)
        : groups_({records_, prompts_, disk, disk, view_}, std::string(kDataFolder), GroupNameProblem)
    {
        groups_.Start();
    }

    TMacroGroups& Groups() { return groups_; }
    FakePrompts& Prompts() { return prompts_; }

private:
    FakeRecords records_;
    FakePrompts prompts_;
    FakeView view_;
    TMacroGroups groups_;
};

std::vector<std::string> FoldersOf(const TMacroGroups& groups)
{
    std::vector<std::string> folders;
    const std::vector<std::string>& paths = groups.GroupPathList();
    for (size_t i = 0; i < paths.size() && i < kMaxComparedGroups; ++i) folders.push_back(groups.GroupFolder(paths[i]));
    return folders;
}

void CheckIniRoundTrip(std::string_view text)
{
    const std::string written = TIniText(text).Text();
    FuzzCheck(TIniText(written).Text() == written, "a written ini text reads back the same");
}

// Opens the group's properties and leaves `name` and `folder` in them.
void EditGroup(OpenLibrary& library, size_t node, std::string_view name, std::string_view folder)
{
    library.Groups().SelectNode(node);
    library.Prompts().PropsAnswers.push_back(
        TGroupPropsAnswer{std::string(name), std::string(folder), TCheckState::Unchecked});
    library.Groups().GroupProperties();
}

// The folders of the sub-groups of `node`, by their paths below it.
std::vector<std::pair<std::string, std::string>> SubGroupFolders(const TMacroGroups& groups, size_t node)
{
    std::vector<std::pair<std::string, std::string>> folders;
    const TGroupTree& tree = groups.Tree();
    const size_t prefix = tree.PathOf(node).size();
    for (size_t below = node + 1; below < tree.SubtreeEnd(node) && folders.size() < kMaxComparedGroups; ++below) {
        const std::string path = tree.PathOf(below);
        folders.emplace_back(path.substr(prefix), groups.GroupFolder(path));
    }
    return folders;
}

// The folders of the groups outside the subtree of `node`, by their paths.
std::vector<std::pair<std::string, std::string>> OtherGroupFolders(const TMacroGroups& groups, size_t node)
{
    std::vector<std::pair<std::string, std::string>> folders;
    const TGroupTree& tree = groups.Tree();
    const std::string path = tree.PathOf(node);
    const std::string edited(TrimView(path));
    const size_t lastPart = path.rfind('\\');
    const std::string renamed(TrimView(path.substr(0, lastPart == std::string::npos ? 0 : lastPart + 1) + std::string(kNewName)));
    for (size_t other = 1; other < tree.Count() && folders.size() < kMaxComparedGroups; ++other) {
        if (other >= node && other < tree.SubtreeEnd(node)) continue;
        const std::string otherPath = tree.PathOf(other);
        // groups.ini reads its section names without blanks at their ends: "A" and "A " share one, and
        // so do the edited group, under its old name or its new one, and a sibling that looks the same.
        if (SameText(TrimView(otherPath), edited) || SameText(TrimView(otherPath), renamed)) continue;
        folders.emplace_back(otherPath, groups.GroupFolder(otherPath));
    }
    return folders;
}

void CheckRename(OpenLibrary& library, size_t node)
{
    const TGroupTree& tree = library.Groups().Tree();
    if (tree.FindChild(*tree.Parent(node), kNewName, node)) return;  // the name is taken: nothing changes
    const std::vector<std::pair<std::string, std::string>> subGroups = SubGroupFolders(library.Groups(), node);
    EditGroup(library, node, kNewName, kNewFolder);
    const std::string renamed = tree.PathOf(node);
    FuzzCheck(tree.Text(node) == kNewName, "the group takes its new name");
    FuzzCheck(library.Groups().GroupFolder(renamed) == kNewFolder, "a renamed group keeps its folder");
    for (const auto& [below, folder] : subGroups)
        FuzzCheck(library.Groups().GroupFolder(renamed + below) == folder, "sub-groups keep their folders");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TFuzzSplit files = SplitAtNul(FuzzText(data, size));
    CheckIniRoundTrip(files.Rest);
    EveryFolderDisk disk;
    disk.Files[FileInFolder(kDataFolder, "groups.dat")] = std::string(files.Head);
    disk.Files[FileInFolder(kDataFolder, "groups.ini")] = std::string(files.Rest);

    OpenLibrary library(disk);
    const TGroupTree& tree = library.Groups().Tree();
    if (tree.Count() < 2) return 0;
    // The group the library opened with, or its last one when it opened on the root.
    const size_t node = library.Groups().Selected().value_or(0) > 0 ? *library.Groups().Selected() : tree.Count() - 1;
    const std::string path = tree.PathOf(node);
    const std::vector<std::pair<std::string, std::string>> others = OtherGroupFolders(library.Groups(), node);
    EditGroup(library, node, tree.Text(node), kNewFolder);
    FuzzCheck(library.Groups().GroupFolder(path) == kNewFolder, "a group keeps the folder it was given");
    CheckRename(library, node);
    for (const auto& [other, folder] : others)
        FuzzCheck(library.Groups().GroupFolder(other) == folder, "the other groups keep their folders");
    library.Groups().SaveSelection();
    CheckIniRoundTrip(disk.Files[FileInFolder(kDataFolder, "groups.ini")]);

    OpenLibrary reopened(disk);
    FuzzCheck(GroupsDatText(reopened.Groups().Tree()) == GroupsDatText(tree), "the library opens on the same tree");
    FuzzCheck(reopened.Groups().Selected() == library.Groups().Selected(), "the library opens on the same group");
    FuzzCheck(FoldersOf(reopened.Groups()) == FoldersOf(library.Groups()), "every group keeps its folder");
    return 0;
}
