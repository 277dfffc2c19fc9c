// The line shapes that the flow scans recognise (labels, subroutines, loops, block ends, block comments) and the scans over a line list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line that opens a block comment begins "/*" (left blanks removed); one that closes it ends "*/".
bool BeginsBlockComment(std::string_view line);
bool EndsBlockComment(std::string_view line);
// Whether the line opens a block comment that it does not close on itself.
bool OpensBlockComment(std::string_view line);

// The index of the next line to read after `line`, which was read just before `next`: past the
// block comment that `line` opens, when it opens one (to the end of the list when it is never closed).
size_t IndexAfterBlockComment(const std::vector<std::string>& lines, std::string_view line, size_t next);

// Keyword lines whose name equals `name` exactly; the line's name is trimmed first when `trim` is set.
bool IsLabelLine(std::string_view line, std::string_view name, bool trim);
bool IsSubroutineStartLine(std::string_view line, std::string_view name, bool trim);
bool IsSubroutineEndLine(std::string_view line, std::string_view name, bool trim);
bool IsLoopStartLine(std::string_view line, std::string_view name, bool trim);
// The name of a label line and of a subroutine-start line (as written), or none for other lines.
std::optional<std::string_view> LabelLineName(std::string_view line);
std::optional<std::string_view> SubroutineStartLineName(std::string_view line);

// An End line that contains "ENDDIA" or "ENDIF" anywhere marks a block or dialog end, never a subroutine end.
bool IsBlockOrDialogEndMarker(std::string_view line);
bool IsBlockEndLine(std::string_view line);
bool IsElseLine(std::string_view line);
// The lines of the If family: IFW, IFE, IFD, IFC or IFF.
bool IsIfFamilyLine(std::string_view line);

// The first line from `start` on for which `matches` holds, lines inside block comments passed over.
template <typename Matches>
std::optional<size_t> ScanForward(const std::vector<std::string>& lines, size_t start, Matches matches)
{
    size_t index = start;
    while (index < lines.size()) {
        const std::string& line = lines[index];
        if (matches(line)) return index;
        index = IndexAfterBlockComment(lines, line, index + 1);
    }
    return std::nullopt;
}

// The subroutine-end line of `name` from `start` on.
std::optional<size_t> FindSubroutineEnd(const std::vector<std::string>& lines, size_t start, std::string_view name,
                                        bool trimLineNames);
// The loop-start line of `name`, backwards from `from` (the Until line) to the first line; a line
// ending a block comment moves the scan to the line that opens it.
std::optional<size_t> FindLoopStart(const std::vector<std::string>& lines, size_t from, std::string_view name,
                                    bool trimLineNames);
// The EndIf line after an Else, from `start` on; nested blocks counted by every "IF" line whose
// argument has no comma.
std::optional<size_t> FindElseBlockEnd(const std::vector<std::string>& lines, size_t start);
