// The script dialog commands: Show prepares and shows a dialog, GetDialogAction and ResetDialogAction move values between its controls and their variables, CloseDialog and SetDialogObjectFont.
#include "commands/dialog_commands.h"

#include <optional>
#include <string_view>
#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/dialog_block.h"
#include "interpreter/dialog_pictures.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/run_dialogs.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace dialog_commands {

namespace {

constexpr int32_t kModeless = -1;
constexpr int32_t kModal = 0;
// What GetDialogAction gives a modeless dialog that is no longer visible.
constexpr std::string_view kClosedAction = "2";

// A dialog argument as the commands compare it: resolved, trimmed, upper-cased.
std::string DialogKey(TRunContext& ctx, std::string_view argument) { return UpperCase(TrimView(ctx.Resolve(argument))); }

// The variable of a control: dialog name, ".", control name.
std::string ControlVariable(const ScriptDialog& dialog, const ScriptDialogControl& control)
{
    return dialog.Name() + "." + control.Name();
}

// The value a variable had before the command: "%name%" resolved once (the reference itself when
// unset), so that a written text such as "%NAME%" comes back as written, not as NAME's value.
std::string PreviousValue(TRunContext& ctx, const std::string& variable)
{
    return ctx.Resolve("%" + variable + "%", false);
}

// What a variable gives a control: "%name%" resolved, references in its value included.
std::string VariableValue(TRunContext& ctx, const std::string& variable) { return ctx.Resolve("%" + variable + "%"); }

bool VariableExists(const TRunContext& ctx, const std::string& variable) { return ctx.Vars.Find(variable) != nullptr; }

const char* StateText(bool checked) { return checked ? "True" : "False"; }

// "True" or "False" in any letter case, or a number (0 false); none for any other text.
std::optional<bool> BooleanOf(std::string_view text)
{
    if (SameText(text, "TRUE")) return true;
    if (SameText(text, "FALSE")) return false;
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::string JoinLines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) text += "\r\n";
        text += item;
    }
    return text;
}

// The selected item of a list, combo box or radio group; with multi-select every selected item.
std::string SelectedText(const ScriptDialogControl& control)
{
    const int32_t index = control.ItemIndex();
    if (index < 0) return {};
    if (control.MultiSelect()) return JoinLines(control.SelectedItems());
    const std::vector<std::string> items = control.Items();
    return static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : std::string();
}

// The controls the commands exchange values with: every named one (a control whose line failed has none).
std::vector<ScriptDialogControl*> NamedControls(const ScriptDialog& dialog)
{
    std::vector<ScriptDialogControl*> named;
    for (ScriptDialogControl* control : dialog.Controls())
        if (!control->Name().empty()) named.push_back(control);
    return named;
}

// ---- Show ----

void PrepareItems(TRunContext& ctx, ScriptDialogControl& control, const std::string& variable)
{
    const std::string written = ItemsText(control.Items());
    SetResult(ctx, variable, written);
    control.SetItems(SplitItemsText(Trim(ctx.Resolve(written))));
    control.SetItemIndex(StrToIntOrZero(ctx.Resolve(variable + ".ItemIndex")));
    if (control.Kind() == TDialogControlKind::ListBox) control.FitScrollWidth();
}

void PrepareCheckBox(TRunContext& ctx, ScriptDialogControl& box, const std::string& variable)
{
    box.SetText(ctx.Resolve(box.Text()));
    if (!box.Hint().empty()) box.SetChecked(UpperCase(ctx.Resolve(box.Hint())) == "TRUE");
    const std::string state = UpperCase(ctx.Resolve(variable));
    if (state == "TRUE" || state == "FALSE") box.SetChecked(state == "TRUE");
    SetResult(ctx, variable, StateText(box.Checked()));
}

// Before a showing: the written texts go to the variables and the controls show them resolved.
void PrepareControl(TRunContext& ctx, const ScriptDialog& dialog, ScriptDialogControl& control)
{
    const std::string variable = ControlVariable(dialog, control);
    switch (control.Kind()) {
    case TDialogControlKind::Button:
        control.SetModalResult(control.Tag());
        [[fallthrough]];
    case TDialogControlKind::Label:
    case TDialogControlKind::Edit:
    case TDialogControlKind::Memo:
        SetResult(ctx, variable, control.Text());
        control.SetText(ctx.Resolve(control.Text()));
        return;
    case TDialogControlKind::CheckBox: return PrepareCheckBox(ctx, control, variable);
    case TDialogControlKind::ListBox:
    case TDialogControlKind::ComboBox:
    case TDialogControlKind::RadioGroup: return PrepareItems(ctx, control, variable);
    default: return;
    }
}

void PrepareDialog(TRunContext& ctx, size_t position)
{
    ScriptDialog& dialog = *ctx.Dialogs.Dialogs[position];
    TRunDialogs& run = ctx.Dialogs;
    if (run.Captions.size() <= position) run.Captions.resize(position + 1);
    run.Captions[position] = dialog.Caption();
    dialog.SetCaption(ctx.Resolve(dialog.Caption()));
    for (ScriptDialogControl* control : NamedControls(dialog)) PrepareControl(ctx, dialog, *control);
}

// ---- GetDialogAction ----

void ReadBackItems(TRunContext& ctx, ScriptDialogControl& control, const std::string& variable, bool modal)
{
    const std::string previous = PreviousValue(ctx, variable);
    SetResult(ctx, variable + ".ItemIndex", IntToStr(control.ItemIndex()));
    if (control.Kind() != TDialogControlKind::RadioGroup)
        SetResult(ctx, variable + ".Items.Text", ItemsText(control.Items()));
    SetResult(ctx, variable, SelectedText(control));
    if (modal) control.SetItems(SplitItemsText(previous));
}

// After a showing: the variables take what the user left; after a modal one the controls take back
// their written texts, so that the next showing resolves them anew.
void ReadBackControl(TRunContext& ctx, const ScriptDialog& dialog, ScriptDialogControl& control, bool modal)
{
    const std::string variable = ControlVariable(dialog, control);
    const std::string previous = PreviousValue(ctx, variable);
    switch (control.Kind()) {
    case TDialogControlKind::Label:
    case TDialogControlKind::Button: return control.SetText(previous);
    case TDialogControlKind::Edit:
    case TDialogControlKind::Memo:
        SetResult(ctx, variable, control.Text());
        if (modal) control.SetText(previous);
        return;
    case TDialogControlKind::CheckBox: {
        SetResult(ctx, variable, StateText(control.Checked()));
        const std::optional<bool> state = BooleanOf(previous);
        if (modal && state) control.SetChecked(*state);
        return;
    }
    case TDialogControlKind::ComboBox:
        if (control.DroppedDown()) return;
        [[fallthrough]];
    case TDialogControlKind::ListBox:
    case TDialogControlKind::RadioGroup: return ReadBackItems(ctx, control, variable, modal);
    case TDialogControlKind::TabBook: return SetResult(ctx, variable, IntToStr(control.Position()));
    default: return;
    }
}

// ---- ResetDialogAction ----

void ResetItems(TRunContext& ctx, ScriptDialogControl& control, const std::string& variable)
{
    const std::string itemsVariable = variable + ".Items.Text";
    if (VariableExists(ctx, itemsVariable)) {
        const std::string items = VariableValue(ctx, itemsVariable);
        if (items != ItemsText(control.Items())) control.SetItems(SplitItemsText(items));
    }
    control.SetItemIndex(StrToIntOrZero(VariableValue(ctx, variable + ".ItemIndex")));
    if (control.Kind() == TDialogControlKind::ListBox) control.FitScrollWidth();
}

// False when a box came up (it lets messages run): the caller finds its dialog again.
bool ResetControl(TRunContext& ctx, const ScriptDialog& dialog, ScriptDialogControl& control)
{
    const std::string variable = ControlVariable(dialog, control);
    const std::string value = VariableValue(ctx, variable);
    switch (control.Kind()) {
    case TDialogControlKind::Label:
    case TDialogControlKind::Button:
    case TDialogControlKind::Memo: control.SetText(value); return true;
    case TDialogControlKind::Edit:
        control.SetText(value);
        if (VariableExists(ctx, variable + ".fbinit")) control.SetHint(VariableValue(ctx, variable + ".fbinit"));
        return true;
    case TDialogControlKind::ComboBox:
        if (!control.DroppedDown()) ResetItems(ctx, control, variable);
        return true;
    case TDialogControlKind::ListBox: ResetItems(ctx, control, variable); return true;
    case TDialogControlKind::RadioGroup:
        control.SetItemIndex(StrToIntOrZero(VariableValue(ctx, variable + ".ItemIndex")));
        return true;
    case TDialogControlKind::CheckBox: control.SetChecked(UpperCase(value) == "TRUE"); return true;
    case TDialogControlKind::ProgressBar:
    case TDialogControlKind::TabBook: control.SetPosition(StrToIntOrZero(value)); return true;
    case TDialogControlKind::Image:
        // Only a picture the script named: an unset variable keeps the picture the block gave.
        if (!VariableExists(ctx, variable)) return true;
        // Marker data that cannot be decoded is ignored; a file that cannot be read is reported.
        if (LoadDialogPicture(ctx, control, value) != TDialogPictureLoad::BadFile) return true;
        ReportCommandError(ctx, "Picture cannot be read: " + value);
        return false;
    default: return true;
    }
}

} // namespace

void Show(TRunContext& ctx, const std::string& argument, int32_t)
{
    const bool modeless = argument.find(',') == std::string::npos;
    const std::string whole = modeless ? argument + "," : argument;
    const TArgumentCut cut = CutFirstPiece(whole);
    const std::string key = DialogKey(ctx, cut.Piece);
    const std::optional<size_t> position = FindRunDialog(ctx, key);
    ScriptDialogFactory* factory = ctx.Host.Dialogs();
    if (!position || !factory) {
        ReportCommandError(ctx, Tr("Cannot Show Dialog") + " " + key + Tr(". Not Found"), TMsgDlgType::mtWarning);
        return;
    }
    ctx.Dialogs.Dialogs[*position]->ShowMode = modeless ? kModeless : kModal;
    const intptr_t foreground = ctx.Host.ForegroundWindow();
    factory->BringHostFormToFront();
    // Bringing the form to the front may let messages run: the dialog is found again.
    const std::optional<size_t> shown = FindRunDialog(ctx, key);
    if (!shown) return;
    PrepareDialog(ctx, *shown);
    ScriptDialog& dialog = *ctx.Dialogs.Dialogs[*shown];
    if (modeless) {
        dialog.ActionText = "0";
        dialog.ShowModeless();
        return;
    }
    const int32_t result = dialog.ShowModal();
    // A stop closed it, or the run's dialog went while it was up: nothing is read back.
    if (ctx.StopSeen() || !FindRunDialog(ctx, key)) return;
    SetResult(ctx, cut.Rest, IntToStr(result));
    GetDialogAction(ctx, whole, 0);
    factory->ForceForeground(foreground);
}

void GetDialogAction(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string name = ctx.Resolve(cut.Piece);
    const std::optional<size_t> position = FindRunDialog(ctx, UpperCase(TrimView(name)));
    if (!position) {
        ReportCommandError(ctx, "Dialog " + name + " Not found in GetDialogAction", TMsgDlgType::mtInformation,
                           TMsgDlgButtons::Ok);
        return;
    }
    ScriptDialog& dialog = *ctx.Dialogs.Dialogs[*position];
    if (dialog.ShowMode == kModeless && !cut.Rest.empty())
        SetResult(ctx, cut.Rest, dialog.Visible() ? dialog.ActionText : std::string(kClosedAction));
    if (*position < ctx.Dialogs.Captions.size()) dialog.SetCaption(ctx.Dialogs.Captions[*position]);
    const bool modal = dialog.ShowMode == kModal;
    for (ScriptDialogControl* control : NamedControls(dialog)) ReadBackControl(ctx, dialog, *control, modal);
}

void ResetDialogAction(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string name = ctx.Resolve(argument);
    const std::string key = UpperCase(TrimView(name));
    ScriptDialog* dialog = FindRunDialogPointer(ctx, key);
    if (!dialog) {
        ReportCommandError(ctx, "Dialog " + name + " Not found in ResetDialogAction", TMsgDlgType::mtInformation,
                           TMsgDlgButtons::Ok);
        return;
    }
    dialog->ActionText = "0";
    for (ScriptDialogControl* control : NamedControls(*dialog)) {
        if (ResetControl(ctx, *dialog, *control)) continue;
        // A picture's error box let messages run.
        dialog = FindRunDialogPointer(ctx, key);
        if (!dialog || ctx.StopSeen()) return;
    }
}

void CloseDialog(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (ScriptDialog* dialog = FindRunDialogPointer(ctx, DialogKey(ctx, argument))) dialog->Close();
}

void SetDialogObjectFont(TRunContext& ctx, const std::string& argument, int32_t)
{
    std::vector<std::string> fields = SplitArguments(argument, 6);
    for (std::string& field : fields) field = ctx.Resolve(field);
    const TDialogFont font{fields[2], StrToIntOrZero(fields[3]), StrToIntOrZero(fields[4]), StrToIntOrZero(fields[5])};
    for (const auto& dialog : ctx.Dialogs.Dialogs) {
        if (!SameText(dialog->Name(), fields[0])) continue;
        for (ScriptDialogControl* control : NamedControls(*dialog))
            if (SameText(control->Name(), fields[1])) control->SetFont(font);
    }
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("SHO", Show);
    dispatcher.Bind("GDA", GetDialogAction);
    dispatcher.Bind("RDA", ResetDialogAction);
    dispatcher.Bind("CDG", CloseDialog);
    dispatcher.Bind("SDF", SetDialogObjectFont);
}

} // namespace dialog_commands
