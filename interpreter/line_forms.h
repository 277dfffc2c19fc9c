// What the commands that run most often keep on a line of the script between its passes: the parts of
// their argument taken apart once, the resolutions of those parts and the lines their jumps found.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "interpreter/conditions.h"
#include "interpreter/let_command.h"
#include "interpreter/value_resolution.h"

// Goto>, GoSub> and End>: the resolution of the target name, and the line found for a target that only
// its text decides.
struct TJumpForm {
    TResolvedText Target;
    std::optional<size_t> Line;
    std::string_view LineTarget;    // the target Line was found for
    bool LineNamesTrimmed = false;  // and how the line names were compared
};

// Each made by its command at the line's first pass. They view the line's argument text and hold
// line positions, so they live exactly as long as the parse of the line they belong to.
struct TLineForms {
    std::optional<TLetForm> Let;
    std::optional<TConditionForm> Condition;
    std::optional<TJumpForm> Jump;
};
