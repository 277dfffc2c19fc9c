// Fakes of what the macro groups ask for: a record table, prompts with answers given beforehand, a disk of files and folders, and a view that notes what it is told.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "manager/library/folder_paths.h"
#include "manager/groups/group_services.h"
#include "manager/groups/group_tree.h"

struct FakeRecord {
    std::string Name;
    TRecordGroupFields Fields;
};

class FakeRecords : public TGroupRecords {
public:
    std::vector<FakeRecord> Records;
    size_t Rewrites = 0;
    bool RefuseRewrites = false;

    size_t Count() const override { return Records.size(); }
    std::string Name(size_t record) const override { return Records.at(record).Name; }
    TRecordGroupFields GroupFields(size_t record) const override { return Records.at(record).Fields; }
    bool RewriteGroupFields(size_t record, const TRecordGroupFields& fields) override
    {
        if (RefuseRewrites) return false;
        ++Rewrites;
        Records.at(record).Fields = fields;
        return true;
    }
    std::optional<size_t> FindByName(const std::string& name) const override
    {
        for (size_t i = 0; i < Records.size(); ++i)
            if (Records[i].Name == name) return i;
        return std::nullopt;
    }

    std::vector<std::string> Groups() const
    {
        std::vector<std::string> groups;
        for (const FakeRecord& record : Records) groups.push_back(record.Fields.Group);
        return groups;
    }
    std::string QuickLaunches() const
    {
        std::string flags;
        for (const FakeRecord& record : Records) flags += record.Fields.QuickLaunch;
        return flags;
    }
};

class FakePrompts : public TGroupPrompts {
public:
    // Answers of the Group Properties dialog in turn; none left: cancelled.
    std::deque<std::optional<TGroupPropsAnswer>> PropsAnswers;
    TFolderErrorChoice FolderChoice = TFolderErrorChoice::Closed;
    std::vector<TGroupPropsRequest> PropsRequests;
    std::vector<std::string> FolderErrors;  // "path|folder"
    std::vector<std::string> Information;
    std::vector<std::string> Errors;

    std::optional<TGroupPropsAnswer> ShowGroupProperties(const TGroupPropsRequest& request) override
    {
        PropsRequests.push_back(request);
        if (PropsAnswers.empty()) return std::nullopt;
        std::optional<TGroupPropsAnswer> answer = PropsAnswers.front();
        PropsAnswers.pop_front();
        return answer;
    }
    TFolderErrorChoice ShowFolderError(const std::string& groupPath, const std::string& folder) override
    {
        FolderErrors.push_back(groupPath + "|" + folder);
        return FolderChoice;
    }
    void ShowInformation(const std::string& text) override { Information.push_back(text); }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
};

// Files by full path with their bytes, and folders; a path in Stuck does not move, one in Strayed
// leaves its folder but does not arrive, one in Unreadable cannot be read, one in Unwritable cannot
// be written.
class FakeDisk : public TGroupFiles, public TWholeFiles {
public:
    std::map<std::string, std::string> Files;
    std::set<std::string> Folders;
    std::set<std::string> Stuck;
    std::set<std::string> Strayed;
    std::set<std::string> Unreadable;
    std::set<std::string> Unwritable;
    std::vector<std::string> Moves;  // "file>folder" of every file handed to MoveInto

    bool FileExists(const std::string& path) const override { return Files.contains(path); }
    bool FolderExists(const std::string& path) const override { return Folders.contains(path); }
    TFilesNotMoved MoveInto(const std::vector<std::string>& files, const std::string& folder) override
    {
        if (!FolderExists(folder)) return {.Stayed = files, .Lost = {}};
        TFilesNotMoved notMoved;
        for (const std::string& file : files) {
            Moves.push_back(file + ">" + folder);
            const auto found = Files.find(file);
            if (Stuck.contains(file) || found == Files.end()) {
                notMoved.Stayed.push_back(file);
                continue;
            }
            const std::string bytes = found->second;
            Files.erase(found);
            if (Strayed.contains(file)) {
                notMoved.Lost.push_back(file);
                continue;
            }
            Files[FileInFolder(folder, file.substr(file.find_last_of('\\') + 1))] = bytes;
        }
        return notMoved;
    }
    std::optional<std::string> Read(const std::string& path) override
    {
        const auto found = Files.find(path);
        if (found == Files.end() || Unreadable.contains(path)) return std::nullopt;
        return found->second;
    }
    bool WriteWhole(const std::string& path, const std::string& bytes) override
    {
        if (Unwritable.contains(path)) return false;
        Files[path] = bytes;
        return true;
    }
};

class FakeView : public TGroupView {
public:
    size_t Listed = 0;
    std::vector<std::string> Lists;   // every group FillMacroList was given
    // The groups' current group as each fill began (the list keeps its selection for that group).
    std::vector<std::string> CurrentAtFill;
    std::function<std::string()> CurrentGroup;
    std::vector<size_t> Shown;        // every node ShowSelected was given
    // The node the tree control marks: a tree shown anew marks none.
    std::optional<size_t> Marked;
    std::vector<size_t> Expanded;
    std::optional<bool> CommandsEnabled;
    size_t TreesShown = 0;
    size_t SearchesEnded = 0;

    void ShowTree(const TGroupTree&) override
    {
        ++TreesShown;
        Marked.reset();
    }
    void ShowSelected(size_t node) override
    {
        Shown.push_back(node);
        Marked = node;
    }
    void ExpandNode(size_t node) override { Expanded.push_back(node); }
    void EnableGroupCommands(bool enabled) override { CommandsEnabled = enabled; }
    void FillMacroList(const std::string& currentGroup) override
    {
        Lists.push_back(currentGroup);
        if (CurrentGroup) CurrentAtFill.push_back(CurrentGroup());
    }
    void ShowStatus(const std::string&) override {}
    size_t ListedMacroCount() const override { return Listed; }
    void EndSearch() override { ++SearchesEnded; }
};
