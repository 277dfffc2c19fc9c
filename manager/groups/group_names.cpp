// GroupNameProblem: the characters a group name may not hold (they separate the library's keys and sections) and the reserved names.
#include "manager/groups/group_names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "interpreter/translation.h"

namespace {

// ":" and "\" would split the group's key, "[" and "]" its settings section, a tab its line.
constexpr std::string_view kForbiddenCharacters(":\\[]\t");
// The tree's node of every macro and the settings section of the library.
constexpr std::array<std::string_view, 2> kReservedNames{"All Macros", "***SETTINGS***"};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace

std::string GroupNameProblem(const std::string& name)
{
    if (name.empty()) return Tr("Please enter a name for this group.");
    if (name.find_first_of(kForbiddenCharacters) != std::string::npos)
        return Tr("A group name cannot contain \":\", \"\\\", \"[\", \"]\" or a tab.  Please choose another name.");
    for (std::string_view reserved : kReservedNames)
        if (SameIgnoringCase(name, reserved))
            return "\"" + std::string(reserved) + "\" " + Tr("is a name Tavrix keeps for itself.  Please choose another name.");
    return {};
}
