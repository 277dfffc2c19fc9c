// TMacroGroups: macros' files moved between group folders: macros dropped on a group, and a group given a new folder.
#include "manager/groups/macro_groups.h"

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"

namespace {

// The files a macro may have, each <name> and one of these.
constexpr std::string_view kMacroFileExtensions[] = {".scp", ".mac", ".pwd"};

} // namespace

// A group whose folder has gone takes no macros: their files would have nowhere to go. Otherwise
// the records take the target group whatever happens to the files, and a file that did not move is
// named in the report.
void TMacroGroups::DropMacros(std::optional<size_t> target, const std::vector<std::string>& macroNames)
{
    if (!target || *target == 0 || *target >= tree_.Count()) return;
    const std::string path = tree_.PathOf(*target);
    const std::string folder = GroupFolder(path);
    if (!files_.FolderExists(folder)) {
        prompts_.ShowInformation(Tr(kMissingGroupFolderText));
        return;
    }
    std::vector<std::string> moving;
    bool kept = true;
    for (const std::string& name : macroNames) {
        const std::optional<size_t> record = records_.FindByName(name);
        if (!record) continue;
        TRecordGroupFields fields = records_.GroupFields(*record);
        const std::string ownFolder = GroupFolder(fields.Group);
        fields.Group = path;
        kept = records_.RewriteGroupFields(*record, fields) && kept;
        if (ownFolder == folder) continue;
        const std::vector<std::string> files = MacroFilesIn(ownFolder, name);
        moving.insert(moving.end(), files.begin(), files.end());
    }
    if (!kept) ReportRecordsNotKept();
    MoveFiles(moving, folder);
    ShowGroup(currentGroup_);
}

// Only the group's own macros move: another group may share the folder.
void TMacroGroups::MoveGroupFiles(const std::string& groupPath, const std::string& from, const std::string& to)
{
    std::vector<std::string> moving;
    for (size_t record = 0; record < records_.Count(); ++record) {
        if (!SameText(records_.GroupFields(record).Group, groupPath)) continue;
        const std::vector<std::string> files = MacroFilesIn(from, records_.Name(record));
        moving.insert(moving.end(), files.begin(), files.end());
    }
    MoveFiles(moving, to);
}

std::vector<std::string> TMacroGroups::MacroFilesIn(const std::string& folder, const std::string& macroName) const
{
    std::vector<std::string> files;
    for (const std::string_view extension : kMacroFileExtensions) {
        std::string path = FileInFolder(folder, macroName + std::string(extension));
        if (files_.FileExists(path)) files.push_back(std::move(path));
    }
    return files;
}

void TMacroGroups::MoveFiles(const std::vector<std::string>& files, const std::string& folder)
{
    if (files.empty()) return;
    const TFilesNotMoved notMoved = files_.MoveInto(files, folder);
    if (notMoved.Empty()) return;
    std::string report;
    const auto list = [&report](const std::string& heading, const std::vector<std::string>& names) {
        if (names.empty()) return;
        if (!report.empty()) report.append("\r\n\r\n");
        report.append(heading);
        for (const std::string& name : names) report.append("\r\n").append(name);
    };
    list(Tr("These files could not be moved to") + " " + folder + " " + Tr("and are still where they were:"), notMoved.Stayed);
    list(Tr("These files left their folder but are not in") + " " + folder + ":", notMoved.Lost);
    prompts_.ShowError(report);
}
