// What the macro groups ask of the rest of the program: the macro records, the prompts, the file system, whole-file reads and writes, and the view.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/check_state.h"

class TGroupTree;

// The fields of a macro record the groups read and rewrite.
struct TRecordGroupFields {
    std::string Group;        // the group path ("W\R"); empty for none
    std::string QuickLaunch;  // "N" when the macro is not offered for quick launch, otherwise "Y"
    std::string RunState;

    bool operator==(const TRecordGroupFields&) const = default;
};

// The macro table ("macros.dat"), record by record.
class TGroupRecords {
public:
    virtual ~TGroupRecords() = default;
    virtual size_t Count() const = 0;
    virtual std::string Name(size_t record) const = 0;
    virtual TRecordGroupFields GroupFields(size_t record) const = 0;
    // Rewrites the fields of the record where it stands; false when the table could not keep them.
    virtual bool RewriteGroupFields(size_t record, const TRecordGroupFields& fields) = 0;
    virtual std::optional<size_t> FindByName(const std::string& name) const = 0;
};


// What the Group Properties dialog opens with.
struct TGroupPropsRequest {
    std::string Name;
    std::string Folder;
    TCheckState QuickLaunch = TCheckState::Unchecked;
    bool QuickLaunchVisible = true;
    bool CancelEnabled = true;
};

// What the user left in it on OK.
struct TGroupPropsAnswer {
    std::string Name;
    std::string Folder;
    TCheckState QuickLaunch = TCheckState::Unchecked;
};

// The buttons of the dialog for a group whose folder is missing.
enum class TFolderErrorChoice { Remap, DeleteGroup, Closed };

class TGroupPrompts {
public:
    virtual ~TGroupPrompts() = default;
    // None when the dialog was cancelled or closed.
    virtual std::optional<TGroupPropsAnswer> ShowGroupProperties(const TGroupPropsRequest& request) = 0;
    virtual TFolderErrorChoice ShowFolderError(const std::string& groupPath, const std::string& folder) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

// The files of a move that did not arrive: those still where they were, and those that left their
// folder but are not in the target folder either.
struct TFilesNotMoved {
    std::vector<std::string> Stayed;
    std::vector<std::string> Lost;

    bool Empty() const { return Stayed.empty() && Lost.empty(); }
};

class TGroupFiles {
public:
    virtual ~TGroupFiles() = default;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool FolderExists(const std::string& path) const = 0;
    // Moves the files into the existing `folder` in one operation, a file there of the same name
    // replaced (never a new name made for a collision). A folder that is not there moves nothing.
    virtual TFilesNotMoved MoveInto(const std::vector<std::string>& files, const std::string& folder) = 0;
};

// Reads and writes of groups.dat and groups.ini.
class TWholeFiles {
public:
    virtual ~TWholeFiles() = default;
    // The file's bytes; none when it cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // Puts `bytes` in the place of the file at once: a reader finds the old text or the new one,
    // never half of each. False when that failed.
    virtual bool WriteWhole(const std::string& path, const std::string& bytes) = 0;
};

// The group tree control, the macro list beside it and the status panel.
class TGroupView {
public:
    virtual ~TGroupView() = default;
    // The tree changed: the control shows it anew.
    virtual void ShowTree(const TGroupTree& tree) = 0;
    // The groups moved the selection to the node themselves: the control marks it, without
    // handing the change back to TMacroGroups::SelectNode.
    virtual void ShowSelected(size_t node) = 0;
    virtual void ExpandNode(size_t node) = 0;
    // The Delete Group and Group Properties commands.
    virtual void EnableGroupCommands(bool enabled) = 0;
    // Fills the macro list with the macros of the group path ("All Macros": every macro).
    virtual void FillMacroList(const std::string& currentGroup) = 0;
    virtual void ShowStatus(const std::string& currentGroup) = 0;
    virtual size_t ListedMacroCount() const = 0;
    // Ends a search of the macro list, so that the list shows a group again.
    virtual void EndSearch() = 0;
};

// The user's rule for group names: the problem with `name` as the message to show, or empty
// when the name may be used.
using TGroupNameRule = std::function<std::string(const std::string& name)>;

struct TGroupServices {
    TGroupRecords& Records;
    TGroupPrompts& Prompts;
    TGroupFiles& Files;
    TWholeFiles& WholeFiles;
    TGroupView& View;
};
