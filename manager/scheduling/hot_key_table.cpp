// The hot-key table and the clash test of hot-key codes.
#include "manager/scheduling/hot_key_table.h"

#include "manager/scheduling/hot_key_text.h"

namespace {

// Ties hot-key ids to macros, resolves a pressed id back to its macro, and tests codes for
// clashes. Entries keep the index and name a macro had at Build, so the table has to be rebuilt
// after edits; Find checks both against the present macro table, and a stale entry yields nothing
// rather than a macro of another name. The clash test reads the macro table directly and does not
// depend on Build.
constexpr std::string_view kShortcutPrefix = "VK-";

// A code as it registers: a one-character code is Ctrl+Alt and that character.
std::string FullCode(std::string_view code)
{
    if (code.size() == 1) return "1" + std::string(code);
    return std::string(code);
}

bool CodesClash(const std::string& candidate, const std::string& other)
{
    if (candidate == other) return true;
    const bool shortcutCandidate = candidate.starts_with(kShortcutPrefix);
    // Two codes of the same kind clash only when equal, which is settled above. Display texts
    // decide between the kinds: "VK-Ctrl+K" and "5K" both show as CTRL+K.
    if (shortcutCandidate == other.starts_with(kShortcutPrefix)) return false;
    const std::string text = HotKeyToText(candidate);
    return !text.empty() && text == HotKeyToText(other);
}

} // namespace

void THotKeyTable::Build(const TMacroTable& macros, const TKeyboardLayout& layout, const THotKeyIdSource& idOf)
{
    entries_.clear();
    for (int32_t index = 0; index < macros.Count() && entries_.size() < kMaxEntries; ++index) {
        TSchedFields record = macros.ReadMacroRecord(index);
        if (record.HotKey.empty()) continue;
        const auto key = ParseHotKeyCode(record.HotKey, layout);
        if (!key) continue;
        const uint16_t id = idOf(record.HotKey);
        if (id == 0) continue;
        entries_.push_back({id, std::move(record.Name), index, std::move(record.HotKey), *key});
    }
}

std::optional<THotKeyEntry> THotKeyTable::Find(uint16_t id, const TMacroTable& macros) const
{
    // Macros with equal codes share an id, so when the first entry is stale a later one with that
    // id can still answer.
    for (const THotKeyEntry& entry : entries_) {
        if (entry.Id != id || entry.Index >= macros.Count()) continue;
        if (MacroLineName(macros.Line(entry.Index)) == entry.Name) return entry;
    }
    return std::nullopt;
}

bool IsHotKeyAvailable(const TMacroTable& macros, std::string_view code, std::string_view macroName)
{
    if (code.empty()) return true;
    // A bare "A" has no display text; as "1A" it shows CTRL+ALT+A and can match "VK-Ctrl+Alt+A".
    const std::string candidate = FullCode(code);
    for (int32_t index = 0; index < macros.Count(); ++index) {
        const TSchedFields record = macros.ReadMacroRecord(index);
        if (record.Name == macroName || record.HotKey.empty()) continue;
        if (CodesClash(candidate, FullCode(record.HotKey))) return false;
    }
    return true;
}
