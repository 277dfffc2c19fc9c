// The variables a script writes: the names in the result parameters of each line whose command the definitions say returns values, each with the lines that set it.
#include "authoring/var_explorer/assigned_variables.h"

#include <algorithm>
#include <limits>
#include <map>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "manager/command_defs/command_definitions.h"

namespace {

// The parameters of a line: after its first ">", split outside braces at "," ("=" for Let, whose value
// may hold more "="), each trimmed.
std::vector<std::string> LineParameters(std::string_view line, std::string_view section)
{
    const size_t arrow = line.find('>');
    if (arrow == std::string_view::npos) return {};
    const bool let = SameText(section, "LET");
    std::vector<std::string> parameters = SplitOutsideBraces(line.substr(arrow + 1), let ? '=' : ',', let ? 2 : 0);
    for (std::string& parameter : parameters) parameter = Trim(parameter);
    return parameters;
}

class TVariableCollector {
public:
    void Add(const std::string& name, const TAssigningLine& line)
    {
        const auto [entry, added] = index_.try_emplace(UpperCase(name), variables_.size());
        if (added) variables_.push_back(TAssignedVariable{name, {}});
        std::vector<TAssigningLine>& lines = variables_[entry->second].Lines;
        if (lines.empty() || lines.back().Number != line.Number) lines.push_back(line);
    }

    std::vector<TAssignedVariable> Sorted() &&
    {
        std::stable_sort(variables_.begin(), variables_.end(), [](const TAssignedVariable& a, const TAssignedVariable& b) {
            return UpperCase(a.Name) < UpperCase(b.Name);
        });
        return std::move(variables_);
    }

private:
    std::vector<TAssignedVariable> variables_;  // in the order of their first lines
    std::map<std::string, size_t> index_;       // upper-cased name -> its entry
};

} // namespace

std::vector<TAssignedVariable> AssignedVariables(const std::vector<std::string>& lines, const TCommandDefinitions& definitions)
{
    TVariableCollector collector;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimView(lines[i]);
        if (line.empty()) continue;
        const std::string section = definitions.SectionOfLine(line);
        const std::vector<int32_t> returns = definitions.Returns(section);
        if (returns.empty()) continue;
        const std::vector<std::string> parameters = LineParameters(line, section);
        const TAssigningLine assigning{static_cast<int32_t>(i + 1), std::string(line)};
        for (const int32_t position : returns) {
            if (static_cast<size_t>(position) > parameters.size()) continue;
            const std::string& name = parameters[static_cast<size_t>(position) - 1];
            if (!name.empty()) collector.Add(name, assigning);
        }
    }
    return std::move(collector).Sorted();
}

std::string AssigningLineText(const TAssigningLine& line) { return std::to_string(line.Number) + ":" + line.Text; }

int32_t StrToIntZero(const std::string& text)
{
    const std::optional<int64_t> number = TryStrToInt64(std::string_view(text).substr(0, std::min(text.find(':'), text.size())));
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*number);
}
