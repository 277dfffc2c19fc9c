// The run's dialog list: finding a dialog by name, its action text for the script events, and freeing the dialogs at the run's end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TRunContext;
class ScriptDialog;

// The position in the run's list of the first dialog, in the order they were built, whose upper-cased
// name equals `key` upper-cased (the caller trims it where its command does); none when there is none.
std::optional<size_t> FindRunDialog(const TRunContext& ctx, std::string_view key);
// The dialog at that position; null when there is none.
ScriptDialog* FindRunDialogPointer(const TRunContext& ctx, std::string_view key);

// The action text of the run's dialog of this name (letter case ignored); none when the run built none.
std::optional<std::string> RunDialogAction(const TRunContext& ctx, std::string_view dialogName);

// The run's end: frees every dialog of the run and removes from DialogEvents every record that begins,
// in any letter case, with one of their names and ":".
void ReleaseRunDialogs(TRunContext& ctx);
