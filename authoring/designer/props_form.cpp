// TfrmProps: the object-properties dialog of the dialog designer, filled for one control's kind or for the dialog itself, checked before OK writes anything back to the design surface.
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/designer/design_controls.h"
#include "authoring/designer/designer_dialog_ids.h"
#include "authoring/designer/designer_dialogs.h"
#include "authoring/designer/picture_data_lines.h"
#include "interpreter/dialog_block.h"
#include "interpreter/translation.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/message_dialog.h"
#include "ui/picture_files.h"
#include "ui/window.h"

namespace {

using namespace PropsFormIds;
using K = TDialogControlKind;

// What a window's coordinates and sizes hold.
constexpr int32_t kMinPosition = -32768;
// Also the upper bound of Width and Height, whose lower bound is 0 (see TfrmProps::Bounds).
constexpr int32_t kMaxPosition = 32767;
// A result, index, tag or position: any whole number the block's field reads.
constexpr int32_t kMinNumber = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxNumber = std::numeric_limits<int32_t>::max();

// What the dialog edits for one kind of control.
struct TKindFields {
    bool NameEditable = true;         // false: shown only, the system names the control
    const char* CaptionLabel = nullptr;  // null: no caption box
    bool Items = false;
    bool Picture = false;
    bool Hint = false;
    const char* NumberLabel = nullptr;  // null: no number box
    const char* CheckLabel = nullptr;   // null: no chkChecked
    bool FillsForm = false;             // chkAlign "Size to Form"
};

// Both directions go by this table: FillControl switches boxes on from it and TControlTaker::Take
// reads the same ones back, so a box added for a kind here needs its handling in both. Members not
// named in an entry keep their defaults, an editable name and nothing else, which is also what a
// kind without a case gets.
TKindFields FieldsOf(K kind)
{
    switch (kind) {
    case K::Label: return {.NameEditable = false, .CaptionLabel = "Caption:", .CheckLabel = "Transparent"};
    case K::Button:
        return {.NameEditable = false, .CaptionLabel = "Caption:", .Picture = true, .Hint = true, .NumberLabel = "Result:"};
    case K::Edit:
    case K::Memo: return {.CaptionLabel = "Text:"};
    case K::CheckBox: return {.CaptionLabel = "Caption:", .CheckLabel = "Checked"};
    case K::ListBox: return {.Items = true, .CheckLabel = "Multiselect"};
    case K::ComboBox: return {.Items = true};
    case K::RadioGroup: return {.CaptionLabel = "Caption:", .Items = true, .NumberLabel = "Index:"};
    case K::Image: return {.Picture = true, .NumberLabel = "Tag:"};
    case K::ProgressBar: return {.NumberLabel = "Position:"};
    // A page is edited through its book, so the "Page:" box holds the caption of the book's active
    // page.
    case K::TabBook:
    case K::TabPage: return {.NameEditable = false, .CaptionLabel = "Page:", .FillsForm = true};
    }
    return {};
}

// Whether the box holds a field of the control's block line that other fields follow: a comma typed
// into it would end the field there and shift the rest.
bool FieldBeforeOthers(K kind, int box)
{
    // The answer depends on the kind as well as the box: "a,b" is refused as the caption of a
    // Button but accepted as the text of an Edit, which has no entry here.
    switch (box) {
    case txtCaption: return kind == K::Button || kind == K::Label || kind == K::CheckBox || kind == K::RadioGroup;
    case txtItems: return kind == K::RadioGroup;
    case txtFilename: return kind == K::Button || kind == K::Image;
    default: return false;
    }
}

// The whole number a box holds, inside the bounds; none for any other text.
std::optional<int32_t> WholeNumber(std::string_view text, int32_t minimum, int32_t maximum)
{
    // Parsing into 64 bits lets 2147483648 through to the range check, which refuses it, so the
    // cast below cannot lose digits when the bounds are 32-bit. from_chars takes no leading blank
    // or "+", and the test of `end` refuses trailing text: "12px" stops at the "p".
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return static_cast<int32_t>(value);
}

// SW_SHOWNA shows the control without activating it, so the focus stays where it was.
void SetShown(HWND control, bool shown) { ::ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE); }
void SetEnabled(HWND control, bool enabled) { ::EnableWindow(control, enabled ? TRUE : FALSE); }
bool IsChecked(const TCheckBox& box) { return box.State() == TCheckState::Checked; }
void SetChecked(TCheckBox& box, bool checked) { box.SetState(checked ? TCheckState::Checked : TCheckState::Unchecked); }

// One labelled edit of the dialog.
struct TPropsRow {
    // The label gets the id -1 and the edit the row's real id, which is what RowOf and Refuse look
    // for.
    TPropsRow(TDialogForm& form, int id, const char* caption, const RECT& labelBounds, const RECT& editBounds)
        : Label(form.Handle(), -1, caption, labelBounds, form.Font()), Edit(form.Handle(), id, editBounds, form.Font())
    {
    }

    // The member hides the free function of the same name, so the calls need the "::"; without it
    // they would resolve to this one-parameter member and not compile.
    void SetEnabled(bool enabled) const
    {
        ::SetEnabled(Label.Handle(), enabled);
        ::SetEnabled(Edit.Handle(), enabled);
    }
    void SetCaption(const char* caption) const { ::SetWindowTextA(Label.Handle(), caption); }
    void SetShown(bool shown) const
    {
        ::SetShown(Label.Handle(), shown);
        ::SetShown(Edit.Handle(), shown);
    }

    TLabel Label;
    TEdit Edit;
};

// One window serves each kind of control and the dialog itself. The constructor creates it with
// its fields disabled and most check boxes hidden; then either FillControl or FillDialog switches
// on what applies and loads the values. OnAccept has to be set before the form is shown, because
// the values are read and checked inside it, while the boxes still exist and a refusal can keep
// the dialog open.
class TfrmProps final : public TDialogForm {
public:
    // chkChecked_ and chkAlign_ are given the same rectangle, so they must not be visible
    // together. FillControl swaps them for a kind with FillsForm; FillDialog hides the first and
    // leaves the second hidden.
    TfrmProps(TApplication& application, HWND owner, const std::string& caption)
        : TDialogForm(application, {kPropsFormClass, caption, owner}),
          name_(*this, txtName, "Name:", DialogRect(6, 8, 44, 9), DialogRect(52, 6, 160, 12)),
          caption_(*this, txtCaption, "Caption:", DialogRect(6, 24, 44, 9), DialogRect(52, 22, 160, 12)),
          items_(*this, txtItems, "Items:", DialogRect(6, 40, 44, 9), DialogRect(52, 38, 160, 12)),
          file_(*this, txtFilename, "Image File:", DialogRect(6, 56, 44, 9), DialogRect(52, 54, 142, 12)),
          btnbrowse_(Handle(), btnbrowse, "...", DialogRect(196, 54, 16, 12), Font()),
          hint_(*this, txtHint, "Hint:", DialogRect(6, 72, 44, 9), DialogRect(52, 70, 160, 12)),
          result_(*this, txtResult, "Result:", DialogRect(6, 88, 44, 9), DialogRect(52, 86, 160, 12)),
          left_(*this, txtLeft, "Left:", DialogRect(6, 104, 44, 9), DialogRect(52, 102, 50, 12)),
          top_(*this, txtTop, "Top:", DialogRect(118, 104, 40, 9), DialogRect(162, 102, 50, 12)),
          width_(*this, txtWidth, "Width:", DialogRect(6, 120, 44, 9), DialogRect(52, 118, 50, 12)),
          height_(*this, txtHeight, "Height:", DialogRect(118, 120, 40, 9), DialogRect(162, 118, 50, 12)),
          chkChecked_(Handle(), chkChecked, "Checked", DialogRect(52, 136, 70, 10), Font(), false),
          chkAlign_(Handle(), chkAlign, "Size to Form", DialogRect(52, 136, 70, 10), Font(), false),
          chkCenter_(Handle(), chkCenter, "Center", DialogRect(130, 136, 70, 10), Font(), false),
          chkMin_(Handle(), chkMin, "Minimize", DialogRect(6, 150, 50, 10), Font(), false),
          chkMax_(Handle(), chkMax, "Maximize", DialogRect(58, 150, 50, 10), Font(), false),
          chkClose_(Handle(), chkClose, "Close", DialogRect(110, 150, 50, 10), Font(), false),
          chkResize_(Handle(), chkResize, "Resize", DialogRect(162, 150, 50, 10), Font(), false),
          Button1_(Handle(), Button1, "OK", DialogRect(106, 168, 50, 14), Font(), true),
          Button2_(Handle(), Button2, "Cancel", DialogRect(162, 168, 50, 14), Font())
    {
        ::SetWindowLongPtrA(result_.Label.Handle(), GWLP_ID, lblResult);
        ::SetWindowLongPtrA(caption_.Label.Handle(), GWLP_ID, lblCaption);
        // Starting with each row off means the Fill methods need to name only what applies; a row
        // they pass over stays disabled and empty.
        for (const TPropsRow* row : Rows()) row->SetEnabled(false);
        SetEnabled(btnbrowse_.Handle(), false);
        SetEnabled(chkChecked_.Handle(), false);
        for (const TCheckBox* box : {&chkAlign_, &chkCenter_, &chkMin_, &chkMax_, &chkClose_, &chkResize_})
            SetShown(box->Handle(), false);
        SetDefaultButton(Button1);
        SetClientSize(DialogX(218), DialogY(188));
        TranslateForm(*this);
    }

    // Checks and takes the values when OK is pressed; false keeps the dialog open.
    std::function<bool()> OnAccept;

    // `movable`: the control's place and size may change (it is not locked).
    void FillControl(const TDesignControl& control, const std::string& shownName, bool movable)
    {
        const TKindFields fields = FieldsOf(control.Kind);
        // The row is enabled as a whole and the box is then set by the kind, so the name of a
        // Button appears beside a normal label but cannot be typed over.
        name_.SetEnabled(true);
        SetEnabled(name_.Edit.Handle(), fields.NameEditable);
        name_.Edit.SetText(shownName);
        if (fields.CaptionLabel) {
            caption_.SetEnabled(true);
            caption_.SetCaption(fields.CaptionLabel);
            caption_.Edit.SetText(CaptionOf(control));
        }
        if (fields.Items) {
            items_.SetEnabled(true);
            items_.Edit.SetText(DesignItemsText(control.Items));
        }
        if (fields.Picture) {
            file_.SetEnabled(true);
            SetEnabled(btnbrowse_.Handle(), true);
            file_.Edit.SetText(control.Picture);
        }
        if (fields.Hint) {
            hint_.SetEnabled(true);
            hint_.Edit.SetText(control.Hint);
        }
        if (fields.NumberLabel) {
            result_.SetEnabled(true);
            result_.SetCaption(fields.NumberLabel);
            result_.Edit.SetText(std::to_string(control.Number));
        }
        if (fields.CheckLabel) {
            SetEnabled(chkChecked_.Handle(), true);
            ::SetWindowTextA(chkChecked_.Handle(), fields.CheckLabel);
            SetChecked(chkChecked_, CheckOf(control));
        }
        if (fields.FillsForm) {
            SetShown(chkAlign_.Handle(), true);
            SetShown(chkChecked_.Handle(), false);
            SetChecked(chkAlign_, control.FillsForm);
        }
        // Left and Top depend on `movable` alone; a size also needs BlockKeepsWidth or
        // BlockKeepsHeight to be true for the kind. A locked control therefore shows four
        // disabled, empty boxes, and Bounds later hands its old values back unchanged.
        FillBounds(control.Bounds, movable, movable && BlockKeepsWidth(control.Kind),
                   movable && BlockKeepsHeight(control.Kind));
    }

    void FillDialog(const TDialogDesign& design)
    {
        name_.SetEnabled(true);
        name_.Edit.SetText(design.Name);
        caption_.SetEnabled(true);
        caption_.Edit.SetText(design.Caption);
        FillBounds({design.Left, design.Top, design.Width, design.Height}, true, true, true);
        // Fields a dialog does not have are hidden here, whereas FillControl leaves the unused
        // rows visible but disabled.
        SetShown(chkChecked_.Handle(), false);
        SetShown(btnbrowse_.Handle(), false);
        for (const TPropsRow* row : {&items_, &file_, &hint_, &result_}) row->SetShown(false);
        // These flags are texts, and whatever differs from "0" shows as checked, an empty text
        // included. TakeDialog writes plain "1" or "0" back, so another text does not outlive an
        // OK.
        const std::pair<TCheckBox*, const std::string*> kept[] = {
            {&chkMin_, &design.Min}, {&chkMax_, &design.Max}, {&chkClose_, &design.Close}, {&chkResize_, &design.Resize}};
        for (const auto& [box, text] : kept) {
            SetShown(box->Handle(), true);
            SetChecked(*box, *text != "0");
        }
        SetShown(chkCenter_.Handle(), true);
        // A dialog centred in one direction only shows an unchecked box; TakeDialog compares
        // against this same expression to tell whether the user changed it.
        SetChecked(chkCenter_, design.CenteredLeft && design.CenteredTop);
    }

    std::string Name() const { return name_.Edit.Text(); }
    // A box's text, and the name of its field.
    std::string BoxText(int id) const { return RowOf(id).Edit.Text(); }
    std::string BoxName(int id) const { return FieldName(RowOf(id)); }
    std::string CaptionText() const { return caption_.Edit.Text(); }
    std::string ItemsText() const { return items_.Edit.Text(); }
    std::string FileText() const { return file_.Edit.Text(); }
    std::string HintText() const { return hint_.Edit.Text(); }
    bool Check() const { return IsChecked(chkChecked_); }
    bool Align() const { return IsChecked(chkAlign_); }
    bool Center() const { return IsChecked(chkCenter_); }
    bool Min() const { return IsChecked(chkMin_); }
    bool Max() const { return IsChecked(chkMax_); }
    bool Close() const { return IsChecked(chkClose_); }
    bool Resize() const { return IsChecked(chkResize_); }

    // The number of a box, or a message naming its field and none.
    std::optional<int32_t> Number(int id, int32_t minimum, int32_t maximum)
    {
        // A refusal has already shown its message and moved the focus when this returns none, so a
        // caller has to stop there; reading on could put up a second message for the same OK.
        const TPropsRow& row = RowOf(id);
        if (const auto value = WholeNumber(row.Edit.Text(), minimum, maximum)) return value;
        Refuse(id, FieldName(row) + " " + Tr("must be a whole number from") + " " + std::to_string(minimum) + " " +
                       Tr("to") + " " + std::to_string(maximum) + ".");
        return std::nullopt;
    }
    std::optional<int32_t> Result() { return Number(txtResult, kMinNumber, kMaxNumber); }
    // The bounds the boxes hold; the boxes that are disabled keep `before`'s values.
    std::optional<TDialogBounds> Bounds(const TDialogBounds& before)
    {
        TDialogBounds bounds = before;
        // The pointers lead into the local copy, so a refusal at Height drops the Left, Top and
        // Width already taken along with it.
        const std::pair<int, int32_t*> boxes[] = {
            {txtLeft, &bounds.Left}, {txtTop, &bounds.Top}, {txtWidth, &bounds.Width}, {txtHeight, &bounds.Height}};
        for (const auto& [id, field] : boxes) {
            // A disabled box may be empty, which WholeNumber would refuse, so it is skipped and
            // not parsed. This is how a locked control keeps its bounds, and a centred dialog its
            // Left and Top.
            if (!::IsWindowEnabled(RowOf(id).Edit.Handle())) continue;
            // Sizes start at 0 and positions at -32768: "-5" is accepted as Left and refused as
            // Width.
            const bool size = id == txtWidth || id == txtHeight;
            const auto value = Number(id, size ? 0 : kMinPosition, kMaxPosition);
            if (!value) return std::nullopt;
            *field = *value;
        }
        return bounds;
    }

    // Shows `message` and puts the focus in the box it is about.
    void Refuse(int id, const std::string& message)
    {
        ShowMessageDialog(Application(), message, TMessageKind::Information, TMessageButtons::Ok, Handle());
        // The focus is moved after the message call has returned, and the selection from 0 to -1
        // covers the whole text, so the next key typed replaces the refused value.
        const HWND box = ::GetDlgItem(Handle(), id);
        ::SetFocus(box);
        ::SendMessageA(box, EM_SETSEL, 0, -1);
    }

    // Has to run once after FillDialog as well as on each click, because FillBounds enables Left
    // and Top whatever the Center box says. The boxes keep their text while disabled, so clearing
    // Center makes the earlier numbers editable again.
    void SetCenterEnablesPosition()
    {
        const bool free = !Center();
        left_.SetEnabled(free);
        top_.SetEnabled(free);
    }

protected:
    void OnCommand(int id, int code) override
    {
        switch (id) {
        case Button1:
            // A false result from OnAccept sets no modal result, so the dialog stays open with
            // what was typed. Without a handler OK closes it unchecked.
            if (!OnAccept || OnAccept()) SetModalResult(IDOK);
            return;
        case Button2: SetModalResult(IDCANCEL); return;
        case btnbrowse: Browse(); return;
        case chkCenter:
            if (code == BN_CLICKED) SetCenterEnablesPosition();
            return;
        default: return;
        }
    }

private:
    // TControlTaker::TakeCaption is the counterpart and must pick the same field for each kind;
    // otherwise a text shown from one field would be written into another. A book whose ActivePage
    // is -1 or past its last page shows an empty box.
    static std::string CaptionOf(const TDesignControl& control)
    {
        if (control.Kind == K::Edit || control.Kind == K::Memo) return control.Text;
        if (control.Kind == K::TabBook) {
            const bool hasPage = control.ActivePage >= 0 && control.ActivePage < static_cast<int32_t>(control.Pages.size());
            return hasPage ? control.Pages[control.ActivePage] : std::string();
        }
        return control.Caption;
    }
    // Called only for kinds with a CheckLabel, so the last line serves CheckBox. TakeCheck makes
    // the same choice when writing back.
    static bool CheckOf(const TDesignControl& control)
    {
        if (control.Kind == K::Label) return control.Transparent;
        if (control.Kind == K::ListBox) return control.MultiSelect;
        return control.Checked;
    }

    // `place` covers Left and Top together. A value is written only into a box that is enabled, so
    // an empty box means that the number cannot be changed here.
    void FillBounds(const TDialogBounds& bounds, bool place, bool width, bool height)
    {
        const std::pair<TPropsRow*, std::pair<bool, int32_t>> boxes[] = {
            {&left_, {place, bounds.Left}},
            {&top_, {place, bounds.Top}},
            {&width_, {width, bounds.Width}},
            {&height_, {height, bounds.Height}}};
        for (const auto& [row, shown] : boxes) {
            row->SetEnabled(shown.first);
            if (shown.first) row->Edit.SetText(std::to_string(shown.second));
        }
    }

    void Browse()
    {
        // `fileName` goes in as the present text and comes out as the choice; when the call
        // returns false the box stays as it was. The picture itself is not examined until OK, in
        // TakePicture.
        std::string fileName = file_.Edit.Text();
        if (ShowFileDialog(Handle(), "", "*.*|*.*", false, true, false, true, fileName)) file_.Edit.SetText(fileName);
    }

    // A new row has to be added here too: the constructor disables, and RowOf finds, only the rows
    // in this list.
    std::vector<const TPropsRow*> Rows() const
    {
        return {&name_, &caption_, &items_, &file_, &hint_, &result_, &left_, &top_, &width_, &height_};
    }
    const TPropsRow& RowOf(int id) const
    {
        for (const TPropsRow* row : Rows())
            if (::GetDlgCtrlID(row->Edit.Handle()) == id) return *row;
        // An id that belongs to no row ends up at the Name row, so callers must pass the id of an
        // edit listed in Rows, or they would read and report the wrong field.
        return name_;
    }
    // Reads the label as it stands in the window, so a message uses the caption FillControl gave
    // it: the same number box is called "Tag" for an Image and "Index" for a RadioGroup.
    static std::string FieldName(const TPropsRow& row)
    {
        std::string caption = WindowText(row.Label.Handle());
        if (!caption.empty() && caption.back() == ':') caption.pop_back();
        return caption;
    }

    // Members are constructed in this order, whatever the order of the constructor's initializer
    // list, so keep the two in step when adding one.
    TPropsRow name_;
    TPropsRow caption_;
    TPropsRow items_;
    TPropsRow file_;
    TButton btnbrowse_;
    TPropsRow hint_;
    TPropsRow result_;
    TPropsRow left_;
    TPropsRow top_;
    TPropsRow width_;
    TPropsRow height_;
    TCheckBox chkChecked_;
    TCheckBox chkAlign_;
    TCheckBox chkCenter_;
    TCheckBox chkMin_;
    TCheckBox chkMax_;
    TCheckBox chkClose_;
    TCheckBox chkResize_;
    TButton Button1_;
    TButton Button2_;
};

// SWP_NOSIZE makes the zero width and height count for nothing, so the size set in the constructor
// remains.
int ShowAt(TfrmProps& form, POINT at)
{
    ::SetWindowPos(form.Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return form.ShowModal();
}

// Says that `name` cannot name a component; false, for the refusal.
bool RefuseName(TfrmProps& form, const std::string& name)
{
    form.Refuse(txtName, "\"" + name + "\" " + Tr("is not a valid component name."));
    return false;
}

// Reads and checks what the dialog holds for one control; on a refusal the dialog has said why.
class TControlTaker {
public:
    // Form, surface and context are held by reference and must outlive the taker; in
    // ShowPropertiesOf they last until the modal call has returned.
    TControlTaker(TfrmProps& form, const TDesignSurface& surface, TControlId id, const TPropertiesContext& context)
        : form_(form), surface_(surface), id_(id), context_(context)
    {
    }

    std::optional<TDesignControl> Take(const TDesignControl& before, const std::string& shownName)
    {
        // Works on a copy and returns it only after the last check, so a refusal halfway applies
        // nothing. Each further OK starts again from `before`, the control as it was when the
        // dialog opened, and not from the refused attempt.
        TDesignControl control = before;
        const TKindFields fields = FieldsOf(control.Kind);
        for (const int box : {txtCaption, txtItems, txtFilename})
            if (FieldBeforeOthers(control.Kind, box) && form_.BoxText(box).find(',') != std::string::npos) {
                form_.Refuse(box, form_.BoxName(box) + " cannot hold a comma: in the dialog block a comma ends it.");
                return std::nullopt;
            }
        if (fields.NameEditable) {
            if (!TakeName(control)) return std::nullopt;
        } else if (control.Name.empty()) {
            control.Name = shownName;
        }
        if (fields.CaptionLabel) TakeCaption(control);
        // The breaks are expanded before the split, because the split works on the expanded text.
        if (fields.Items) control.Items = SplitItemsText(ExpandItemBreaks(form_.ItemsText()));
        if (fields.NumberLabel) {
            const auto number = form_.Result();
            if (!number) return std::nullopt;
            control.Number = *number;
        }
        if (fields.CheckLabel) TakeCheck(control, before);
        if (fields.FillsForm) control.FillsForm = form_.Align();
        if (fields.Picture && !TakePicture(control, before)) return std::nullopt;
        if (fields.Hint) control.Hint = form_.HintText();
        const auto bounds = form_.Bounds(before.Bounds);
        if (!bounds) return std::nullopt;
        control.Bounds = *bounds;
        // Comes after the last text has been taken, so that it covers the name, caption, items,
        // picture and hint set above.
        KeepTextsOnOneLine(control);
        return control;
    }

private:
    bool TakeName(TDesignControl& control)
    {
        const std::string name = form_.Name();
        if (!IsComponentName(name)) return RefuseName(form_, name);
        // The control's own id goes along with the name, since a name left unchanged is already in
        // use by this very control.
        if (surface_.NameInUse(name, id_)) {
            form_.Refuse(txtName, Tr("A component named") + " " + name + " " + Tr("already exists."));
            return false;
        }
        control.Name = name;
        return true;
    }

    void TakeCaption(TDesignControl& control) const
    {
        const std::string caption = form_.CaptionText();
        if (control.Kind == K::Edit || control.Kind == K::Memo) {
            control.Text = caption;
        } else if (control.Kind == K::TabBook) {
            // The same range test as in CaptionOf: with ActivePage at -1 the index would lie
            // outside Pages, so nothing is written.
            if (control.ActivePage >= 0 && control.ActivePage < static_cast<int32_t>(control.Pages.size()))
                control.Pages[control.ActivePage] = caption;
        } else {
            control.Caption = caption;
        }
    }

    // A Label or ListBox takes the state of the box outright. A CheckBox is written only when the
    // state changed: left checked it keeps its CheckedText, while clearing it sets Checked to
    // false and empties that text.
    void TakeCheck(TDesignControl& control, const TDesignControl& before) const
    {
        const bool checked = form_.Check();
        if (control.Kind == K::Label) {
            control.Transparent = checked;
        } else if (control.Kind == K::ListBox) {
            control.MultiSelect = checked;
        } else if (checked != before.Checked) {
            // A kept state text stays while the box is left as it was shown.
            control.Checked = checked;
            control.CheckedText.clear();
        }
    }

    // A new picture text must name a picture: a file, or a marker line of the script copy.
    bool TakePicture(TDesignControl& control, const TDesignControl& before)
    {
        const std::string picture = form_.FileText();
        // An unchanged text is accepted without loading anything, so the other properties of a
        // control can still be edited after its picture file has gone. An empty text removes the
        // picture.
        if (picture == before.Picture || picture.empty()) {
            control.Picture = picture;
            return true;
        }
        const std::optional<std::string> bytes = DesignPictureBytes(picture, context_.ScriptCopy);
        if (!bytes) {
            form_.Refuse(txtFilename, Tr("No such file:") + " " + picture);
            return false;
        }
        // The picture is decoded only to learn whether it can be; the control stores the text that
        // names it, not the bytes.
        if (!LoadPictureBytes(*bytes, control.Kind == K::Button).Error.empty()) {
            form_.Refuse(txtFilename, picture + " " + Tr("is not a valid graphic."));
            return false;
        }
        control.Picture = picture;
        return true;
    }

    TfrmProps& form_;
    const TDesignSurface& surface_;
    TControlId id_;
    const TPropertiesContext& context_;
};

// The name the dialog shows: the control's own, or for an image without one the name it takes on OK.
std::string ShownName(const TDesignSurface& surface, const TDesignControl& control)
{
    // The generated name is a suggestion that nothing reserves: it reaches the design only on OK,
    // after TakeName has checked it like a typed one.
    if (!control.Name.empty() || control.Kind != K::Image) return control.Name;
    return UniqueDesignName(surface.Design(), DesignNamePrefix(K::Image));
}

std::optional<TDialogDesign> TakeDialog(TfrmProps& form, const TDialogDesign& before)
{
    TDialogDesign design = before;
    const std::string name = form.Name();
    // A dialog may go without a name, so the check applies only when something was typed.
    if (!name.empty() && !IsComponentName(name)) {
        RefuseName(form, name);
        return std::nullopt;
    }
    // With Center checked, Left and Top are disabled and come back as they were in `before`.
    const auto bounds = form.Bounds({before.Left, before.Top, before.Width, before.Height});
    if (!bounds) return std::nullopt;
    design.Name = name;
    design.Caption = form.CaptionText();
    design.Left = bounds->Left;
    design.Top = bounds->Top;
    design.Width = bounds->Width;
    design.Height = bounds->Height;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    design.Min = flag(form.Min());
    design.Max = flag(form.Max());
    design.Close = flag(form.Close());
    design.Resize = flag(form.Resize());
    // A dialog centred in one direction only keeps its marks while the box is left as it was shown.
    if (form.Center() != (before.CenteredLeft && before.CenteredTop)) {
        // With only CenteredLeft set the box opens unchecked; left alone, false equals false and
        // the single mark survives. Checking it sets both marks, and clearing a checked box
        // removes both.
        design.CenteredLeft = form.Center();
        design.CenteredTop = form.Center();
    }
    // KeepTextsOnOneLine takes a control, so each text passes through the caption of a temporary
    // one to get the same treatment as the texts of controls.
    for (std::string* text : {&design.Name, &design.Caption}) {
        TDesignControl holder;
        holder.Caption = *text;
        KeepTextsOnOneLine(holder);
        *text = holder.Caption;
    }
    return design;
}

} // namespace

namespace {

// The properties of the control `id`, in a dialog titled after the class `titleKind`; `movable`: its
// place and size may be typed.
bool ShowPropertiesOf(TApplication& application, HWND owner, TDesignSurface& surface, TControlId id,
                      const TPropertiesContext& context, K titleKind, bool movable)
{
    const TDesignControl* found = surface.Find(id);
    if (!found) return false;
    // Copied before the dialog opens: the modal loop runs in between, so the code after it works
    // from this copy and looks the control up again by id, without relying on `found`.
    const TDesignControl before = *found;
    const std::string shownName = ShownName(surface, before);
    TfrmProps form(application, owner, std::string(DesignClassName(titleKind)) + " " + Tr("Properties"));
    form.FillControl(before, shownName, movable);
    TControlTaker taker(form, surface, id, context);
    std::optional<TDesignControl> taken;
    // The handler refers to local variables, which is sound because the form is shown and closed
    // within this function. A refused OK leaves `taken` empty and a later one fills it.
    form.OnAccept = [&] {
        taken = taker.Take(before, shownName);
        return taken.has_value();
    };
    if (ShowAt(form, context.At) != IDOK || !taken) return false;
    if (TDesignControl* control = surface.Edit(id)) {
        // The dialog does not edit the parent or the tab order, and `taken` carries them as they
        // were at opening, so the control's present values are put back after the assignment.
        const TDesignParent parent = control->Parent;
        const int32_t tabOrder = control->TabOrder;
        *control = *taken;
        control->Parent = parent;
        control->TabOrder = tabOrder;
    }
    return true;
}

} // namespace

bool ShowControlProperties(TApplication& application, HWND owner, TDesignSurface& surface, TControlId id,
                           const TPropertiesContext& context)
{
    const TDesignControl* found = surface.Find(id);
    // A locked control still gets its dialog; only its place and size boxes are disabled.
    return found && ShowPropertiesOf(application, owner, surface, id, context, found->Kind, !surface.IsLocked(id));
}

// Edits the book's own control under a page title, and the "Page:" box belongs to the book's
// active page, so the page meant must be the active one before this is called.
bool ShowPageProperties(TApplication& application, HWND owner, TDesignSurface& surface, TControlId book,
                        const TPropertiesContext& context)
{
    // A page has no place or size of its own: its book's are the book's properties.
    return ShowPropertiesOf(application, owner, surface, book, context, K::TabPage, false);
}

bool ShowDialogProperties(TApplication& application, HWND owner, TDesignSurface& surface,
                          const TPropertiesContext& context)
{
    TfrmProps form(application, owner, "TDialog Properties");
    form.FillDialog(surface.Design());
    form.SetCenterEnablesPosition();
    std::optional<TDialogDesign> taken;
    form.OnAccept = [&] {
        taken = TakeDialog(form, surface.Design());
        return taken.has_value();
    };
    if (ShowAt(form, context.At) != IDOK || !taken) return false;
    surface.EditHeader([&](TDialogDesign& design) {
        // `taken` carries the control list copied at OK. The design's own list is moved aside and
        // put back, so the assignment replaces the header fields and leaves the controls as they
        // are.
        std::vector<TDesignControl> controls = std::move(design.Controls);
        design = *taken;
        design.Controls = std::move(controls);
    });
    return true;
}
