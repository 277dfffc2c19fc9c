// TMacroGroups: the commands New Group, Group Properties (name, folder, quick launch) and Delete Group.
#include "manager/groups/macro_groups.h"

#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

constexpr std::string_view kRenameTaken = "New group name already exists - operation cancelled.";
constexpr std::string_view kUnusableName = "This group name cannot be used.";
constexpr std::string_view kTooDeep = "Groups cannot be nested any deeper.";
constexpr std::string_view kMacrosExist =
    "Macros Exist in this Group, the Group Cannot be Deleted.\n\rDelete or move the Group's Macros first.";
constexpr std::string_view kHasSubGroups =
    "This group has sub-groups, the Group cannot be deleted.\n\rDelete the sub-groups first.";

std::string PathBelow(const std::string& path) { return path + kGroupPathSeparator; }

// A record's quick launch under the dialog's box: a grayed box leaves each record its own.
void ApplyQuickLaunch(TRecordGroupFields& fields, TCheckState box)
{
    if (box == TCheckState::Checked) fields.QuickLaunch = "Y";
    if (box == TCheckState::Unchecked) fields.QuickLaunch = "N";
}

} // namespace

void TMacroGroups::NewGroup()
{
    const size_t parent = selected_ && *selected_ < tree_.Count() ? *selected_ : 0;
    const std::optional<TGroupPropsAnswer> answer = prompts_.ShowGroupProperties(
        {.Name = "", .Folder = dataFolder_, .QuickLaunch = TCheckState::Unchecked, .QuickLaunchVisible = false});
    if (!answer || !NameAccepted(answer->Name)) return;
    if (tree_.FindChild(parent, answer->Name)) {
        prompts_.ShowInformation(answer->Name + " " + Tr("already exists."));
        return;
    }
    if (tree_.Node(parent).Depth >= kMaxGroupDepth) {
        prompts_.ShowInformation(Tr(kTooDeep));
        return;
    }
    // The new node goes after the parent's sub-tree: the parent keeps its place, and the selection.
    const size_t child = tree_.AddChild(parent, answer->Name);
    selected_ = parent;
    ShowTreeKeepingSelection();
    view_.ExpandNode(parent);
    SaveTree();
    BuildGroupPathList();
    ini_.SetValue(tree_.PathOf(child), kGroupFolderKey, FolderOrDataFolder(answer->Folder));
    SaveIni();
}

void TMacroGroups::GroupProperties() { EditProperties(true); }

void TMacroGroups::DeleteGroup() { RemoveGroup(false); }

bool TMacroGroups::NameAccepted(const std::string& name)
{
    std::string problem = nameRule_ ? nameRule_(name) : std::string();
    if (problem.empty() && !IsStorableGroupName(name)) problem = Tr(kUnusableName);
    if (problem.empty()) return true;
    prompts_.ShowInformation(problem);
    return false;
}

// A name taken by a sibling changes nothing, files included. The quick launch of the records is
// written only when the user changed the box: the box shows the group's own macros, and an
// unchanged one must not pass its state to the sub-groups' macros.
void TMacroGroups::EditProperties(bool cancelEnabled)
{
    if (!selected_ || *selected_ == 0 || *selected_ >= tree_.Count()) return;
    const size_t node = *selected_;
    const std::string oldPath = tree_.PathOf(node);
    const std::string oldFolder = GroupFolder(oldPath);
    const TCheckState shown = QuickLaunchState(oldPath);
    const std::optional<TGroupPropsAnswer> answer = prompts_.ShowGroupProperties(
        {.Name = tree_.Text(node), .Folder = oldFolder, .QuickLaunch = shown, .CancelEnabled = cancelEnabled});
    if (!answer) return;
    const bool renamed = answer->Name != tree_.Text(node);
    if (renamed && !NameAccepted(answer->Name)) return;
    if (tree_.FindChild(*tree_.Parent(node), answer->Name, node)) {
        prompts_.ShowInformation(Tr(kRenameTaken));
        return;
    }
    const std::string folder = FolderOrDataFolder(answer->Folder);
    if (folder != oldFolder) MoveGroupFiles(oldPath, oldFolder, folder);
    if (renamed) {
        tree_.Rename(node, answer->Name);
        ShowTreeKeepingSelection();
        SaveTree();
    }
    const std::string newPath = tree_.PathOf(node);
    RewriteRenamedRecords(oldPath, newPath,
                          answer->QuickLaunch == shown ? std::nullopt : std::optional(answer->QuickLaunch));
    RewriteRenamedSections(oldPath, newPath, folder);
    BuildGroupPathList();
    // The same group under its new path: the list keeps its selection.
    currentGroup_ = newPath;
    ShowGroup(newPath);
}

TCheckState TMacroGroups::QuickLaunchState(const std::string& groupPath) const
{
    size_t offered = 0;
    size_t notOffered = 0;
    for (size_t record = 0; record < records_.Count(); ++record) {
        const TRecordGroupFields fields = records_.GroupFields(record);
        if (!SameText(fields.Group, groupPath)) continue;
        ++(fields.QuickLaunch == "N" ? notOffered : offered);
    }
    if (offered > 0 && notOffered > 0) return TCheckState::Grayed;
    return offered > 0 ? TCheckState::Checked : TCheckState::Unchecked;
}

// Records of the group and of its sub-groups take the new path; a record is written only when it changes.
void TMacroGroups::RewriteRenamedRecords(const std::string& oldPath, const std::string& newPath,
                                         std::optional<TCheckState> quickLaunch)
{
    const std::string oldBelow = PathBelow(oldPath);
    bool kept = true;
    for (size_t record = 0; record < records_.Count(); ++record) {
        const TRecordGroupFields old = records_.GroupFields(record);
        TRecordGroupFields fields = old;
        if (SameText(old.Group, oldPath))
            fields.Group = newPath;
        else if (StartsWithText(old.Group, oldBelow))
            fields.Group = newPath + old.Group.substr(oldPath.size());
        else
            continue;
        if (quickLaunch) ApplyQuickLaunch(fields, *quickLaunch);
        if (fields != old) kept = records_.RewriteGroupFields(record, fields) && kept;
    }
    if (!kept) ReportRecordsNotKept();
}

// Sections left under the new path by groups deleted before belong to no group now: they go, so
// that none of them stands before the renamed sections.
void TMacroGroups::RewriteRenamedSections(const std::string& oldPath, const std::string& newPath,
                                          const std::string& folder)
{
    if (!SameText(oldPath, newPath)) {
        ini_.EraseSection(newPath);
        ini_.EraseSectionsUnder(PathBelow(newPath));
    }
    ini_.RenameSectionsUnder(PathBelow(oldPath), PathBelow(newPath));
    ini_.EraseSection(oldPath);
    ini_.SetValue(newPath, kGroupFolderKey, folder);
    SaveIni();
}

// Unless forced, a group keeps while its macros are listed or any record names it, or while it
// has sub-groups. The sub-groups' sections stay in groups.ini, and the records are not touched.
void TMacroGroups::RemoveGroup(bool forced)
{
    if (!selected_ || *selected_ == 0 || *selected_ >= tree_.Count()) return;
    const size_t node = *selected_;
    const std::string path = tree_.PathOf(node);
    if (!forced && (view_.ListedMacroCount() > 0 || GroupHoldsMacros(path))) {
        prompts_.ShowInformation(Tr(kMacrosExist));
        return;
    }
    if (!forced && tree_.HasChildren(node)) {
        prompts_.ShowInformation(Tr(kHasSubGroups));
        return;
    }
    tree_.Remove(node);
    view_.ShowTree(tree_);
    SaveTree();
    BuildGroupPathList();
    ini_.EraseSection(path);
    SaveIni();
    MoveSelection(0);
}

bool TMacroGroups::GroupHoldsMacros(const std::string& groupPath) const
{
    for (size_t record = 0; record < records_.Count(); ++record)
        if (SameText(records_.GroupFields(record).Group, groupPath)) return true;
    return false;
}
