// The run-time dialog builder: a Dialog> block of the running script made into a hidden dialog of the run.
#pragma once

#include <string>

struct TRunContext;

// Carries out the Dialog> line whose text after ">" is `argument` (the run's line index stands after
// it): builds the dialog through the host's dialog factory, reading the block's lines, and leaves the
// line index after the block's end line (or after the last line when there is none). A host without a
// factory reads past the block and builds nothing; so does a run that has a dialog of that name already
// (a block reached again, in a loop), after the "Error trying to create dialog:" box.
void BuildDialog(TRunContext& ctx, const std::string& argument);
