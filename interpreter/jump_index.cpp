// Where the labels and subroutine starts of a line list stand, found by one forward scan and reused until the lines change.
#include "interpreter/jump_index.h"

#include "interpreter/line_shapes.h"
#include "interpreter/script_text.h"

// Finds labels and subroutine starts by name, either with a fresh scan or through tables that one
// pass over the lines fills. Names are kept both as written and trimmed, so a lookup picks a table
// instead of trimming again. The first lookup after Invalidate builds the tables from the lines it
// is given. Later lookups do not read the lines passed in, so an index serves one list and must be
// invalidated when that list changes.
std::optional<size_t> ScanForLabel(const std::vector<std::string>& lines, std::string_view name, bool trimLineNames)
{
    return ScanForward(lines, 0, [&](std::string_view line) { return IsLabelLine(line, name, trimLineNames); });
}

std::optional<size_t> ScanForSubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                             bool trimLineNames)
{
    return ScanForward(lines, 0,
                       [&](std::string_view line) { return IsSubroutineStartLine(line, name, trimLineNames); });
}

void TJumpIndex::Build(const std::vector<std::string>& lines)
{
    // Invalidate only drops the flag, and try_emplace keeps what it finds, so positions left from
    // the old lines would win over the new ones.
    labels_.clear();
    trimmedLabels_.clear();
    subroutines_.clear();
    trimmedSubroutines_.clear();
    // Visits the lines as a forward scan from the first line does; the first visit of a name wins.
    auto note = [](Positions& positions, std::string_view name, size_t index) {
        positions.try_emplace(std::string(name), index);
    };
    size_t index = 0;
    while (index < lines.size()) {
        const std::string& line = lines[index];
        if (const auto name = LabelLineName(line)) {
            note(labels_, *name, index);
            // The two tables can differ: with "LABEL> A" at index 2 and "LABEL>A" at 5, "A" is 5
            // as written but 2 trimmed.
            note(trimmedLabels_, TrimView(*name), index);
        }
        if (const auto name = SubroutineStartLineName(line)) {
            note(subroutines_, *name, index);
            note(trimmedSubroutines_, TrimView(*name), index);
        }
        index = IndexAfterBlockComment(lines, line, index + 1);
    }
    // Set last, so a build that throws is repeated by the next lookup.
    built_ = true;
}

std::optional<size_t> TJumpIndex::Lookup(const Positions& positions, std::string_view name)
{
    const auto found = positions.find(name);
    if (found == positions.end()) return std::nullopt;
    return found->second;
}

std::optional<size_t> TJumpIndex::Label(const std::vector<std::string>& lines, std::string_view name,
                                        bool trimLineNames)
{
    if (!built_) Build(lines);
    // Only the line names were trimmed; `name` is looked up exactly as the caller gives it.
    return Lookup(trimLineNames ? trimmedLabels_ : labels_, name);
}

std::optional<size_t> TJumpIndex::SubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                                  bool trimLineNames)
{
    if (!built_) Build(lines);
    return Lookup(trimLineNames ? trimmedSubroutines_ : subroutines_, name);
}
