// Variable table of one script run: ordered entries with first-match lookup by upper-cased name.
#include "interpreter/variable_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "interpreter/script_text.h"

namespace {

// Keeps a run's variables in entry order and finds them by name through a hash index that stores
// entry positions, not names. Setting a variable looks its name up first, then overwrites that
// entry or appends a new one and indexes it. Entry 0 is reserved for the line number. Each
// indexing step raises a names version, which lets callers keep an entry number and skip the
// lookup while the version stands. Value changes leave the version alone.
constexpr std::string_view kLineNumberName = "_LINE_NUM";
// Must be a power of two: probing masks hashes with the slot count minus one, and growth only
// doubles it.
constexpr size_t kFirstIndexSlots = 64;

// FNV-1a over the upper-cased bytes.
uint64_t NameHash(std::string_view name)
{
    // Upper-casing here must agree with SameText in SlotOf, or names differing only in case would
    // land on different probes.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(UpCaseChar(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::optional<int32_t> TNameIndex::Find(const std::vector<TVariableTable>& entries, std::string_view name) const
{
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[SlotOf(entries, name, NameHash(name))];
    if (slot.Entry < 0) return std::nullopt;
    return slot.Entry;
}

void TNameIndex::Add(const std::vector<TVariableTable>& entries, int32_t index)
{
    // Keeps at least half the slots free, so every probe ends. With 64 slots the 33rd name grows
    // the table to 128, since 33 * 2 exceeds 64.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::string& name = entries[static_cast<size_t>(index)].VarName;
    const uint64_t hash = NameHash(name);
    Slot& slot = slots_[SlotOf(entries, name, hash)];
    if (slot.Entry >= 0) return;
    slot = {hash, index};
    ++used_;
}

void TNameIndex::Clear()
{
    slots_.clear();
    used_ = 0;
}

// Gives the slot holding the name, or the free one where it would go. The slots must not be empty.
// The probe wraps: with 64 slots, 63 is followed by 0.
size_t TNameIndex::SlotOf(const std::vector<TVariableTable>& entries, std::string_view name, uint64_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.Entry < 0) return at;
        if (slot.Hash == hash && SameText(entries[static_cast<size_t>(slot.Entry)].VarName, name)) return at;
    }
}

// The names held are distinct: each goes to the first free slot of its probe.
void TNameIndex::Grow()
{
    const size_t slots = std::max(kFirstIndexSlots, slots_.size() * 2);
    const std::vector<Slot> held = std::exchange(slots_, std::vector<Slot>(slots));
    const size_t mask = slots - 1;
    for (const Slot& slot : held) {
        if (slot.Entry < 0) continue;
        // The stored hash is reused, so growing needs no access to the entries.
        size_t at = slot.Hash & mask;
        while (slots_[at].Entry >= 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

tVarArray::tVarArray() : entries_(1)
{
    IndexEntry(kLineNumberEntry);
}

std::optional<int32_t> tVarArray::IndexOf(std::string_view name) const
{
    // With nothing appended yet, even the line number entry is not found.
    if (Count() == 0) return std::nullopt;
    return firstIndexByName_.Find(entries_, name);
}

const TVariableTable* tVarArray::Find(std::string_view name) const
{
    const auto index = IndexOf(name);
    return index ? &entries_[static_cast<size_t>(*index)] : nullptr;
}

void tVarArray::SetValue(int32_t index, std::string value)
{
    entries_.at(static_cast<size_t>(index)).VarValue = std::move(value);
}

void tVarArray::AssignValue(int32_t index, std::string_view value)
{
    std::string& target = entries_.at(static_cast<size_t>(index)).VarValue;
    // A value of the same length (a counter, the same folder again) is copied over the old one.
    if (target.size() == value.size()) {
        // The value may be a view of this same string, so the copy must allow overlap.
        std::memmove(target.data(), value.data(), value.size());
        return;
    }
    target.assign(value.data(), value.size());
}

// Does not look for an existing entry: a duplicate name is stored, but lookups still give the
// first one.
int32_t tVarArray::Append(std::string_view name, std::string value)
{
    entries_.push_back(TVariableTable{UpperCase(name), std::move(value), 0});
    IndexEntry(Count());
    return Count();
}

void tVarArray::NameLineNumberEntry()
{
    TVariableTable& lineEntry = entries_.front();
    if (lineEntry.VarName == kLineNumberName) return;
    lineEntry.VarName = kLineNumberName;
    // The index still holds the hash of the old name, so renaming needs a full rebuild.
    RebuildIndex();
}

void tVarArray::SetLineNumber(int32_t line)
{
    std::array<char, 16> digits;
    const auto converted = std::to_chars(digits.data(), digits.data() + digits.size(), line);
    TVariableTable& lineEntry = entries_.front();
    // to_chars writes no terminator, so the length comes from its end pointer.
    lineEntry.VarValue.assign(digits.data(), static_cast<size_t>(converted.ptr - digits.data()));
    lineEntry.VarLine = line;
}

// Keeps the first position of a name: a later entry of the same name never shadows an earlier one.
void tVarArray::IndexEntry(int32_t index)
{
    ++namesVersion_;
    firstIndexByName_.Add(entries_, index);
}

void tVarArray::RebuildIndex()
{
    firstIndexByName_.Clear();
    for (int32_t index = 0; index <= Count(); ++index) IndexEntry(index);
}

void SetVariable(std::string_view name, std::string value, tVarArray& table)
{
    if (IgnoreSpacesOn(table)) name = TrimView(name);
    if (const auto index = table.IndexOf(name)) {
        table.SetValue(*index, std::move(value));
        return;
    }
    table.Append(name, std::move(value));
}

void SetVariableText(std::string_view name, std::string_view value, tVarArray& table)
{
    if (IgnoreSpacesOn(table)) name = TrimView(name);
    if (const auto index = table.IndexOf(name)) {
        table.AssignValue(*index, value);
        return;
    }
    table.Append(name, std::string(value));
}

void SetVariableText(std::string_view name, std::string_view value, tVarArray& table, TVariablePlace& place)
{
    if (IgnoreSpacesOn(table)) name = TrimView(name);
    // The name is compared by address and length only, so its characters must not change while the
    // place is in use.
    if (place.Entry >= 0 && place.NamesVersion == table.NamesVersion() && place.Name.data() == name.data() &&
        place.Name.size() == name.size()) {
        table.AssignValue(place.Entry, value);
        return;
    }
    const auto index = table.IndexOf(name);
    const int32_t entry = index ? *index : table.Append(name, std::string(value));
    if (index) table.AssignValue(entry, value);
    // The version is read after Append, which raises it; an earlier reading would never match.
    place = {name, table.NamesVersion(), entry};
}

// On a fresh table these become entries 1 and 2. The switches are read by entry number, so no
// other variable may be appended before them.
void SetRunStartSwitches(tVarArray& table)
{
    SetVariable("VAREXPLICIT", "0", table);
    SetVariable("IGNORESPACES", "0", table);
}

SwitchOverride::SwitchOverride(tVarArray& table, int32_t index, std::string during, std::string restore)
    : table_(table), index_(index), restore_(std::move(restore)), active_(table.Count() >= index)
{
    if (active_) table_.SetValue(index_, std::move(during));
}

SwitchOverride::~SwitchOverride()
{
    // Runs during unwinding too, so an exception in a nested resolution still puts the switch
    // back.
    if (active_) table_.SetValue(index_, std::move(restore_));
}

IgnoreSpacesSuspended::IgnoreSpacesSuspended(tVarArray& table)
{
    if (IgnoreSpacesOn(table)) override_.emplace(table, kIgnoreSpacesEntry, "0", "1");
}
