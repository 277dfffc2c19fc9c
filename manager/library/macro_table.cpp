// The macro table: lookup by name, the rewriters and the list refresh they cause, the running count, loading and saving.
#include "manager/library/macro_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// Pads 7 to "07" and leaves 12 as "12"; a negative number is written as it is, so -1 gives "-1".
std::string TwoDigits(int32_t number)
{
    if (number >= 0 && number < 10) return "0" + std::to_string(number);
    return std::to_string(number);
}

// The run state of a line as the record reads it.
std::string_view RunStateOf(std::string_view line)
{
    // Only the first character of the field counts; an empty field gives an empty state, as substr
    // from 0 is valid there.
    return CutMacroLine(line)[static_cast<size_t>(TMacroField::RunState)].substr(0, 1);
}

// The line read back idle when it was saved running and is not running now.
std::string LoadedLine(std::string_view line, const TRunningNow& runningNow)
{
    // A line not marked running is returned byte for byte; only one that has to be reset goes
    // through parsing and rebuilding.
    if (!IsRunningState(RunStateOf(line))) return std::string(line);
    // With no `runningNow` given, no macro counts as running, and each line saved running is reset
    // to idle.
    if (runningNow && runningNow(MacroLineName(line))) return std::string(line);
    TSchedFields record = ParseMacroLine(line);
    record.RunState = kRunIdle;
    return BuildMacroLine(record);
}

} // namespace

// `end` is one past the highest index allowed: the line count for access, one more for an
// insertion. With three lines, index 3 passes in InsertRecord and throws in Line.
size_t TMacroTable::Checked(int32_t index, size_t end) const
{
    if (index < 0 || static_cast<size_t>(index) >= end)
        throw std::out_of_range("macro table index " + std::to_string(index) + " of " + std::to_string(lines_.size()));
    return static_cast<size_t>(index);
}

const std::string& TMacroTable::Line(int32_t index) const { return lines_[Checked(index, lines_.size())]; }

int32_t TMacroTable::FindMacro(std::string_view name) const
{
    // Even this const lookup may build the index, which is why `names_` is mutable.
    const std::optional<size_t> index = names_.Find(name, lines_);
    return index ? static_cast<int32_t>(*index) : -1;
}

TSchedFields TMacroTable::ReadMacroRecord(int32_t index) const { return ParseMacroLine(Line(index)); }

void TMacroTable::InsertRecord(int32_t index, const TSchedFields& record)
{
    const size_t at = Checked(index, lines_.size() + 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), BuildMacroLine(record));
    // Told after the insertion, because the index reads the new name from the line now at `at`.
    names_.Inserted(lines_, at);
}

void TMacroTable::AppendRecord(const TSchedFields& record) { AppendLine(BuildMacroLine(record)); }

void TMacroTable::AppendLine(std::string line)
{
    lines_.push_back(std::move(line));
    names_.Inserted(lines_, lines_.size() - 1);
}

void TMacroTable::Remove(int32_t index)
{
    const size_t at = Checked(index, lines_.size());
    // A copy, since the name is a view into the line that the next statement destroys.
    const std::string name(MacroLineName(lines_[at]));
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    names_.Removed(lines_, at, name);
}

int32_t TMacroTable::GetRunningMacros() const
{
    // Counted from the lines at each call, so there is no separate counter for the rewriters to
    // keep in step.
    return static_cast<int32_t>(
        std::count_if(lines_.begin(), lines_.end(), [](const std::string& line) { return IsRunningState(RunStateOf(line)); }));
}

void TMacroTable::SetNextRunTime(std::string_view name, int32_t hour, int32_t minute, std::string_view lastRunDate)
{
    RewriteByName(name, [&](TSchedFields& record) {
        record.Hour = TwoDigits(hour);
        record.Minute = TwoDigits(minute);
        record.LastRunDate = lastRunDate;
        record.RunState = kRunIdle;
    }, true);
}

void TMacroTable::AdvanceRepeatTime(std::string_view name, int32_t hour, int32_t minute)
{
    // Unlike SetNextRunTime this leaves the last-run date alone and marks the macro finished, not
    // idle.
    RewriteByName(name, [&](TSchedFields& record) {
        record.Hour = TwoDigits(hour);
        record.Minute = TwoDigits(minute);
        record.RunState = kRunFinished;
    }, true);
}

void TMacroTable::SetScheduleEnabled(std::string_view name, bool enabled, bool refresh)
{
    // Switching on resets the run state to idle just as switching off does.
    RewriteByName(name, [&](TSchedFields& record) {
        record.ScheduleEnabled = enabled ? "1" : "0";
        record.RunState = kRunIdle;
    }, refresh);
}

void TMacroTable::MarkMacroRunning(bool manual, std::string_view name, std::string_view lastRunDate)
{
    RewriteByName(name, [&](TSchedFields& record) {
        record.LastRunDate = lastRunDate;
        record.RunState = manual ? kRunManual : kRunRequested;
    }, false);
}

void TMacroTable::SetTriggerState(std::string_view state, std::string_view name)
{
    RewriteByName(name, [&](TSchedFields& record) {
        record.TriggerState = state;
        record.RunState = kRunIdle;
    }, false);
}

bool TMacroTable::RewriteRecord(int32_t index, const TRecordEdit& edit)
{
    const size_t at = Checked(index, lines_.size());
    std::string& stored = lines_[at];
    // Copied before the line is overwritten: Renamed needs the old name to find the entry to
    // release.
    const std::string oldName(MacroLineName(stored));
    TSchedFields record = ParseMacroLine(stored);
    // The edit works on a parsed copy, so if it throws, the line and the index are as before.
    edit(record);
    std::string line = BuildMacroLine(record);
    // Whole lines are compared: what counts is the rebuilt text, not whether the edit set a field.
    if (line == stored) return false;
    stored = std::move(line);
    names_.Renamed(lines_, at, oldName);
    return true;
}

void TMacroTable::RenameRecord(int32_t index, std::string_view newName)
{
    const size_t at = Checked(index, lines_.size());
    std::string& stored = lines_[at];
    const std::string oldName(MacroLineName(stored));
    const size_t colon = stored.find(':');
    // The colon stays with the tail: "Old:rest" renamed to New becomes "New:rest". A line without
    // a colon is replaced whole.
    stored = std::string(newName) + (colon == std::string::npos ? std::string() : stored.substr(colon));
    names_.Renamed(lines_, at, oldName);
}

void TMacroTable::RewriteByName(std::string_view name, const TRecordEdit& edit, bool refreshList)
{
    const int32_t index = FindMacro(name);
    if (index < 0) return;
    std::string group;
    const bool changed = RewriteRecord(index, [&](TSchedFields& record) {
        edit(record);
        // Taken after the edit, so an edit that moves the macro to another group is judged by the
        // new one.
        group = record.Group;
    });
    if (changed && refreshList) NoteLineChange(group);
}

void TMacroTable::NoteLineChange(const std::string& group)
{
    if (!list_) return;
    const std::string shown = list_->ShownGroup();
    // An exact comparison: a line in group "Work" does not refresh a list showing "Home", nor one
    // showing a group above or below "Work".
    if (shown != group && shown != kAllMacrosGroup) return;
    NoteListMayHaveChanged();
}

void TMacroTable::NoteListMayHaveChanged()
{
    if (!list_) return;
    // Marked before the hold is checked, so that HoldBackRefresh(false) finds it; several changes
    // during a hold end in one refresh.
    listChanged_ = true;
    if (!refreshHeldBack_) RefreshList();
}

void TMacroTable::RefreshList()
{
    // Cleared before the call, so a change noted while Refresh runs is not wiped out afterwards.
    listChanged_ = false;
    if (list_) list_->Refresh();
}

void TMacroTable::HoldBackRefresh(bool held)
{
    // A flag, not a count: one call with false ends the hold, however many calls with true came
    // before.
    refreshHeldBack_ = held;
    if (!held && listChanged_) RefreshList();
}

TFileOutcome TMacroTable::Load(const std::string& path, TSaveFileSystem& files, const TRunningNow& runningNow)
{
    std::error_code error;
    const std::optional<std::string> text = files.ReadWhole(path, error);
    if (error) return {error, Tr("Could not read the macros from") + " \"" + path + "\": " + error.message() + "."};
    // A missing file comes back as no text and no error, and so loads as an empty table.
    LoadText(text.value_or(std::string()), runningNow);
    return {};
}

void TMacroTable::LoadText(std::string_view text, const TRunningNow& runningNow)
{
    std::vector<std::string> lines;
    // One more than the line feeds, for a last line that has none; blank lines make this an upper
    // bound.
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line feed the rest of the text is the last line: "A\r\nB" gives A, then B, and
        // the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(LoadedLine(line, runningNow));
    }
    // The new lines are collected aside and moved in at the end, so a `runningNow` that throws
    // leaves the table as it was.
    lines_ = std::move(lines);
    // The old positions mean nothing for the new lines; the next lookup builds the index again.
    names_.Reset();
}

std::string TMacroTable::Text() const
{
    size_t size = 0;
    // Two more bytes for each line's CR LF, so the text is built in one allocation.
    for (const std::string& line : lines_) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines_) text.append(line).append("\r\n");
    return text;
}

TFileOutcome TMacroTable::Save(const std::string& path, TSaveFileSystem& files) const
{
    return SaveFileSafely(path, Text(), files);
}
