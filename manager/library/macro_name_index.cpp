// The name index of the macro table: built from the lines once, then moved along with each line added, removed or renamed.
#include "manager/library/macro_name_index.h"

#include <cstdint>

#include "interpreter/script_text.h"
#include "manager/library/macro_line.h"

// Folds letters as SameText does in TSameName: two names that compare equal but hashed apart could
// sit in different buckets, and a lookup of one would miss the other.
size_t TMacroNameIndex::TNameHash::operator()(std::string_view name) const
{
    // FNV-1a over the bytes with a to z taken as upper case.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(UpCaseChar(c));
        hash *= 16777619u;
    }
    return hash;
}

bool TMacroNameIndex::TSameName::operator()(std::string_view first, std::string_view second) const
{
    return SameText(first, second);
}

std::optional<size_t> TMacroNameIndex::Find(std::string_view name, const std::vector<std::string>& lines)
{
    // `lines` is read only here; later answers come from the map alone, so each change to the
    // lines must be reported.
    if (!built_) Build(lines);
    const auto found = first_.find(name);
    if (found == first_.end()) return std::nullopt;
    return found->second;
}

void TMacroNameIndex::Reset()
{
    first_.clear();
    built_ = false;
}

void TMacroNameIndex::Build(const std::vector<std::string>& lines)
{
    first_.clear();
    first_.reserve(lines.size());
    // try_emplace keeps an existing entry, so the lowest position wins: lines named A, B, a give A
    // at 0 and B at 1.
    for (size_t at = 0; at < lines.size(); ++at) first_.try_emplace(std::string(MacroLineName(lines[at])), at);
    built_ = true;
}

void TMacroNameIndex::Claim(std::string_view name, size_t at)
{
    const auto [entry, added] = first_.try_emplace(std::string(name), at);
    if (!added && entry->second > at) entry->second = at;
}

void TMacroNameIndex::Release(TFirstLines::iterator entry, const std::vector<std::string>& lines, size_t from)
{
    for (size_t at = from; at < lines.size(); ++at) {
        if (SameText(MacroLineName(lines[at]), entry->first)) {
            entry->second = at;
            return;
        }
    }
    first_.erase(entry);
}

void TMacroNameIndex::Inserted(const std::vector<std::string>& lines, size_t at)
{
    // Nothing to move yet: the first Find builds from the lines as they are by then.
    if (!built_) return;
    // A line added at the end moves none.
    if (at + 1 < lines.size())
        for (auto& [name, first] : first_)
            if (first >= at) ++first;
    // Claimed after the shift, or the new entry would be moved too. With B at 1, inserting another
    // B at 1 first moves the entry to 2, then sets it back to 1.
    Claim(MacroLineName(lines[at]), at);
}

void TMacroNameIndex::Removed(const std::vector<std::string>& lines, size_t at, std::string_view removedName)
{
    if (!built_) return;
    const auto removed = first_.find(removedName);
    // Decided before the shift, which brings an entry from `at` + 1 down to `at`. The loop changes
    // only values, so the iterator stays good for Release.
    const bool wasFirst = removed != first_.end() && removed->second == at;
    for (auto& [name, first] : first_)
        if (first > at) --first;
    if (wasFirst) Release(removed, lines, at);
}

void TMacroNameIndex::Renamed(const std::vector<std::string>& lines, size_t at, std::string_view oldName)
{
    if (!built_) return;
    const std::string_view newName = MacroLineName(lines[at]);
    // A change of case alone keeps the entry; its key has the old spelling, which still compares
    // equal.
    if (SameText(oldName, newName)) return;
    const auto old = first_.find(oldName);
    // The search starts after `at`: the entry pointed here, so no earlier line has the old name.
    if (old != first_.end() && old->second == at) Release(old, lines, at + 1);
    Claim(newName, at);
}
