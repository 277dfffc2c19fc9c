// The text search: a folded-byte matcher fed a file block by block, and the search pass over the macro table that survives changes made while it pumps.
#include "manager/main_window/text_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "interpreter/file_access.h"
#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"

namespace {

constexpr std::string_view kScriptExtension = ".scp";

// Finds a pattern in bytes given a piece at a time (Knuth-Morris-Pratt over upper-cased bytes), so
// that a match across the pieces' edges is found as any other.
class TFoldedMatcher {
public:
    explicit TFoldedMatcher(std::string_view pattern) : pattern_(UpperCase(pattern)), fallback_(pattern_.size(), 0)
    {
        for (size_t i = 1, matched = 0; i < pattern_.size(); ++i) {
            while (matched > 0 && pattern_[i] != pattern_[matched]) matched = fallback_[matched - 1];
            if (pattern_[i] == pattern_[matched]) ++matched;
            fallback_[i] = matched;
        }
    }

    // True when the pattern ends with this byte.
    bool Feed(char byte)
    {
        const char folded = UpCaseChar(byte);
        while (matched_ > 0 && folded != pattern_[matched_]) matched_ = fallback_[matched_ - 1];
        if (folded == pattern_[matched_]) ++matched_;
        if (matched_ < pattern_.size()) return false;
        matched_ = fallback_[matched_ - 1];
        return true;
    }

    size_t Length() const { return pattern_.size(); }

private:
    std::string pattern_;
    // For each length matched, the longest proper prefix of it that is also its suffix.
    std::vector<size_t> fallback_;
    size_t matched_ = 0;
};

void Pump(const TSearchPump& pump)
{
    if (pump) pump();
}

bool ScriptHolds(const TSchedFields& record, const std::string& text, const TGroupFolderOf& groupFolder,
                 const TSearchPump& pump)
{
    const std::string script = FileInFolder(groupFolder(record.Group), record.Name + std::string(kScriptExtension));
    return FindTextInFile(text, script, pump) >= 0;
}

bool Matches(const TSchedFields& record, const std::string& text, const TGroupFolderOf& groupFolder,
             const TSearchPump& pump)
{
    return ScriptHolds(record, text, groupFolder, pump) || ContainsText(record.Name, text);
}

// The index after the record named `name` that stood at `index` before the pump: the line of that
// name nearest its old place, or the old place itself (within the table) when the record is gone.
int32_t NextIndexAfter(const TMacroTable& table, const std::string& name, int32_t index)
{
    const auto named = [&](int32_t at) { return SameText(MacroLineName(table.Line(at)), name); };
    if (index < table.Count() && named(index)) return index + 1;
    int32_t nearest = -1;
    for (int32_t at = 0; at < table.Count(); ++at)
        if (named(at) && (nearest < 0 || std::abs(at - index) < std::abs(nearest - index))) nearest = at;
    if (nearest >= 0) return nearest + 1;
    return std::min(index, table.Count());
}

} // namespace

int64_t FindTextInFile(std::string_view text, const std::string& path, const TSearchPump& pump, size_t blockSize)
{
    if (text.empty() || blockSize == 0 || !FileExists(path)) return -1;
    std::error_code error;
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return -1;
    TFoldedMatcher matcher(text);
    std::string block(blockSize, '\0');
    int64_t offset = 0;
    for (size_t read; (read = std::fread(block.data(), 1, block.size(), file.get())) > 0;) {
        Pump(pump);
        for (size_t i = 0; i < read; ++i, ++offset)
            if (matcher.Feed(block[i])) return offset + 1 - static_cast<int64_t>(matcher.Length());
    }
    return -1;
}

TSearchResult SearchMacros(const TMacroTable& table, const std::string& text, const TGroupFolderOf& groupFolder,
                           const TSearchPump& pump, const TSearchProgress& progress)
{
    TSearchResult result;
    if (text.empty()) return result;
    for (int32_t index = 0; index < table.Count();) {
        TSchedFields record = table.ReadMacroRecord(index);
        const bool found = Matches(record, text, groupFolder, pump);
        index = NextIndexAfter(table, record.Name, index);
        if (!found) continue;
        result.Found.push_back(std::move(record));
        if (progress) progress(result.Found.size());
    }
    return result;
}
