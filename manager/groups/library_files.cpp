// The macro table and the disk as the macro groups see them.
#include "manager/groups/library_files.h"

#include <system_error>

#include "manager/library/macro_field_check.h"

namespace {

// The groups count records in size_t and the table in int32_t; the cast does no range check.
int32_t IndexOf(size_t record) { return static_cast<int32_t>(record); }

} // namespace

size_t TTableGroupRecords::Count() const { return static_cast<size_t>(table_.Count()); }

std::string TTableGroupRecords::Name(size_t record) const { return table_.ReadMacroRecord(IndexOf(record)).Name; }

TRecordGroupFields TTableGroupRecords::GroupFields(size_t record) const
{
    const TSchedFields fields = table_.ReadMacroRecord(IndexOf(record));
    return {fields.Group, fields.QuickLaunch, fields.RunState};
}

bool TTableGroupRecords::RewriteGroupFields(size_t record, const TRecordGroupFields& fields)
{
    // Checked before the index is narrowed to the table's type.
    if (record >= Count()) return false;
    // All three values are checked before anything is written, so a refused value leaves the
    // record untouched instead of half changed.
    if (!MacroFieldProblem(TMacroField::Group, fields.Group).empty()) return false;
    if (!MacroFieldProblem(TMacroField::QuickLaunch, fields.QuickLaunch).empty()) return false;
    if (!MacroFieldProblem(TMacroField::RunState, fields.RunState).empty()) return false;
    // Only the three group fields are assigned; the callback leaves the record's other fields as
    // it gets them.
    table_.RewriteRecord(IndexOf(record), [&fields](TSchedFields& line) {
        line.Group = fields.Group;
        line.QuickLaunch = fields.QuickLaunch;
        line.RunState = fields.RunState;
    });
    return true;
}

std::optional<size_t> TTableGroupRecords::FindByName(const std::string& name) const
{
    const int32_t index = table_.FindMacro(name);
    // The table reports a missing macro with a negative index, which must not reach the cast,
    // where it would become a huge record number.
    if (index < 0) return std::nullopt;
    return static_cast<size_t>(index);
}

std::optional<std::string> TSafeWholeFiles::Read(const std::string& path)
{
    std::error_code error;
    std::optional<std::string> bytes = files_.ReadWhole(path, error);
    if (error) return std::nullopt;
    // No bytes and no error count as an empty file, not a failure; ParseGroupsDat turns such a
    // text into the first-run tree.
    return bytes ? std::move(bytes) : std::string();
}

bool TSafeWholeFiles::WriteWhole(const std::string& path, const std::string& bytes)
{
    return SaveFileSafely(path, bytes, files_).Succeeded();
}
