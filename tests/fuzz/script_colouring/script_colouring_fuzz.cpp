// Any text is coloured line by line as the script memo colours it: every line's runs cover it in order, and
// the lines the runner passes over as block comments are comments, as are the lines that open them.
#include <string>
#include <vector>

#include "interpreter/line_shapes.h"
#include "manager/properties/script_colouring.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckRuns(std::string_view line, const std::vector<TScriptRun>& runs)
{
    size_t covered = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        FuzzCheck(runs[i].Start == covered, "a run leaves a gap or overlaps the one before");
        FuzzCheck(runs[i].Length > 0, "an empty run");
        FuzzCheck(static_cast<size_t>(runs[i].Style) < kScriptStyleCount, "a style out of range");
        FuzzCheck(i == 0 || runs[i].Style != runs[i - 1].Style, "two neighbouring runs of one style");
        covered += runs[i].Length;
    }
    FuzzCheck(covered == line.size(), "the runs do not cover the line");
}

bool WholeComment(std::string_view line, const std::vector<TScriptRun>& runs)
{
    return line.empty() || (runs.size() == 1 && runs[0].Style == TScriptStyle::Comment);
}

// The lines the runner never reads: those inside a block comment, as its scans pass over them.
std::vector<bool> RunnerCommentLines(const std::vector<std::string>& lines)
{
    std::vector<bool> comment(lines.size(), false);
    for (size_t index = 0; index < lines.size();) {
        const size_t next = IndexAfterBlockComment(lines, lines[index], index + 1);
        if (BeginsBlockComment(lines[index])) comment[index] = true;
        for (size_t inside = index + 1; inside < next; ++inside) comment[inside] = true;
        index = next;
    }
    return comment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> views = FuzzLines(FuzzText(data, size));
    const std::vector<std::string> lines(views.begin(), views.end());
    const std::vector<bool> runnerComments = RunnerCommentLines(lines);
    TColouringState state;
    std::vector<TScriptRun> runs;
    for (size_t index = 0; index < lines.size(); ++index) {
        const bool inVBScript = state.InVBScript && !state.InBlockComment;
        ColourScriptLine(lines[index], state, TScriptVocabulary::Standard(), runs);
        CheckRuns(lines[index], runs);
        FuzzCheck(!runnerComments[index] || WholeComment(lines[index], runs),
                  "a line the runner passes over as a block comment is not coloured as one");
        if (!inVBScript) continue;
        for (const TScriptRun& run : runs)
            FuzzCheck(run.Style != TScriptStyle::Label, "a label coloured inside a VBScript block");
    }
    return 0;
}
