// The fourteen refining passes over a converted recording, and the header of the refined script.
#include "manager/recorder/recording_refine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "interpreter/number_text.h"
#include "manager/recorder/recording_conversion.h"

namespace {

using TLines = std::vector<std::string>;

constexpr std::string_view kWait = "Wait>";
constexpr std::string_view kSend = "Send>";
constexpr std::string_view kMove = "MouseMove>";

bool IsWait(std::string_view line) { return line.starts_with(kWait); }
bool IsSend(std::string_view line) { return line.starts_with("Send"); }
bool IsMove(std::string_view line) { return line.starts_with("MouseMove"); }

// The text of a line after its command word; empty when the line is no longer than the word.
std::string_view TextAfter(std::string_view line, std::string_view word)
{
    return line.substr(std::min(word.size(), line.size()));
}

// The seconds of a wait line, read with "." as decimal point; a wait without a number is 0.
double WaitSeconds(std::string_view line) { return ReadLeadingFloat(TextAfter(line, kWait)); }

// The wait lines in lines[first, end) summed.
double SumOfWaits(const TLines& lines, size_t first, size_t end)
{
    double sum = 0;
    for (size_t index = first; index < end; ++index)
        if (IsWait(lines[index])) sum += WaitSeconds(lines[index]);
    return sum;
}

void AppendWaitWhenPositive(TLines& out, double seconds)
{
    if (seconds > 0) out.push_back(std::string(kWait) + WaitSumText(seconds));
}

// A look-ahead from a starting line over the lines that belong to its run. The run is lines[start,
// RunEnd); Stop is the line the pass copies after the run: the first line that does not belong, or the
// script's last line when the run reached it (so that line is written once more).
struct TLookAhead {
    size_t RunEnd;
    size_t Stop;
};

template <typename TBelongs>
TLookAhead LookAhead(const TLines& lines, size_t start, TBelongs belongs)
{
    size_t end = start + 1;
    while (end < lines.size() && belongs(lines[end])) ++end;
    return {end, std::min(end, lines.size() - 1)};
}

// A pass that merges each run a starting line opens and copies every other line: `merge` writes the
// run's lines and returns the index where work goes on.
template <typename TStarts, typename TMerge>
TLines MergeRuns(const TLines& lines, TStarts starts, TMerge merge)
{
    TLines out;
    out.reserve(lines.size());
    size_t index = 0;
    while (index < lines.size()) {
        if (starts(lines[index])) {
            index = merge(index, out);
            continue;
        }
        out.push_back(lines[index]);
        ++index;
    }
    return out;
}

// 1. A run of moves and waits: its last move and the sum of its waits.
TLines MergeMoves(const TLines& lines)
{
    return MergeRuns(lines, IsMove, [&](size_t start, TLines& out) {
        const TLookAhead look = LookAhead(lines, start, [](const std::string& line) { return IsMove(line) || IsWait(line); });
        size_t lastMove = start;
        for (size_t index = start; index < look.RunEnd; ++index)
            if (IsMove(lines[index])) lastMove = index;
        out.push_back(lines[lastMove]);
        AppendWaitWhenPositive(out, SumOfWaits(lines, start, look.RunEnd));
        out.push_back(lines[look.Stop]);
        return look.Stop + 1;
    });
}

struct TScreenPoint {
    int64_t X = 0;
    int64_t Y = 0;
};

TScreenPoint MovePosition(std::string_view line)
{
    const std::string_view position = TextAfter(line, kMove);
    const size_t comma = position.find(',');
    if (comma == std::string_view::npos) return {StrToIntOrZero(position), 0};
    return {StrToIntOrZero(position.substr(0, comma)), StrToIntOrZero(position.substr(comma + 1))};
}

// 2. Moves closer than the sensitivity to the last move kept, in both directions, are dropped.
TLines DropSmallMoves(const TLines& lines, int32_t sensitivity)
{
    TLines out;
    out.reserve(lines.size());
    TScreenPoint kept;
    for (const std::string& line : lines) {
        if (IsMove(line)) {
            const TScreenPoint point = MovePosition(line);
            if (std::llabs(point.X - kept.X) < sensitivity && std::llabs(point.Y - kept.Y) < sensitivity) continue;
            kept = point;
        }
        out.push_back(line);
    }
    return out;
}

// 3. Keys typed with Shift held, up to its release (or the script's end): one text of the shifted characters.
TLines MergeShiftedTyping(const TLines& lines, const TRecordingKeyboard& keyboard)
{
    return MergeRuns(lines, [](const std::string& line) { return line.starts_with("Press Shift"); },
                     [&](size_t start, TLines& out) {
        size_t end = start + 1;
        while (end < lines.size() && !lines[end].starts_with("Release Shift")) {
            if (!IsSend(lines[end]) && !IsWait(lines[end])) {
                out.push_back(lines[start]);
                return start + 1;
            }
            ++end;
        }
        std::string text(kSend);
        for (size_t index = start + 1; index < end; ++index)
            if (IsSend(lines[index]) && lines[index].size() > kSend.size())
                text.push_back(TranslateKeyChar(lines[index][kSend.size()], keyboard));
        out.push_back(std::move(text));
        AppendWaitWhenPositive(out, SumOfWaits(lines, start + 1, end));
        return end + 1;
    });
}

// The last wait line of lines[first, end), when there is one.
void AppendLastWait(TLines& out, const TLines& lines, size_t first, size_t end)
{
    for (size_t index = end; index-- > first;) {
        if (IsWait(lines[index])) {
            out.push_back(lines[index]);
            return;
        }
    }
}

// 4. A run of typed texts and waits: the texts joined, then the run's last wait.
TLines MergeTyping(const TLines& lines)
{
    return MergeRuns(lines, IsSend, [&](size_t start, TLines& out) {
        const TLookAhead look = LookAhead(lines, start, [](const std::string& line) { return IsSend(line) || IsWait(line); });
        std::string text(kSend);
        for (size_t index = start; index < look.RunEnd; ++index)
            if (IsSend(lines[index])) text += TextAfter(lines[index], kSend);
        out.push_back(std::move(text));
        AppendLastWait(out, lines, start, look.RunEnd);
        out.push_back(lines[look.Stop]);
        return look.Stop + 1;
    });
}

// 5. The same press repeated with waits between: the press and its count, then the run's last wait.
TLines MergeRepeatedPresses(const TLines& lines)
{
    return MergeRuns(lines, [](const std::string& line) { return line.starts_with("Press"); },
                     [&](size_t start, TLines& out) {
        const std::string& press = lines[start];
        const TLookAhead look = LookAhead(lines, start, [&](const std::string& line) { return line == press || IsWait(line); });
        const auto count = std::count(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                      lines.begin() + static_cast<std::ptrdiff_t>(look.RunEnd), press);
        out.push_back(count >= 2 ? press + " * " + std::to_string(count) : press);
        AppendLastWait(out, lines, start, look.RunEnd);
        out.push_back(lines[look.Stop]);
        return look.Stop + 1;
    });
}

// 6. A modifier's press or release repeated directly (the key's auto-repeat): once.
TLines DropRepeatedModifiers(const TLines& lines)
{
    constexpr std::array<std::string_view, 10> kModifierLines {
        "Press Shift", "Press CTRL", "Press ALT", "Press LWinKey", "Press RWinKey",
        "Release Shift", "Release ALT", "Release LWinKey", "Release RWinKey", "Release CTRL",
    };
    const auto isModifier = [&](const std::string& line) {
        return std::any_of(kModifierLines.begin(), kModifierLines.end(),
                           [&](std::string_view word) { return line.starts_with(word); });
    };
    return MergeRuns(lines, isModifier, [&](size_t start, TLines& out) {
        const TLookAhead look = LookAhead(lines, start, [&](const std::string& line) { return line == lines[start]; });
        out.push_back(lines[start]);
        out.push_back(lines[look.Stop]);
        return look.Stop + 1;
    });
}

// 7 to 12. A first word, waits and the second word: the result word, then the sum of the waits.
struct TClickMerge {
    std::string_view First;
    std::string_view Second;
    std::string_view Result;
};

TLines MergeClicks(const TLines& lines, const TClickMerge& click)
{
    return MergeRuns(lines, [&](const std::string& line) { return line.starts_with(click.First); },
                     [&](size_t start, TLines& out) {
        const TLookAhead look = LookAhead(lines, start, IsWait);
        if (look.RunEnd >= lines.size() || !lines[look.RunEnd].starts_with(click.Second)) {
            out.push_back(lines[start]);
            return start + 1;
        }
        out.emplace_back(click.Result);
        AppendWaitWhenPositive(out, SumOfWaits(lines, start + 1, look.RunEnd));
        return look.RunEnd + 1;
    });
}

// 13. A run of waits: one wait of their sum.
TLines MergeWaits(const TLines& lines)
{
    return MergeRuns(lines, IsWait, [&](size_t start, TLines& out) {
        const TLookAhead look = LookAhead(lines, start, IsWait);
        out.push_back(std::string(kWait) + WaitSumText(SumOfWaits(lines, start, look.RunEnd)));
        out.push_back(lines[look.Stop]);
        return look.Stop + 1;
    });
}

// 14. The wait before a window wait goes (the window wait does the waiting), and so does the last
// line, which the look-aheads above wrote once more.
TLines DropWindowWaitsAndLastLine(const TLines& lines)
{
    TLines out;
    out.reserve(lines.size());
    for (size_t index = 0; index + 1 < lines.size(); ++index) {
        if (IsWait(lines[index]) && lines[index + 1].starts_with("WaitWindowOpen>")) continue;
        out.push_back(lines[index]);
    }
    return out;
}

constexpr std::array<TClickMerge, 6> kClickMerges {{
    {"LDown", "LUp", "LClick"},
    {"LClick", "LClick", "LDblClick"},
    {"RDown", "RUp", "RClick"},
    {"RClick", "RClick", "RDblClick"},
    {"MDown", "MUp", "MClick"},
    {"MClick", "MClick", "MDblClick"},
}};

std::string RecordedOnLine(const TDateTimeParts& when)
{
    const TFormatSettings english;
    return "// Recorded on " + FormatDatePicture("dddd, MMMM d, yyyy", when, english) + ", at " +
           FormatTimePicture("hh:mm tt", when, english);
}

} // namespace

TLines RefineLines(TLines lines, const TRefineOptions& options, const TRecordingKeyboard& keyboard)
{
    int pass = 0;
    const auto apply = [&](const auto& refine) {
        ++pass;
        if (options.OnPass) options.OnPass(pass);
        lines = refine(lines);
    };
    apply(MergeMoves);
    apply([&](const TLines& in) { return DropSmallMoves(in, options.MouseSensitivity); });
    apply([&](const TLines& in) { return MergeShiftedTyping(in, keyboard); });
    apply(MergeTyping);
    apply(MergeRepeatedPresses);
    apply(DropRepeatedModifiers);
    for (const TClickMerge& click : kClickMerges) apply([&](const TLines& in) { return MergeClicks(in, click); });
    apply(MergeWaits);
    apply(DropWindowWaitsAndLastLine);
    return lines;
}

TLines RecordingHeader(const TRefineOptions& options)
{
    TLines header {"// " + options.ScriptPath, RecordedOnLine(options.RecordedAt)};
    if (const auto& app = options.App) {
        header.insert(header.end(), {
            "", "// Run program and wait for it to be active", app->ChangeDirectory, app->RunProgram, app->WaitWindowOpen,
            "", "// Ensure it always opens with the same dimensions", app->MoveWindow, app->ResizeWindow,
            "", "// Focus the app", app->SetFocus,
        });
    }
    header.insert(header.end(), {"", "//Recorded Events"});
    if (options.RecordWindows) header.emplace_back("Let>WW_TIMEOUT=5");
    return header;
}

TLines RefineRecording(TLines lines, const TRefineOptions& options, const TRecordingKeyboard& keyboard)
{
    TLines script = RecordingHeader(options);
    TLines refined = RefineLines(std::move(lines), options, keyboard);
    script.insert(script.end(), std::make_move_iterator(refined.begin()), std::make_move_iterator(refined.end()));
    return script;
}

std::string WaitSumText(double seconds) { return FloatToStr(seconds, '.'); }
