// The macro table "macros.dat": its lines in table order, found by name, rewritten a field at a time, loaded and saved whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/library/macro_name_index.h"
#include "manager/library/safe_save.h"

inline constexpr std::string_view kMacroTableFileName = "macros.dat";
// What the macro list shows when it shows every group.
inline constexpr std::string_view kAllMacrosGroup = "All Macros";

// The group field of a macro made while the list shows that group: the root of every group is none,
// so a macro made there belongs to the top level.
inline std::string GroupFieldOf(std::string_view shownGroup)
{
    return shownGroup == kAllMacrosGroup ? std::string() : std::string(shownGroup);
}

// The macro list of the main window, as far as the table needs it.
class TMacroListView {
public:
    virtual ~TMacroListView() = default;
    // The group path the list shows, or "All Macros".
    virtual std::string ShownGroup() const = 0;
    virtual void Refresh() = 0;
};

// Whether the macro of a name is running in this process.
using TRunningNow = std::function<bool(std::string_view name)>;
// A change made to a record.
using TRecordEdit = std::function<void(TSchedFields&)>;

class TMacroTable {
public:
    // ---- Lines: an index stays valid until the table's lines are added or removed. An index out of
    // the table throws std::out_of_range.
    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    const std::string& Line(int32_t index) const;
    // The index of the first line whose name equals `name`, letters a to z taken as upper case; -1 for none.
    int32_t FindMacro(std::string_view name) const;
    TSchedFields ReadMacroRecord(int32_t index) const;
    // Before the line at `index`; at Count(), after the last.
    void InsertRecord(int32_t index, const TSchedFields& record);
    void AppendRecord(const TSchedFields& record);
    // The line as it is, after the last (a record of fewer fields than the table writes, such as a
    // recorded macro's).
    void AppendLine(std::string line);
    void Remove(int32_t index);
    // The lines whose run state counts as running.
    int32_t GetRunningMacros() const;

    // ---- Rewriters: each finds the macro by name, sets its fields and rebuilds the line; a name not
    // in the table does nothing. Those that refresh the macro list do so only when the line changed.
    // The next scheduled run (hour and minute) and the last-run date; the macro idle. Refreshes.
    void SetNextRunTime(std::string_view name, int32_t hour, int32_t minute, std::string_view lastRunDate);
    // The next repeat time (hour and minute); the macro finished. Refreshes.
    void AdvanceRepeatTime(std::string_view name, int32_t hour, int32_t minute);
    // The schedule on or off; the macro idle. Refreshes when `refresh` is true.
    void SetScheduleEnabled(std::string_view name, bool enabled, bool refresh);
    // The last-run date; the macro running, manual or scheduled. Never refreshes.
    void MarkMacroRunning(bool manual, std::string_view name, std::string_view lastRunDate);
    // The trigger state; the macro idle. Never refreshes.
    void SetTriggerState(std::string_view state, std::string_view name);
    // Applies `edit` to the record of the line at `index` and rebuilds the line in its place; true when
    // the line changed. Never refreshes: the caller knows what its edit means to the list.
    bool RewriteRecord(int32_t index, const TRecordEdit& edit);
    // Gives the line at `index` the name `newName`: the text before its first colon replaced, the rest
    // of the line kept byte for byte. Never refreshes.
    void RenameRecord(int32_t index, std::string_view newName);

    // ---- The macro list: a rewrite of a line in the group the list shows (or of any line while it shows
    // "All Macros") marks it changed and refreshes it at once, unless refreshing is held back; when
    // the hold ends, a list marked changed meanwhile is refreshed. The table does not own the list.
    void AttachList(TMacroListView* list) { list_ = list; }
    void HoldBackRefresh(bool held);
    bool ListChanged() const { return listChanged_; }
    // What the list shows may have changed besides the lines (a run wrote a script file): it is
    // refreshed as after a rewrite of a line it shows.
    void NoteListMayHaveChanged();

    // ---- The file. Lines end with CR LF or LF alone; lines with no text are not macros. A record left
    // running by an earlier process (one not running now in this one) is read back idle.
    // Replaces the table by the file's lines; a missing file gives an empty table. On failure the table
    // is unchanged.
    TFileOutcome Load(const std::string& path, TSaveFileSystem& files, const TRunningNow& runningNow = {});
    void LoadText(std::string_view text, const TRunningNow& runningNow = {});
    // The lines, each ended by CR LF.
    std::string Text() const;
    TFileOutcome Save(const std::string& path, TSaveFileSystem& files) const;

private:
    void RewriteByName(std::string_view name, const TRecordEdit& edit, bool refreshList);
    size_t Checked(int32_t index, size_t end) const;
    void NoteLineChange(const std::string& group);
    void RefreshList();

    std::vector<std::string> lines_;
    // Lookups by name are made for every record many times over (the catch-up, each tick, each run).
    mutable TMacroNameIndex names_;
    TMacroListView* list_ = nullptr;
    bool listChanged_ = false;
    bool refreshHeldBack_ = false;
};

// The path of the macro table in the data folder (which ends with its separator, or is empty).
inline std::string MacroTablePath(const std::string& dataFolder) { return dataFolder + std::string(kMacroTableFileName); }
