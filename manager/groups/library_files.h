// The macro table and the disk as the macro groups see them: records by index, and group files saved whole.
#pragma once

#include <optional>
#include <string>

#include "manager/groups/group_services.h"
#include "manager/library/macro_table.h"
#include "manager/library/safe_save.h"

// The records of the macro table; a group path that the table cannot hold (a colon, a line break)
// is refused rather than written, so that no later field of the line shifts.
class TTableGroupRecords final : public TGroupRecords {
public:
    explicit TTableGroupRecords(TMacroTable& table) : table_(table) {}

    size_t Count() const override;
    std::string Name(size_t record) const override;
    TRecordGroupFields GroupFields(size_t record) const override;
    bool RewriteGroupFields(size_t record, const TRecordGroupFields& fields) override;
    std::optional<size_t> FindByName(const std::string& name) const override;

private:
    TMacroTable& table_;
};

// groups.dat and groups.ini, read whole and saved as safely as the macro table.
class TSafeWholeFiles final : public TWholeFiles {
public:
    explicit TSafeWholeFiles(TSaveFileSystem& files) : files_(files) {}

    std::optional<std::string> Read(const std::string& path) override;
    bool WriteWhole(const std::string& path, const std::string& bytes) override;

private:
    TSaveFileSystem& files_;
};
