// The control commands' rules that need no Windows header: the caption match, the class selection and the menu walk.
#include "commands/control_commands.h"

#include <optional>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace control_commands {

bool CaptionMatches(std::string_view controlText, std::string_view caption) { return TrimView(controlText) == caption; }

TClassSelection SelectClassEntry(const std::vector<std::string>& classNames, std::string_view classArgument,
                                 int32_t index, const std::function<std::string(size_t)>& entryText)
{
    TClassSelection selection;
    int32_t count = 0;
    for (size_t position = 0; position < classNames.size(); ++position) {
        std::string entry = classNames[position];
        // A class name shorter than the argument leaves the decision to the text after it.
        const bool textNeeded = classArgument.size() > entry.size() && classArgument.starts_with(entry);
        if (textNeeded) entry += entryText(position);
        if (!entry.starts_with(classArgument)) continue;
        selection.Outcome = TClassOutcome::IndexNotReached;
        if (++count != index) continue;
        if (!textNeeded) entry += entryText(position);
        selection.Outcome = TClassOutcome::Selected;
        selection.Position = position;
        selection.Rest = entry.substr(classArgument.size());
        return selection;
    }
    return selection;
}

bool RestIsOwnHandle(std::string_view rest, int32_t handle)
{
    const std::optional<int64_t> number = TryStrToInt64(rest);
    return number && *number == handle;
}

TMenuChoice WalkMenu(uintptr_t menuBar, size_t positionCount, const std::function<int32_t(size_t)>& positionAt,
                     const std::function<uintptr_t(uintptr_t menu, int32_t position)>& subMenuOf)
{
    TMenuChoice choice{menuBar, 0};
    for (size_t step = 0; step < positionCount; ++step) {
        choice.Position = positionAt(step);
        const uintptr_t subMenu = subMenuOf(choice.Menu, choice.Position);
        if (!subMenu) return choice;
        choice.Menu = subMenu;
    }
    // Every position opened a submenu: the last one once more, inside the last submenu.
    return choice;
}

} // namespace control_commands
