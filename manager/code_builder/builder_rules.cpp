// The code builder's rules that need no window: the parameter text split into rows, each input kind's choices, the built script text, the edited line taken apart, and the window's place.
#include "manager/code_builder/builder_rules.h"

#include <algorithm>
#include <optional>

#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kNoValue = "-1";
constexpr std::string_view kLineEnd = "\r\n";
// The builder keeps this far from the work area's right and bottom edges when it is moved in from them.
constexpr int32_t kEdgeMargin = 20;

std::vector<std::string> PressKeyNames()
{
    std::vector<std::string> names = {"Backspace", "Tab", "Enter", "Esc"};
    for (int n = 1; n <= 24; ++n) names.push_back("F" + std::to_string(n));
    names.insert(names.end(), {"Home", "End", "Up", "Down", "Left", "Right", "Page Up", "Page Down", "Ins", "Del",
                               "Shift", "LShift", "RShift", "CTRL", "LCTRL", "RCTRL", "ALT", "LALT", "RALT", "ALTGR",
                               "CAPS", "Num Lock", "Scroll Lock"});
    for (int n = 0; n <= 9; ++n) names.push_back("NP" + std::to_string(n));
    names.insert(names.end(), {"NP Add", "NP Subtract", "NP Multiply", "NP Divide", "NP Decimal", "NP Enter",
                               "LWinKey", "RWinKey", "MenuKey", "Print Screen"});
    return names;
}

std::vector<std::string> ModifierKeyNames()
{
    return {"ALT", "LALT", "RALT", "ALTGR", "CTRL", "LCTRL", "RCTRL", "Shift", "LShift", "RShift", "LWinKey", "RWinKey"};
}

// The value a ticked option writes; none for a list entry whose value is "-1" (or that has none).
std::optional<std::string> OptionValue(const TOptionRowState& row)
{
    if (row.Definition.IsText) return row.Text;
    const std::vector<std::string>& values = row.Definition.Values;
    if (row.Selected < 0 || static_cast<size_t>(row.Selected) >= values.size()) return std::nullopt;
    const std::string& value = values[static_cast<size_t>(row.Selected)];
    if (value == kNoValue) return std::nullopt;
    return value;
}

std::string OptionLines(const std::vector<TOptionRowState>& options)
{
    std::string lines;
    for (const TOptionRowState& row : options) {
        if (!row.Ticked) continue;
        const std::optional<std::string> value = OptionValue(row);
        if (value) lines.append("Let>").append(row.Definition.Variable).append("=").append(*value).append(kLineEnd);
    }
    return lines;
}

std::string CommandLine(std::string_view command, bool takesParameters, const std::vector<std::string>& parameters)
{
    std::string line(command);
    if (!takesParameters) return line;
    const bool keyCommand = SameText(command, "Press") || SameText(command, "Release");
    const bool let = SameText(command, "Let");
    line += keyCommand ? ' ' : '>';
    // A condition's labels are known by their place: an empty one keeps its separator before a filled
    // one, and only the empty ones at the end go.
    size_t count = parameters.size();
    if (StartsWithText(command, "if"))
        while (count > 0 && parameters[count - 1].empty()) --count;
    for (size_t i = 0; i < count; ++i) {
        line.append(parameters[i]);
        line += let ? '=' : ',';
    }
    line.pop_back();
    return line;
}

// Moves a span [start, start + size) inside [low, high): in from the high edge with the margin, never
// before the low edge.
int32_t PlaceSpan(int32_t start, int32_t size, int32_t low, int32_t high)
{
    if (start + size > high) start = high - size - kEdgeMargin;
    return std::max(start, low);
}

} // namespace

std::vector<std::string> Explode(std::string_view text, int32_t maxCount) { return SplitOutsideBraces(text, ',', maxCount); }

std::vector<std::string> InputChoices(TInputKind kind)
{
    switch (kind) {
    case TInputKind::PressKey: return PressKeyNames();
    case TInputKind::ReleaseKey: return ModifierKeyNames();
    case TInputKind::ZeroOne: return {"0", "1"};
    case TInputKind::TrueFalse: return {"TRUE", "FALSE"};
    case TInputKind::EncodeDecode: return {"ENCODE", "DECODE"};
    case TInputKind::Text:
    case TInputKind::File:
    case TInputKind::Window: return {};
    }
    return {};
}

std::vector<std::string> WithoutEmptyOptionalTail(std::vector<std::string> texts,
                                                  const std::vector<TParameterDefinition>& parameters)
{
    while (!texts.empty()) {
        const size_t last = texts.size() - 1;
        const bool optional = last < parameters.size() && !parameters[last].Mandatory;
        if (!optional || !texts[last].empty()) break;
        texts.pop_back();
    }
    return texts;
}

std::string CodeBuilderResult(std::string_view command, bool takesParameters, const std::vector<std::string>& parameters,
                              const std::vector<TOptionRowState>& options)
{
    return OptionLines(options) + CommandLine(command, takesParameters, parameters);
}

TLineForBuilder LineForBuilder(std::string_view line)
{
    TLineForBuilder parts;
    parts.Command = CommandWordOf(line);
    parts.Indentation = std::string(line.substr(0, line.size() - TrimLeftView(line).size()));
    const size_t arrow = line.find('>');
    if (arrow == std::string_view::npos) {
        // A key line ("Press Tab") holds its argument after its first blank, as the runner reads it.
        const std::string_view trimmed = TrimView(line);
        const size_t blank = trimmed.find(' ');
        if (blank != std::string_view::npos) parts.Parameters = std::string(TrimView(trimmed.substr(blank + 1)));
        return parts;
    }
    parts.Parameters = std::string(line.substr(arrow + 1));
    if (StartsWithText(TrimView(line), "LET>")) {
        const size_t equals = parts.Parameters.find('=');
        if (equals != std::string::npos) parts.Parameters[equals] = ',';
    }
    return parts;
}

TBuilderPoint PlaceCodeBuilder(int32_t left, int32_t top, int32_t width, int32_t height, const TBuilderArea& workArea)
{
    return {PlaceSpan(left, width, workArea.Left, workArea.Right), PlaceSpan(top, height, workArea.Top, workArea.Bottom)};
}

std::string SectionOfTitle(std::string_view title) { return Trim(title.substr(0, std::min(title.find(':'), title.size()))); }
