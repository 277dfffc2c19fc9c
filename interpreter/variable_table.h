// Variable table of one script run: ordered entries with first-match lookup by upper-cased name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One variable. Every value is text (a byte string that may hold NUL).
struct TVariableTable {
    std::string VarName;   // upper-cased (a-z only)
    std::string VarValue;
    int32_t VarLine = 0;   // entry 0 only: the current line number
};

// Where the first entry of each name stands: open addressing over the hash of the name under the
// a-z letter-case rule, so that a lookup hashes the name as written once and mostly compares one name.
class TNameIndex {
public:
    std::optional<int32_t> Find(const std::vector<TVariableTable>& entries, std::string_view name) const;
    // Adds entry `index` unless an earlier entry has its name.
    void Add(const std::vector<TVariableTable>& entries, int32_t index);
    void Clear();

private:
    struct Slot {
        uint64_t Hash = 0;
        int32_t Entry = -1;  // none
    };
    // The slot that holds the name, or the free slot where it would go.
    size_t SlotOf(const std::vector<TVariableTable>& entries, std::string_view name, uint64_t hash) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two in number, at most half of them used
    size_t used_ = 0;
};

// Positions of the fixed entries.
inline constexpr int32_t kLineNumberEntry = 0;   // "_LINE_NUM", once the runner has named it
inline constexpr int32_t kVarExplicitEntry = 1;  // "VAREXPLICIT"
inline constexpr int32_t kIgnoreSpacesEntry = 2; // "IGNORESPACES"

// The variables of one run, indexed 0..Count(). Entry 0 exists from the start with an empty name;
// later entries come in the order in which they were first set and are never removed.
// A name lookup costs the same whatever the number of entries.
class tVarArray {
public:
    tVarArray();

    // The highest used index (0 while only entry 0 exists).
    int32_t Count() const { return static_cast<int32_t>(entries_.size()) - 1; }

    // Entry 0..Count().
    const TVariableTable& operator[](int32_t index) const { return entries_.at(static_cast<size_t>(index)); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

    // Position of the first entry whose name equals `name` upper-cased; none while Count() is 0.
    std::optional<int32_t> IndexOf(std::string_view name) const;
    // That entry, or null.
    const TVariableTable* Find(std::string_view name) const;

    // Replaces the value of entry `index` (0..Count()).
    void SetValue(int32_t index, std::string value);
    // The same, copied into the entry's own storage (no allocation while it is large enough); `value`
    // may view that entry's value itself.
    void AssignValue(int32_t index, std::string_view value);
    // Adds an entry at Count() + 1 named `name` upper-cased; returns its index. An earlier entry of
    // the same name keeps winning lookups (SetVariable searches before it appends).
    int32_t Append(std::string_view name, std::string value);

    // Names entry 0 "_LINE_NUM" (the runner, just before the first line).
    void NameLineNumberEntry();
    // Entry 0 takes `line` as its value text and its VarLine (the runner, before every line).
    void SetLineNumber(int32_t line);
    int32_t LineNumber() const { return entries_.front().VarLine; }

    // Changes whenever an entry is added or entry 0 is named, so that a lookup that found nothing
    // can be known to find nothing still.
    uint64_t NamesVersion() const { return namesVersion_; }

private:
    void IndexEntry(int32_t index);
    void RebuildIndex();

    std::vector<TVariableTable> entries_;
    TNameIndex firstIndexByName_;
    uint64_t namesVersion_ = 0;
};

// Sets a variable, creating it at the end when no entry has its name. While IGNORESPACES (entry 2)
// holds "1" the name is trimmed; the value is kept as given.
void SetVariable(std::string_view name, std::string value, tVarArray& table);
// The same with a value copied in place, for values set again and again (`value` may view a value
// of the table).
void SetVariableText(std::string_view name, std::string_view value, tVarArray& table);

// Where SetVariable last put the value of one name written on a script line: asked again when the name
// (its text or its place) or the table's names change.
struct TVariablePlace {
    std::string_view Name;
    uint64_t NamesVersion = 0;
    int32_t Entry = -1;  // none yet
};
// SetVariableText through the place kept for the name. `name` must keep its content while it keeps its place.
void SetVariableText(std::string_view name, std::string_view value, tVarArray& table, TVariablePlace& place);

// The two switches every run starts with: VAREXPLICIT and IGNORESPACES, both "0" (entries 1 and 2
// of a fresh table).
void SetRunStartSwitches(tVarArray& table);

// Whether IGNORESPACES (entry 2) holds "1": names and values are then trimmed where the language says so.
inline bool IgnoreSpacesOn(const tVarArray& table)
{
    if (table.Count() < kIgnoreSpacesEntry) return false;
    const std::string& value = table[kIgnoreSpacesEntry].VarValue;
    return value.size() == 1 && value[0] == '1';
}

// Gives a switch entry a value for as long as it lives, then the value it is told to restore.
// Does nothing when the table has no such entry yet.
class SwitchOverride {
public:
    SwitchOverride(tVarArray& table, int32_t index, std::string during, std::string restore);
    ~SwitchOverride();
    SwitchOverride(const SwitchOverride&) = delete;
    SwitchOverride& operator=(const SwitchOverride&) = delete;

private:
    tVarArray& table_;
    int32_t index_;
    std::string restore_;
    bool active_;
};

// Holds IGNORESPACES at "0" for as long as it lives, when it was "1".
class IgnoreSpacesSuspended {
public:
    explicit IgnoreSpacesSuspended(tVarArray& table);
    IgnoreSpacesSuspended(const IgnoreSpacesSuspended&) = delete;
    IgnoreSpacesSuspended& operator=(const IgnoreSpacesSuspended&) = delete;

private:
    std::optional<SwitchOverride> override_;
};
