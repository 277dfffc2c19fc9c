// The first line of each macro name in the macro table, kept beside its lines, so that a lookup by name does not walk the table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Names are compared as the table compares them: letters a to z in either case are the same, every
// other byte only itself. The index is built at the first lookup after the lines were replaced, and
// from then on follows each change it is told of, made to the lines just before.
class TMacroNameIndex {
public:
    // The position of the first line of that name; none when no line has it.
    std::optional<size_t> Find(std::string_view name, const std::vector<std::string>& lines);

    // The lines were replaced whole.
    void Reset();
    // A line was put at `at`; those from there on moved one down.
    void Inserted(const std::vector<std::string>& lines, size_t at);
    // The line at `at`, of the name `removedName`, was taken out; those after it moved one up.
    void Removed(const std::vector<std::string>& lines, size_t at, std::string_view removedName);
    // The line at `at` was called `oldName` and has its present name now.
    void Renamed(const std::vector<std::string>& lines, size_t at, std::string_view oldName);

private:
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct TSameName {
        using is_transparent = void;
        bool operator()(std::string_view first, std::string_view second) const;
    };
    using TFirstLines = std::unordered_map<std::string, size_t, TNameHash, TSameName>;

    void Build(const std::vector<std::string>& lines);
    // The entry of `name` points at `at` now, unless a line before it has that name.
    void Claim(std::string_view name, size_t at);
    // The entry that pointed at `at`, whose line no longer has that name there, goes to the next line
    // of the name from `from` on, or away.
    void Release(TFirstLines::iterator entry, const std::vector<std::string>& lines, size_t from);

    TFirstLines first_;
    bool built_ = false;
};
