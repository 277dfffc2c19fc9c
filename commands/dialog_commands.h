// The script dialog command family: Show, GetDialogAction, ResetDialogAction, CloseDialog and SetDialogObjectFont, over the run's dialogs.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace dialog_commands {

// Show>dialog (modeless) or Show>dialog,result (modal; the result variable taken as written).
void Show(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetDialogAction>dialog,result: the dialog's state into its variables.
void GetDialogAction(TRunContext& ctx, const std::string& argument, int32_t extra);
// ResetDialogAction>dialog: the action text "0" and the variables back into the dialog.
void ResetDialogAction(TRunContext& ctx, const std::string& argument, int32_t extra);
// CloseDialog>dialog.
void CloseDialog(TRunContext& ctx, const std::string& argument, int32_t extra);
// SetDialogObjectFont>dialog,control,font name,size,style,colour.
void SetDialogObjectFont(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds SHO, GDA, RDA, CDG and SDF.
void Bind(CommandDispatcher& dispatcher);

} // namespace dialog_commands
