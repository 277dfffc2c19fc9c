// The run's dialog list: finding a dialog by name, its action text, and freeing the dialogs at the run's end.
#include "interpreter/run_dialogs.h"

#include <algorithm>
#include <vector>

#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

std::optional<size_t> FindRunDialog(const TRunContext& ctx, std::string_view key)
{
    const auto& dialogs = ctx.Dialogs.Dialogs;
    for (size_t index = 0; index < dialogs.size(); ++index)
        if (SameText(dialogs[index]->Name(), key)) return index;
    return std::nullopt;
}

ScriptDialog* FindRunDialogPointer(const TRunContext& ctx, std::string_view key)
{
    const std::optional<size_t> index = FindRunDialog(ctx, key);
    return index ? ctx.Dialogs.Dialogs[*index].get() : nullptr;
}

std::optional<std::string> RunDialogAction(const TRunContext& ctx, std::string_view dialogName)
{
    const ScriptDialog* dialog = FindRunDialogPointer(ctx, dialogName);
    if (!dialog) return std::nullopt;
    return dialog->ActionText;
}

void ReleaseRunDialogs(TRunContext& ctx)
{
    std::vector<std::string> prefixes;
    for (const auto& dialog : ctx.Dialogs.Dialogs) prefixes.push_back(dialog->Name() + ":");
    // Freed first: what a closing window still records goes with the rest.
    ctx.Dialogs.Dialogs.clear();
    ctx.Dialogs.Captions.clear();
    std::erase_if(ctx.State.DialogEvents, [&prefixes](const std::string& record) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&record](const std::string& prefix) { return StartsWithText(record, prefix); });
    });
}
