// The item commands' rules without Windows: how an item's text matches, and which descendant entry names the control.
#include "commands/item_commands.h"

#include <limits>
#include <stdexcept>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace item_commands {

namespace {

// The strict whole-number reading of the class library: the whole text a number of 32 bits.
int32_t StrictWholeNumber(const std::string& text)
{
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return static_cast<int32_t>(*number);
}

} // namespace

bool ItemTextMatches(const TItemTextMatch& match, const std::string& itemText)
{
    const std::string wanted = match.MatchCase ? match.Wanted : UpperCase(match.Wanted);
    const std::string text = match.MatchCase ? itemText : UpperCase(itemText);
    if (match.Prefix) return text.starts_with(wanted);
    return text == wanted;
}

std::optional<int32_t> ControlOfEntries(const std::vector<TDescendantEntry>& entries, const std::string& className,
                                        int32_t instance)
{
    int32_t count = 0;
    for (const TDescendantEntry& descendant : entries) {
        const std::string entry = descendant.ClassName + IntToStr(descendant.Handle);
        if (!entry.starts_with(className)) continue;
        if (count++ != instance) continue;
        const std::string rest = entry.substr(className.size());
        const int32_t number = StrictWholeNumber(rest);
        if (number != descendant.Handle) throw std::invalid_argument("'" + rest + "' is not the handle of the control");
        return number;
    }
    return std::nullopt;
}

} // namespace item_commands
