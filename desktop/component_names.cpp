// The rules of component names: the identifier test and the comparison without letter case.
#include "desktop/component_names.h"

namespace {

// Plain ranges keep the test independent of the locale; accented letters are refused.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool IsValidComponentName(std::string_view name)
{
    // The empty test must come first, since front() needs at least one character.
    if (name.empty() || !IsLetter(name.front())) return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c)) return false;
    return true;
}

bool SameComponentName(std::string_view first, std::string_view second)
{
    // Equal lengths keep the index valid in both names below; "Edit1" and "EDIT1" then match.
    if (first.size() != second.size()) return false;
    for (size_t i = 0; i < first.size(); ++i)
        if (Upper(first[i]) != Upper(second[i])) return false;
    return true;
}
