// Any text is taken apart as script lines: each line's command carries the argument text the command names
// give it, the names the label and subroutine lines give are the names those lines answer to, and every scan
// over the lines ends on a line of the shape it looks for, inside the list.
#include <optional>
#include <string>
#include <vector>

#include "interpreter/command_names.h"
#include "interpreter/line_shapes.h"
#include "interpreter/script_lines.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckLineCommand(const std::string& line)
{
    const TLineCommand command = ParseLineCommand(line);
    FuzzCheck(command.Code.size() <= 3, "a command code longer than three characters");
    FuzzCheck(command.Code.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
              "a command code with a lower-case letter");
    FuzzCheck(line.find(command.Argument) != std::string::npos, "the argument text is not part of the line");
}

void CheckNamedLines(const std::string& line)
{
    if (const std::optional<std::string_view> name = LabelLineName(line))
        FuzzCheck(IsLabelLine(line, *name, false), "a label line does not answer to its own name");
    if (const std::optional<std::string_view> name = SubroutineStartLineName(line))
        FuzzCheck(IsSubroutineStartLine(line, *name, false), "a subroutine line does not answer to its own name");
    FuzzCheck(!OpensBlockComment(line) || BeginsBlockComment(line), "a line opens a block comment it does not begin");
}

// The label and subroutine lines the line list finds through its jump index are lines of that name.
void CheckJumps(const std::vector<std::string>& texts)
{
    TScriptLines lines;
    lines = texts;
    for (const std::string& text : texts) {
        if (const std::optional<std::string_view> name = LabelLineName(text)) {
            const std::string label(*name);
            const std::optional<size_t> found = lines.FindLabel(label, false);
            FuzzCheck(!found || IsLabelLine(texts.at(*found), label, false), "a label found is not a line of that label");
        }
        if (const std::optional<std::string_view> name = SubroutineStartLineName(text)) {
            const std::string subroutine(*name);
            const std::optional<size_t> found = lines.FindSubroutineStart(subroutine, true);
            FuzzCheck(!found || IsSubroutineStartLine(texts.at(*found), subroutine, true),
                      "a subroutine found is not a line of that subroutine");
        }
    }
}

void CheckScans(const std::vector<std::string>& lines)
{
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const size_t after = IndexAfterBlockComment(lines, line, index + 1);
        FuzzCheck(after > index && after <= lines.size(), "the line after a block comment is out of the list");
        if (const std::optional<std::string_view> name = SubroutineStartLineName(line)) {
            const std::string subroutine(*name);
            const std::optional<size_t> end = FindSubroutineEnd(lines, index + 1, subroutine, false);
            FuzzCheck(!end || (*end > index && *end < lines.size() && IsSubroutineEndLine(lines[*end], subroutine, false)),
                      "a subroutine end found is not an end line of that subroutine");
        }
        if (IsElseLine(line)) {
            const std::optional<size_t> end = FindElseBlockEnd(lines, index + 1);
            FuzzCheck(!end || (*end > index && *end < lines.size()), "the end of an Else block is out of the list");
        }
    }
    const std::string loop = "L";
    const std::optional<size_t> start = FindLoopStart(lines, lines.size() - 1, loop, true);
    FuzzCheck(!start || (*start < lines.size() && IsLoopStartLine(lines[*start], loop, true)),
              "a loop start found is not a loop line of that name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Scans go over the whole list from every line: long texts would make each input slow.
    if (size > 4096) return 0;
    const std::vector<std::string_view> views = FuzzLines(FuzzText(data, size));
    const std::vector<std::string> lines(views.begin(), views.end());
    for (const std::string& line : lines) {
        CheckLineCommand(line);
        CheckNamedLines(line);
    }
    CheckScans(lines);
    CheckJumps(lines);
    return 0;
}
