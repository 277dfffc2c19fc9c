// The run-time dialog builder: the block's lines read one by one, the header keys applied to the dialog, every control line made a control.
#include "interpreter/dialog_builder.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/dialog_block.h"
#include "interpreter/dialog_pictures.h"
#include "interpreter/flow_commands.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/run_dialogs.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "interpreter/variable_table.h"

namespace {

// Buttons and labels are named with these prefixes and the smallest free number in this range.
constexpr std::string_view kButtonPrefix = "zivButton";
constexpr std::string_view kLabelPrefix = "zivLabel";
constexpr int32_t kFirstComponentNumber = 1;
constexpr int32_t kLastComponentNumber = 32768;

// What one build keeps while it reads the block.
struct TDialogBuild {
    TDialogBuild(TRunContext& ctx, ScriptDialogFactory& factory, ScriptDialog& dialog, size_t position, std::string name)
        : Ctx(ctx), Factory(factory), Dialog(dialog), Position(position), Name(std::move(name))
    {
    }

    TRunContext& Ctx;
    ScriptDialogFactory& Factory;
    // Owned by the run's dialog list, not by the build. If the list drops the dialog while an
    // error box is open, this reference dangles, so DialogStillThere must hold before it is used
    // again.
    ScriptDialog& Dialog;
    size_t Position = 0;                    // the dialog's place in the run's list
    std::string Name;                       // the resolved dialog name
    ScriptDialogControl* Book = nullptr;    // the open tab book
    // Null outside tab pages. It is set only while a book is open and cleared together with Book,
    // so a null Book implies a null Page.
    ScriptDialogControl* Page = nullptr;    // the open page: the parent of the next controls
    int32_t PagesInBook = 0;
    // Upper-casing makes "zivbutton2" and "zivButton2" count as one name. Generated candidates
    // that a control refused are entered here too.
    std::set<std::string> UsedNames;        // upper-cased names the controls hold
    // The keys are views, so a prefix must outlive the build; the two constants above do.
    std::map<std::string_view, int32_t> NextNumber;  // per prefix: no smaller number is free
    bool Failed = false;                    // an error ended the building: the rest is read past
};

// ---- Fields ----

std::string Text(TDialogBuild& build, std::string_view field) { return build.Ctx.Resolve(field); }
// The field is resolved before it is read as a number, so a script variable may stand for a
// coordinate, a tag or an index.
int32_t Number(TDialogBuild& build, std::string_view field) { return StrToIntOrZero(build.Ctx.Resolve(field)); }
// For fields taken as written: a variable reference in them is not replaced before the number is
// read.
int32_t PlainNumber(std::string_view field) { return StrToIntOrZero(field); }

// The braced list evaluates from left to right, so the four fields are resolved in the order left,
// top, width, height.
TDialogBounds Bounds(TDialogBuild& build, std::string_view left, std::string_view top, std::string_view width,
                     std::string_view height)
{
    return {Number(build, left), Number(build, top), Number(build, width), Number(build, height)};
}

// Breaks are expanded before the split, so "Red%CRLF%Green" gives two items and a "%CRLF%" at the
// very end adds none. Nothing is resolved here: variable references in the items stay as written.
std::vector<std::string> Items(std::string_view written) { return SplitItemsText(ExpandItemBreaks(written)); }

// ---- Controls ----

ScriptDialogControl& NewControl(TDialogBuild& build, TDialogControlKind kind)
{
    return build.Dialog.AddControl(kind, build.Page);
}

void SetHandleVariable(TDialogBuild& build, const ScriptDialogControl& control)
{
    // Uses the name the control holds by now, so a control that gets its name from the script or
    // from NameUniquely must be named first. Dialog "Setup" with control "Edit1" gives the
    // variable "Setup.Edit1.HANDLE".
    SetVariable(build.Name + "." + control.Name() + ".HANDLE", IntToStr(control.Handle()), build.Ctx.Vars);
}

// The name is recorded only once the control has taken it. Script names and generated names both
// come through here, which is how NameUniquely learns of numbers a script has already used.
bool Named(TDialogBuild& build, ScriptDialogControl& control, const std::string& name)
{
    if (!control.SetName(name)) return false;
    build.UsedNames.insert(UpperCase(name));
    return true;
}

// The common end of a control line: named, shown and hooked, its handle in its variable. A control
// whose name fails stays hidden, without variable or handler. False in that case.
bool Finish(TDialogBuild& build, ScriptDialogControl& control, const std::string& name)
{
    if (!Named(build, control, name)) return false;
    control.Activate();
    SetHandleVariable(build, control);
    return true;
}

// UniqueComponentName: the prefix and the smallest number from 1 to 32768 that no control of the
// dialog has; false when all are taken.
bool NameUniquely(TDialogBuild& build, ScriptDialogControl& control, std::string_view prefix)
{
    // A reference into the map, so the loop below moves the stored counter itself. After
    // "zivButton1" is given out the counter still stands at 1; the next button finds that name
    // used, moves to 2 and takes "zivButton2". Lower numbers are not tried again.
    int32_t& next = build.NextNumber.try_emplace(prefix, kFirstComponentNumber).first->second;
    for (; next <= kLastComponentNumber; ++next) {
        const std::string candidate = std::string(prefix) + IntToStr(next);
        if (build.UsedNames.contains(UpperCase(candidate))) continue;
        if (Named(build, control, candidate)) return true;
        // Reached when the control refused a candidate that was not known as used; the loop then
        // tries the next number.
        build.UsedNames.insert(UpperCase(candidate));
    }
    // The counter now stands one past the last number, so each later call with this prefix fails
    // at once.
    return false;
}

std::string CreateDialogError(const std::string& name) { return Tr("Error trying to create dialog:") + " " + name; }

// An error that ends the building: the box, and the rest of the block is read past.
void FailBuilding(TDialogBuild& build)
{
    // Set before the box, which lets messages run. From here GoesOn is false, and ReadBlock only
    // looks for the end line. Nothing clears the flag again.
    build.Failed = true;
    ShowScriptError(build.Ctx, CreateDialogError(build.Name), TMsgDlgType::mtWarning);
}

void AddTabBook(TDialogBuild& build, std::string_view value)
{
    const TTabBookFields fields = SplitTabBookLine(value);
    // The parent is null rather than the open page, so a book that starts while another is open is
    // not nested in it.
    ScriptDialogControl& book = build.Dialog.AddControl(TDialogControlKind::TabBook, nullptr);
    book.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    // Compared as written: a variable that resolves to "1" does not count. The bounds from the
    // line are set first in either case.
    if (fields.Client == "1") book.FillParent();
    // When the name is refused, Book and the page count stay as they were: following TabPage lines
    // still go to the book that was open before, or do nothing if there was none.
    if (!Finish(build, book, Text(build, fields.Name))) return;
    // The open page stays the parent until the new book's first page.
    build.Book = &book;
    build.PagesInBook = 0;
}

void AddTabPage(TDialogBuild& build, std::string_view value)
{
    // Without an open book the line has no effect, and the controls after it keep the parent they
    // would have had.
    if (!build.Book) return;
    ScriptDialogControl& page = build.Dialog.AddControl(TDialogControlKind::TabPage, build.Book);
    // The whole value is the caption, commas included, as this key has no further fields.
    page.SetText(Text(build, value));
    // The old count is the new page's index: 0 for the first page, 1 for the second. The book's
    // position thus follows the page just added, until EndTabBook sets it back.
    build.Book->SetPosition(build.PagesInBook++);
    build.Page = &page;
    page.Activate();
    SetHandleVariable(build, page);
}

void EndTabBook(TDialogBuild& build)
{
    if (!build.Book) return;
    // Adding pages left the position at the last one; this returns it to the first.
    build.Book->SetPosition(0);
    build.Book = nullptr;
    // Controls after the book get a null parent again.
    build.Page = nullptr;
}

void AddImage(TDialogBuild& build, std::string_view value)
{
    const TImageFields fields = SplitImageLine(value);
    ScriptDialogControl& image = NewControl(build, TDialogControlKind::Image);
    // A file that cannot be read leaves the image hidden, without its click; the building goes on.
    if (LoadDialogPicture(build.Ctx, image, Text(build, fields.Picture)) == TDialogPictureLoad::BadFile) return;
    image.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    const std::string name = Text(build, fields.Name);
    // An empty name is allowed and simply skips the naming. A name that is refused ends the line
    // here, before the tag and the activation.
    if (!name.empty() && !Named(build, image, name)) return;
    image.SetTag(Number(build, fields.Tag));
    // Activated directly instead of through Finish, so an image gets no HANDLE variable.
    image.Activate();
}

void AddRadioGroup(TDialogBuild& build, std::string_view value)
{
    const TRadioGroupFields fields = SplitRadioGroupLine(value);
    ScriptDialogControl& group = NewControl(build, TDialogControlKind::RadioGroup);
    group.SetText(Text(build, fields.Caption));
    group.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    // The items go in before the index is set, since the index selects one of them.
    group.SetItems(Items(fields.Items));
    const int32_t index = Number(build, fields.Index);
    group.SetTag(index);
    group.SetItemIndex(index);
    if (!Finish(build, group, Text(build, fields.Name))) return;
    // Read back from the group instead of using the number from the line, so the variable agrees
    // with the selection the control really holds.
    SetVariable(build.Name + "." + group.Name() + ".ItemIndex", IntToStr(group.ItemIndex()), build.Ctx.Vars);
}

void AddProgressBar(TDialogBuild& build, std::string_view value)
{
    const TProgressBarFields fields = SplitProgressBarLine(value);
    ScriptDialogControl& bar = NewControl(build, TDialogControlKind::ProgressBar);
    bar.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    bar.SetPosition(Number(build, fields.Position));
    // The result can be ignored, as nothing follows that depends on the name. The other lines that
    // end in a bare Finish do the same.
    Finish(build, bar, Text(build, fields.Name));
}

void AddButton(TDialogBuild& build, std::string_view value)
{
    const TButtonFields fields = SplitButtonLine(value);
    ScriptDialogControl& button = NewControl(build, TDialogControlKind::Button);
    button.SetText(Text(build, fields.Caption));
    button.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    // The tag carries the result number given in the line.
    button.SetTag(Number(build, fields.Result));
    button.SetHint(fields.Hint);
    // A glyph file that cannot be read ends the building.
    if (!fields.Picture.empty() &&
        LoadDialogPicture(build.Ctx, button, Text(build, fields.Picture)) == TDialogPictureLoad::BadFile)
        return FailBuilding(build);
    // Scripts give buttons no name, so one is generated. Unlike a refused name in Finish, running
    // out of names ends the whole build, and the button is left without activation or variable.
    if (!NameUniquely(build, button, kButtonPrefix)) return FailBuilding(build);
    button.Activate();
    SetHandleVariable(build, button);
}

void AddEdit(TDialogBuild& build, std::string_view value)
{
    const TEditFields fields = SplitEditLine(value);
    ScriptDialogControl& edit = NewControl(build, TDialogControlKind::Edit);
    edit.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, {}));
    edit.SetText(Text(build, fields.Text));
    if (fields.HasPasswordPart) {
        const std::string mask = Text(build, fields.PasswordPart);
        // Only the first character counts: "*abc" masks with "*". The test is needed because
        // front() on an empty string is undefined; an empty mask leaves the text readable.
        if (!mask.empty()) edit.SetPasswordChar(mask.front());
    }
    Finish(build, edit, Text(build, fields.Name));
}

void AddMemo(TDialogBuild& build, std::string_view value)
{
    const TMemoFields fields = SplitMemoLine(value);
    ScriptDialogControl& memo = NewControl(build, TDialogControlKind::Memo);
    memo.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    memo.SetText(Text(build, fields.Text));
    Finish(build, memo, Text(build, fields.Name));
}

void AddListBox(TDialogBuild& build, std::string_view value)
{
    const TListBoxFields fields = SplitListBoxLine(value);
    ScriptDialogControl& list = NewControl(build, TDialogControlKind::ListBox);
    list.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, fields.Height));
    list.SetItems(Items(fields.Items));
    list.SetMultiSelect(fields.MultiSelect);
    // The name is used as written, without resolving variables, unlike the names of edits and
    // memos.
    Finish(build, list, fields.Name);
}

void AddComboBox(TDialogBuild& build, std::string_view value)
{
    const TComboBoxFields fields = SplitComboBoxLine(value);
    ScriptDialogControl& combo = NewControl(build, TDialogControlKind::ComboBox);
    // Position and width are read as written, without resolving variables. The line has no height
    // field, so 0 is passed.
    combo.SetBounds({PlainNumber(fields.Left), PlainNumber(fields.Top), PlainNumber(fields.Width), 0});
    const std::vector<std::string> items = Items(fields.Items);
    combo.SetItems(items);
    // Preselects the first item; an empty list has none to select.
    if (!items.empty()) combo.SetItemIndex(0);
    Finish(build, combo, fields.Name);
}

void AddLabel(TDialogBuild& build, std::string_view value)
{
    const TLabelFields fields = SplitLabelLine(value);
    ScriptDialogControl& label = NewControl(build, TDialogControlKind::Label);
    label.SetText(Text(build, fields.Caption));
    // The line has no size fields, so only the position is set.
    label.SetOrigin(Number(build, fields.Left), Number(build, fields.Top));
    // The third part is resolved only when the line has one; without it the label is opaque.
    label.SetTransparent(fields.HasTransparentPart && UpperCase(Text(build, fields.Transparent)) == "TRUE");
    if (!NameUniquely(build, label, kLabelPrefix)) return FailBuilding(build);
    // As with images, no HANDLE variable is set.
    label.Activate();
}

void AddCheckBox(TDialogBuild& build, std::string_view value)
{
    const TCheckBoxFields fields = SplitCheckBoxLine(value);
    ScriptDialogControl& box = NewControl(build, TDialogControlKind::CheckBox);
    box.SetText(Text(build, fields.Caption));
    box.SetBounds(Bounds(build, fields.Left, fields.Top, fields.Width, {}));
    const std::string checked = Text(build, fields.Checked);
    // The hint keeps the resolved text in its own letter case; only the comparison below uses the
    // upper-cased copy.
    box.SetHint(checked);
    // Any text but "TRUE" leaves the box unchecked, "1" and "yes" included.
    box.SetChecked(UpperCase(checked) == "TRUE");
    Finish(build, box, Text(build, fields.Name));
}

// ---- Header keys ----

void SetSize(TDialogBuild& build, std::string_view value, bool width)
{
    // The current bounds are read, one member is changed and all are written back, so the other
    // three values survive.
    TDialogBounds bounds = build.Dialog.Bounds();
    (width ? bounds.Width : bounds.Height) = Number(build, value);
    build.Dialog.SetBounds(bounds);
}

// Left and Top: "CENTER" (exactly) centres the form on the screen for its size so far.
void SetPlace(TDialogBuild& build, std::string_view value, bool left)
{
    TDialogBounds bounds = build.Dialog.Bounds();
    int32_t place = 0;
    if (value == "CENTER") {
        // Each half is cut to a whole number: a screen 1921 wide and a form 401 wide give 960 -
        // 200 = 760. The size is the one known at this line, so Width and Height lines have to
        // come before a "CENTER" that should take account of them.
        place = left ? build.Factory.ScreenWidth() / 2 - bounds.Width / 2
                     : build.Factory.ScreenHeight() / 2 - bounds.Height / 2;
    } else {
        place = Number(build, value);
    }
    (left ? bounds.Left : bounds.Top) = place;
    build.Dialog.SetBounds(bounds);
}

void SetFont(TDialogBuild& build, std::string_view value)
{
    const TFontFields fields = SplitFontLine(value);
    build.Dialog.SetFont(fields.Name, PlainNumber(fields.Size));
}

// The pointers do not own the controls and keep the order of dialog.Controls(); WireFileBrowse
// relies on that order for its "first" button.
std::vector<ScriptDialogControl*> ControlsOfKind(const ScriptDialog& dialog, TDialogControlKind kind)
{
    std::vector<ScriptDialogControl*> found;
    for (ScriptDialogControl* control : dialog.Controls())
        if (control->Kind() == kind) found.push_back(control);
    return found;
}

void SetDefaultButtons(TDialogBuild& build, std::string_view value)
{
    const std::string caption = Text(build, value);
    // Only buttons added by earlier lines are found, so a Default line has to follow its button.
    // Every button with exactly this caption is set.
    for (ScriptDialogControl* button : ControlsOfKind(build.Dialog, TDialogControlKind::Button))
        if (button->Text() == caption) button->SetDefault(true);
}

void AddMainMenu(TDialogBuild& build, std::string_view value)
{
    const TMainMenuFields fields = SplitMainMenuLine(value);
    std::vector<TDialogMenuItem> items;
    for (const TMenuItemFields& item : fields.Items) items.push_back({Text(build, item.Caption), Number(build, item.Number)});
    build.Dialog.AddMenu(Text(build, fields.Caption), items);
}

std::optional<TBrowseMode> BrowseModeOf(std::string_view mode)
{
    // The mode's letter case does not matter, so "save" gives Save. The caller passes it as
    // written, so a variable here is not resolved.
    const std::string upper = UpperCase(mode);
    if (upper == "OPEN") return TBrowseMode::Open;
    if (upper == "SAVE") return TBrowseMode::Save;
    if (upper == "DIR") return TBrowseMode::Folder;
    return std::nullopt;
}

// The first button of that caption browses for the edit of that name; any other mode binds nothing.
void WireFileBrowse(TDialogBuild& build, std::string_view value)
{
    // Looks only at controls that exist already, so the line has to follow both its button and its
    // edit. Caption and edit name are resolved and must match exactly; filter and initial folder
    // and file are handed on as written.
    const TFileBrowseFields fields = SplitFileBrowseLine(value);
    const std::string caption = Text(build, fields.ButtonCaption);
    const std::string editName = Text(build, fields.EditName);
    const std::optional<TBrowseMode> mode = BrowseModeOf(fields.Mode);
    if (!mode) return;
    for (ScriptDialogControl* button : ControlsOfKind(build.Dialog, TDialogControlKind::Button)) {
        if (button->Text() != caption) continue;
        for (ScriptDialogControl* edit : ControlsOfKind(build.Dialog, TDialogControlKind::Edit))
            if (edit->Name() == editName) button->WireBrowse(*edit, *mode, fields.Filter, fields.Initial);
        // Stops after the first button with the caption, even if no edit had the name; later
        // buttons with the same caption are left alone.
        return;
    }
}

// ---- Lines ----

void ApplyKey(TDialogBuild& build, TDialogKey key, std::string_view value)
{
    ScriptDialog& dialog = build.Dialog;
    switch (key) {
    case TDialogKey::Caption: return dialog.SetCaption(Text(build, value));
    case TDialogKey::Width: return SetSize(build, value, true);
    case TDialogKey::Height: return SetSize(build, value, false);
    case TDialogKey::Left: return SetPlace(build, value, true);
    case TDialogKey::Top: return SetPlace(build, value, false);
    // Here and in the next three keys only a value that reads as 0 acts, and it takes something
    // away; any other number leaves the dialog as it is. The value is not resolved.
    case TDialogKey::Min: if (PlainNumber(value) == 0) dialog.RemoveMinimizeButton(); return;
    case TDialogKey::Max: if (PlainNumber(value) == 0) dialog.RemoveMaximizeButton(); return;
    case TDialogKey::Close: if (PlainNumber(value) == 0) dialog.RemoveSystemMenu(); return;
    case TDialogKey::Resize: if (PlainNumber(value) == 0) dialog.SetFixedBorder(); return;
    case TDialogKey::Font: return SetFont(build, value);
    case TDialogKey::Default: return SetDefaultButtons(build, value);
    case TDialogKey::MainMenu: return AddMainMenu(build, value);
    case TDialogKey::FileBrowse: return WireFileBrowse(build, value);
    case TDialogKey::TabBook: return AddTabBook(build, value);
    case TDialogKey::TabPage: return AddTabPage(build, value);
    case TDialogKey::Button: return AddButton(build, value);
    case TDialogKey::Edit: return AddEdit(build, value);
    case TDialogKey::Memo: return AddMemo(build, value);
    case TDialogKey::ListBox: return AddListBox(build, value);
    case TDialogKey::ComboBox: return AddComboBox(build, value);
    case TDialogKey::RadioGroup: return AddRadioGroup(build, value);
    case TDialogKey::Label: return AddLabel(build, value);
    case TDialogKey::CheckBox: return AddCheckBox(build, value);
    case TDialogKey::Image: return AddImage(build, value);
    case TDialogKey::ProgressBar: return AddProgressBar(build, value);
    case TDialogKey::Unknown: return;
    }
}

// A line whose key is none of the block's (a blank before "=" included) does nothing.
void ApplyLine(TDialogBuild& build, const std::string& line)
{
    // EndTabBook has no "=" and so no key; it is therefore tested before the key is looked at.
    const TDialogBodyLine body = ReadDialogBodyLine(line);
    if (body.EndTabBook) return EndTabBook(build);
    ApplyKey(build, body.Key, body.Value);
}

// Reads up to the end line; true when it was found.
bool ReadPastBlock(TRunContext& ctx, const std::string& name)
{
    std::string line;
    while (ReadBlockLine(ctx, line))
        if (IsDialogEndLine(line, name)) return true;
    return false;
}

// Whether the dialog is still the run's: an error box lets messages run.
bool DialogStillThere(const TDialogBuild& build)
{
    const auto& dialogs = build.Ctx.Dialogs.Dialogs;
    // The range test comes first, as the list may have shrunk. Only addresses are compared, so the
    // check does not touch a dialog that may be gone. If an earlier entry was removed, this dialog
    // has moved to another position and counts as gone too.
    return build.Position < dialogs.size() && dialogs[build.Position].get() == &build.Dialog;
}

// The dialog's presence has to be checked again for every line, because handling the line before
// may have shown a box.
bool GoesOn(const TDialogBuild& build) { return !build.Failed && !build.Ctx.StopSeen() && DialogStillThere(build); }

// Reads the block's lines, acting on each while the building goes on; true when the end line was found.
bool ReadBlock(TDialogBuild& build)
{
    std::string line;
    while (ReadBlockLine(build.Ctx, line)) {
        // Tested before GoesOn, so the end line is found even after a failure or a stop. The name
        // is the build's own copy and does not depend on the dialog still existing.
        if (IsDialogEndLine(line, build.Name)) return true;
        // Lines that are not acted on are still consumed; otherwise the run would go on in the
        // middle of the block and take its body lines for script commands.
        if (GoesOn(build)) ApplyLine(build, line);
    }
    return false;
}

ScriptDialog& AddRunDialog(TRunContext& ctx, std::unique_ptr<ScriptDialog> created, const std::string& name)
{
    // Taken before the move below empties the pointer. The dialog object itself stays where it is,
    // so the reference remains good.
    ScriptDialog& dialog = *created;
    ctx.Dialogs.Dialogs.push_back(std::move(created));
    // Dialogs and Captions run in parallel: the same index must mean the same dialog in both, so
    // each push needs its counterpart.
    ctx.Dialogs.Captions.push_back(name);
    // The name serves as the caption until a Caption line replaces it.
    dialog.SetCaption(name);
    dialog.ActionText = ctx.Args.Name;
    SetVariable(name + ".HANDLE", IntToStr(dialog.Handle()), ctx.Vars);
    return dialog;
}

} // namespace

void BuildDialog(TRunContext& ctx, const std::string& argument)
{
    // Resolved once; the end line is compared with this text. The message about a missing end line
    // shows the argument as written.
    const std::string name = ctx.Resolve(argument);
    ScriptDialogFactory* factory = ctx.Host.Dialogs();
    if (!factory) {
        ReadPastBlock(ctx, name);
        return;
    }
    // A block reached again (in a loop) names a dialog the run has already: that fails as any other
    // name the dialog cannot take, and the first pass's dialog stays.
    std::unique_ptr<ScriptDialog> created = FindRunDialog(ctx, name) ? nullptr : factory->CreateScriptDialog(ctx, name);
    if (!created) {
        ShowScriptError(ctx, CreateDialogError(name), TMsgDlgType::mtWarning);
        ReadPastBlock(ctx, name);
        return;
    }
    // Taken before AddRunDialog appends, so the old size is the new dialog's index: with two
    // dialogs in the list it is 2.
    const size_t position = ctx.Dialogs.Dialogs.size();
    TDialogBuild build(ctx, *factory, AddRunDialog(ctx, std::move(created), name), position, name);
    const bool ended = ReadBlock(build);
    // If the dialog went away during the block, its position may be past the end or belong to
    // another dialog, so Captions must not be written and build.Dialog must not be read.
    if (!DialogStillThere(build)) return;
    // The list has held the name since AddRunDialog; a Caption line may have changed the title in
    // the meantime.
    ctx.Dialogs.Captions[position] = build.Dialog.Caption();
    // A failed build has already shown its own box, so a missing end line is not reported on top
    // of it.
    if (!ended && !build.Failed)
        ShowScriptError(ctx, Tr("Error - ENDDLG For DLG") + " " + argument + " " + Tr("Not Found!"), TMsgDlgType::mtInformation);
}
