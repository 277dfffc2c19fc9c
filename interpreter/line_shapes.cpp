// The line shapes that the flow scans recognise (labels, subroutines, loops, block ends, block comments) and the scans over a line list.
#include "interpreter/line_shapes.h"

#include <algorithm>
#include <cstdint>

#include "interpreter/command_names.h"
#include "interpreter/script_text.h"

namespace {

// Where the name of each keyword line starts: after the keyword and its ">".
constexpr size_t kLabelNameStart = 6;
// Shared by "SRT>" and "END>", which are both four characters long.
constexpr size_t kSubroutineNameStart = 4;
constexpr size_t kLoopNameStart = 7;

// The name a line of the shape keyword ">" name carries, or none when it is no such line.
std::optional<std::string_view> NamedLineName(std::string_view line, std::string_view keyword, size_t nameStart)
{
    // Only the left side is trimmed, so blanks after the name stay part of it unless the caller
    // trims them.
    const std::string_view trimmed = TrimLeftView(line);
    if (!StartsWithText(trimmed, keyword)) return std::nullopt;
    // A keyword line without a name gives an empty name, not none: "SRT>" has size 4, which is not
    // above the start 4. The test also keeps substr within range.
    return trimmed.size() > nameStart ? trimmed.substr(nameStart) : std::string_view();
}

// A line of the shape keyword ">" name whose name equals `name` exactly; the line's name is
// trimmed first when `trimLineName` is set.
bool IsNamedLine(std::string_view line, std::string_view keyword, size_t nameStart, std::string_view name,
                 bool trimLineName)
{
    const std::optional<std::string_view> lineName = NamedLineName(line, keyword, nameStart);
    if (!lineName) return false;
    return (trimLineName ? TrimView(*lineName) : *lineName) == name;
}

// The line that opens the block comment which the line at `closing` ends.
std::optional<size_t> FindBlockCommentStart(const std::vector<std::string>& lines, size_t closing)
{
    // Counting from closing + 1 and lowering before use visits `closing` first and index 0 last,
    // without the unsigned index wrapping inside the loop.
    for (size_t index = closing + 1; index-- > 0;)
        if (BeginsBlockComment(lines[index])) return index;
    return std::nullopt;
}

} // namespace

bool BeginsBlockComment(std::string_view line) { return TrimLeftView(line).starts_with("/*"); }
bool EndsBlockComment(std::string_view line) { return TrimRightView(line).ends_with("*/"); }
bool OpensBlockComment(std::string_view line) { return BeginsBlockComment(line) && !EndsBlockComment(line); }

size_t IndexAfterBlockComment(const std::vector<std::string>& lines, std::string_view line, size_t next)
{
    if (!OpensBlockComment(line)) return next;
    // The opening line itself is not looked at again. With `next` 5 and the closing line at 7 the
    // result is 8; without a closing line it is the list size, which ends the caller's loop.
    for (; next < lines.size(); ++next)
        if (EndsBlockComment(lines[next])) return next + 1;
    return lines.size();
}

bool IsLabelLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "LABEL", kLabelNameStart, name, trim);
}

bool IsSubroutineStartLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "SRT", kSubroutineNameStart, name, trim);
}

bool IsSubroutineEndLine(std::string_view line, std::string_view name, bool trim)
{
    // The marker test has to exclude block ends, because "ENDIF" also starts with "END" and its
    // text from position 4 is "F": it would otherwise end a subroutine named "F".
    return !IsBlockOrDialogEndMarker(line) && IsNamedLine(line, "END", kSubroutineNameStart, name, trim);
}

bool IsLoopStartLine(std::string_view line, std::string_view name, bool trim)
{
    return IsNamedLine(line, "REPEAT", kLoopNameStart, name, trim);
}

std::optional<std::string_view> LabelLineName(std::string_view line)
{
    return NamedLineName(line, "LABEL", kLabelNameStart);
}

std::optional<std::string_view> SubroutineStartLineName(std::string_view line)
{
    return NamedLineName(line, "SRT", kSubroutineNameStart);
}

bool IsBlockOrDialogEndMarker(std::string_view line)
{
    return ContainsText(line, "ENDDIA") || ContainsText(line, "ENDIF");
}

bool IsBlockEndLine(std::string_view line) { return StartsWithText(TrimLeftView(line), "ENDIF"); }
bool IsElseLine(std::string_view line) { return StartsWithText(TrimLeftView(line), "ELSE"); }

bool IsIfFamilyLine(std::string_view line)
{
    const std::string_view trimmed = TrimLeftView(line);
    return StartsWithText(trimmed, "IFW") || StartsWithText(trimmed, "IFE") || StartsWithText(trimmed, "IFD") ||
           StartsWithText(trimmed, "IFC") || StartsWithText(trimmed, "IFF");
}

std::optional<size_t> FindSubroutineEnd(const std::vector<std::string>& lines, size_t start, std::string_view name,
                                        bool trimLineNames)
{
    return ScanForward(lines, start,
                       [&](std::string_view line) { return IsSubroutineEndLine(line, name, trimLineNames); });
}

std::optional<size_t> FindLoopStart(const std::vector<std::string>& lines, size_t from, std::string_view name,
                                    bool trimLineNames)
{
    // The clamp keeps a `from` beyond the list in range, and an empty list gives none. The line at
    // `from` is itself tested first.
    for (size_t index = std::min(from + 1, lines.size()); index-- > 0;) {
        const std::string& line = lines[index];
        // A comment that begins and ends on one line needs no jump, as there are no lines inside
        // it to pass over.
        if (EndsBlockComment(line) && !BeginsBlockComment(line)) {
            if (const auto opening = FindBlockCommentStart(lines, index)) {
                // The loop condition lowers the index again after this, so with the comment
                // closing at 8 and opening at 5 the scan resumes at 4. When no opening line is
                // found, the closing line is tested like an ordinary one.
                index = *opening;
                continue;
            }
        }
        // Going backwards, the nearest loop start of that name wins when several lines carry it.
        if (IsLoopStartLine(line, name, trimLineNames)) return index;
    }
    return std::nullopt;
}

std::optional<size_t> FindElseBlockEnd(const std::vector<std::string>& lines, size_t start)
{
    // Counts the blocks opened since `start` and not yet closed; the Else's own block is not
    // counted, so its EndIf is the one met at zero.
    int32_t nesting = 0;
    return ScanForward(lines, start, [&](const std::string& line) {
        // An "IF" line with a comma in its argument opens no block here, so no EndIf is expected
        // for it. "ENDIF" does not start with "IF" and never raises the count.
        if (StartsWithText(TrimLeftView(line), "IF") && !Contains(ArgumentText(line), ",")) ++nesting;
        if (!IsBlockEndLine(line)) return false;
        // For the lines IF without a comma, ENDIF, ENDIF, the count goes to 1, back to 0, and the
        // second ENDIF is the match.
        if (nesting == 0) return true;
        --nesting;
        return false;
    });
}
