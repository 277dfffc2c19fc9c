// TMacroGroups: start-up and the first run, the selection and its missing-folder check, group folders, and the saving of groups.dat and groups.ini.
#include "manager/groups/macro_groups.h"

#include <charconv>
#include <utility>

#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/groups/groups_dat.h"

namespace {

constexpr std::string_view kGroupsDatName = "groups.dat";
constexpr std::string_view kGroupsIniName = "groups.ini";
// The run state of a record the first run has put in "General".
constexpr std::string_view kFirstRunState = "I";

// Accepts the text only if all of it is a number that fits: "12" gives 12, while "", "-1", "12x"
// and an overflowing number give none.
std::optional<size_t> WholeNumber(std::string_view text)
{
    size_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return number;
}

} // namespace

// Only stores what it is given; files are read and the view is filled from Start on.
TMacroGroups::TMacroGroups(TGroupServices services, std::string dataFolder, TGroupNameRule nameRule)
    : records_(services.Records), prompts_(services.Prompts), files_(services.Files),
      wholeFiles_(services.WholeFiles), view_(services.View), dataFolder_(std::move(dataFolder)),
      nameRule_(std::move(nameRule))
{
}

void TMacroGroups::Start()
{
    // Comes first because the first run adds its settings to ini_ and saves it whole, and
    // RestoreSelection reads the current group from it.
    LoadIni();
    // A missing groups.dat is what marks a first run.
    if (files_.FileExists(DataFile(kGroupsDatName)))
        LoadTree();
    else
        MoveAllMacrosToGeneral();
    BuildGroupPathList();
    view_.ShowTree(tree_);
    // Last, because it needs the finished tree and marks a node in the control. It may also bring
    // up the missing-folder prompt.
    RestoreSelection();
}

void TMacroGroups::LoadFolders() { LoadIni(); }

void TMacroGroups::SaveSelection()
{
    // With nothing selected yet, the root's index 0 is stored.
    ini_.SetValue(kGroupSettingsSection, kCurGroupKey, std::to_string(selected_.value_or(0)));
    SaveIni();
}

// Falls back to the data folder for an empty path, for a group without a folder entry and for an
// empty entry, so a group always has some folder to check.
std::string TMacroGroups::GroupFolder(const std::string& groupPath) const
{
    if (groupPath.empty()) return dataFolder_;
    const std::optional<std::string> folder = ini_.Value(groupPath, kGroupFolderKey);
    return folder && !folder->empty() ? *folder : dataFolder_;
}

void TMacroGroups::SelectNode(size_t node)
{
    view_.EndSearch();
    // An index past the end of the tree is treated like the root, which has no folder to check and
    // no group commands.
    if (node == 0 || node >= tree_.Count()) {
        selected_ = 0;
        view_.EnableGroupCommands(false);
        ShowGroup(std::string(kAllMacrosText));
        return;
    }
    // Set before the folder check, as the answer to the prompt may act on the selected group.
    selected_ = node;
    view_.EnableGroupCommands(true);
    const std::string path = tree_.PathOf(node);
    ShowGroup(path);
    const std::string folder = GroupFolder(path);
    // Checked after the list and status show the group, so the user sees which group the prompt is
    // about.
    if (!files_.FolderExists(folder)) MeetMissingFolder(path, folder);
}

void TMacroGroups::MoveAllMacrosToGeneral()
{
    tree_ = TGroupTree::Default();
    ini_.SetValue(kGeneralGroupText, kGroupFolderKey, dataFolder_);
    bool kept = true;
    for (size_t record = 0; record < records_.Count(); ++record) {
        // Read first and then changed, so that the quick-launch setting is written back as it was.
        TRecordGroupFields fields = records_.GroupFields(record);
        fields.Group = kGeneralGroupText;
        fields.RunState = kFirstRunState;
        // The rewrite stands left of && so that it runs for every record, even after one has
        // failed; the other way round, the first failure would leave all later macros out of
        // "General".
        kept = records_.RewriteGroupFields(record, fields) && kept;
    }
    if (!kept) ReportRecordsNotKept();
    // Index 1 is "General" in the default tree, right after the root at 0.
    ini_.SetValue(kGroupSettingsSection, kCurGroupKey, "1");
    SaveIni();
    BuildGroupPathList();
    // Written after the records and groups.ini: a first run broken off before this point leaves no
    // groups.dat, so the next start does it again.
    SaveTree();
}

void TMacroGroups::LoadIni()
{
    const std::string path = DataFile(kGroupsIniName);
    // No file is no error: ini_ stays as it is and no message appears.
    if (!files_.FileExists(path)) return;
    const std::optional<std::string> text = wholeFiles_.Read(path);
    if (!text) {
        prompts_.ShowError(Tr("Could not read") + " " + path + ".");
        return;
    }
    ini_ = TIniText(*text);
}

// A file that cannot be read leaves the first-run tree in memory and the file as it is.
void TMacroGroups::LoadTree()
{
    const std::string path = DataFile(kGroupsDatName);
    const std::optional<std::string> text = wholeFiles_.Read(path);
    if (!text) {
        prompts_.ShowError(Tr("Could not read") + " " + path + ".");
        tree_ = TGroupTree::Default();
        return;
    }
    TGroupsDatReading reading = ParseGroupsDat(*text);
    tree_ = std::move(reading.Tree);
    // A sound file is not rewritten; a repaired one is saved at once, so the next start reads a
    // sound tree.
    if (reading.Repaired) SaveTree();
}

void TMacroGroups::RestoreSelection()
{
    const std::optional<std::string> value = ini_.Value(kGroupSettingsSection, kCurGroupKey);
    const std::optional<size_t> node = value ? WholeNumber(*value) : std::nullopt;
    // A missing value, a text that is no number or an index outside the tree selects the root.
    // With three nodes, "2" is the last usable value and "3" gives 0.
    MoveSelection(node && *node < tree_.Count() ? *node : 0);
}

void TMacroGroups::BuildGroupPathList() { pathList_ = tree_.PathList(); }

void TMacroGroups::SaveTree()
{
    const std::string path = DataFile(kGroupsDatName);
    if (!wholeFiles_.WriteWhole(path, GroupsDatText(tree_))) ReportNotWritten(path);
}

void TMacroGroups::SaveIni()
{
    const std::string path = DataFile(kGroupsIniName);
    if (!wholeFiles_.WriteWhole(path, ini_.Text())) ReportNotWritten(path);
}

void TMacroGroups::ReportNotWritten(const std::string& path)
{
    prompts_.ShowError(Tr("Could not write") + " " + path + ".");
}

void TMacroGroups::ReportRecordsNotKept()
{
    prompts_.ShowError(Tr("Could not save the new groups of the macros to the macro table."));
}

std::string TMacroGroups::DataFile(std::string_view name) const { return FileInFolder(dataFolder_, name); }

std::string TMacroGroups::FolderOrDataFolder(const std::string& folder) const
{
    return folder.empty() ? dataFolder_ : folder;
}

void TMacroGroups::MoveSelection(size_t node)
{
    // ShowSelected only marks the node and does not report back, so SelectNode must be called here
    // for the list, status and folder check.
    view_.ShowSelected(node);
    SelectNode(node);
}

// The list is filled before the group becomes the current one: the list keeps its selection only
// when it is filled again for the group it showed.
void TMacroGroups::ShowGroup(const std::string& group)
{
    view_.FillMacroList(group);
    currentGroup_ = group;
    view_.ShowStatus(currentGroup_);
}

void TMacroGroups::ShowTreeKeepingSelection()
{
    view_.ShowTree(tree_);
    // Only the mark is put back after the control is filled anew; SelectNode is not run, so the
    // folder check is not repeated.
    if (selected_) view_.ShowSelected(*selected_);
}

// Called from SelectNode once the group is the selected one, which is why the remap and delete
// calls are not handed its path.
void TMacroGroups::MeetMissingFolder(const std::string& groupPath, const std::string& folder)
{
    switch (prompts_.ShowFolderError(groupPath, folder)) {
    case TFolderErrorChoice::Remap:
        EditProperties(false);
        return;
    case TFolderErrorChoice::DeleteGroup:
        RemoveGroup(true);
        return;
    case TFolderErrorChoice::Closed:
        // This enters SelectNode again, but for the root, which returns before the folder check,
        // so the prompt cannot repeat itself.
        MoveSelection(0);
        return;
    }
}
