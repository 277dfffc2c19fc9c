// TMacroGroups: the macro groups of the manager: the tree, its files groups.dat and groups.ini, the selected group, and the commands on groups.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/groups/group_services.h"
#include "manager/groups/group_tree.h"
#include "manager/library/ini_text.h"

// The key of a group's section in groups.ini that holds its folder.
inline constexpr std::string_view kGroupFolderKey = "Path";
// What the user is told of a group whose folder is not there any more.
inline constexpr char kMissingGroupFolderText[] =
    "The physical directory mapped to this Group no longer exists.  It may have been deleted or renamed outside of "
    "Tavrix.";
// The key of the settings section that holds the absolute index of the node selected at the end.
inline constexpr std::string_view kCurGroupKey = "CurGroup";

// Every group owns a folder (the key "Path" of its section in groups.ini; the data folder when
// that is empty) holding its macros' files <name>.scp, <name>.mac and <name>.pwd. Group paths
// compare with letter case not counting, as sibling names do; folders compare as written.
class TMacroGroups {
public:
    TMacroGroups(TGroupServices services, std::string dataFolder, TGroupNameRule nameRule);

    // Loads the tree (the first run puts every macro in "General"), builds the path list and
    // selects the node selected when the program last ended.
    void Start();
    // Reads the group folders alone (groups.ini), for a process that only serves a run request and
    // must leave the group files as they are.
    void LoadFolders();
    // Writes the selected node for the next start.
    void SaveSelection();

    const TGroupTree& Tree() const { return tree_; }
    std::optional<size_t> Selected() const { return selected_; }
    // The selected group's path, or "All Macros".
    const std::string& CurrentGroup() const { return currentGroup_; }
    // Paths of every group, top-down: the group chooser's list.
    const std::vector<std::string>& GroupPathList() const { return pathList_; }
    // The folder of a group path's macros.
    std::string GroupFolder(const std::string& groupPath) const;

    // The handler of a new selection in the tree control.
    void SelectNode(size_t node);
    // Asks for a new group under the selected node (the root when none).
    void NewGroup();
    // Edits the selected group: its name, folder and its macros' quick launch.
    void GroupProperties();
    // Removes the selected group unless it holds macros or sub-groups.
    void DeleteGroup();
    // Puts the macros named into the group at `target` (none: dropped on no node), moving their
    // files to its folder.
    void DropMacros(std::optional<size_t> target, const std::vector<std::string>& macroNames);

private:
    // The first run: the tree of one group "General" in the data folder, holding every macro.
    void MoveAllMacrosToGeneral();
    void LoadIni();
    void LoadTree();
    void RestoreSelection();
    void BuildGroupPathList();
    void SaveTree();
    void SaveIni();
    void ReportNotWritten(const std::string& path);
    void ReportRecordsNotKept();
    std::string DataFile(std::string_view name) const;
    // The folder the dialog chose; the data folder when it left none.
    std::string FolderOrDataFolder(const std::string& folder) const;

    // The selection moved by the groups themselves.
    void MoveSelection(size_t node);
    void ShowGroup(const std::string& group);
    // The tree shown anew with the selected node marked again (a new tree shows none).
    void ShowTreeKeepingSelection();
    void MeetMissingFolder(const std::string& groupPath, const std::string& folder);

    bool NameAccepted(const std::string& name);
    void EditProperties(bool cancelEnabled);
    TCheckState QuickLaunchState(const std::string& groupPath) const;
    void MoveGroupFiles(const std::string& groupPath, const std::string& from, const std::string& to);
    void RewriteRenamedRecords(const std::string& oldPath, const std::string& newPath,
                               std::optional<TCheckState> quickLaunch);
    void RewriteRenamedSections(const std::string& oldPath, const std::string& newPath, const std::string& folder);
    void RemoveGroup(bool forced);
    bool GroupHoldsMacros(const std::string& groupPath) const;

    // The existing files of a macro in a folder.
    std::vector<std::string> MacroFilesIn(const std::string& folder, const std::string& macroName) const;
    void MoveFiles(const std::vector<std::string>& files, const std::string& folder);

    TGroupRecords& records_;
    TGroupPrompts& prompts_;
    TGroupFiles& files_;
    TWholeFiles& wholeFiles_;
    TGroupView& view_;
    std::string dataFolder_;
    TGroupNameRule nameRule_;

    TGroupTree tree_;
    TIniText ini_;
    std::vector<std::string> pathList_;
    std::optional<size_t> selected_;
    std::string currentGroup_{kAllMacrosText};
};
