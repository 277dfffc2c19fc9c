// The form designer's arranging dialogs: align (a rule per direction), size (a rule per dimension with typed pixels), tab order (the list moved up and down), and the alignment palette tool window.
#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/designer/designer_dialog_ids.h"
#include "authoring/designer/designer_dialogs.h"
#include "interpreter/translation.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/form_translation.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/message_dialog.h"

namespace {

// The most pixels a typed width or height may have: what a window's size holds.
constexpr int32_t kMaxTypedPixels = 32767;

// A column of option buttons in a group box, one of which is chosen; ids run from `firstId` on.
class TOptionColumn {
public:
    // The buttons take consecutive ids in the order of `options`, and the first one starts out
    // chosen. The box grows by 13 units an option: six options make it 14 + 78 = 92 units high.
    TOptionColumn(TDialogForm& form, int firstId, const char* caption, const std::vector<const char*>& options,
                  int left, int top)
        : firstId_(firstId), group_(form.Handle(), -1, caption, form.DialogRect(left, top, 100, 14 + 13 * static_cast<int>(options.size())), form.Font())
    {
        for (size_t i = 0; i < options.size(); ++i)
            buttons_.push_back(std::make_unique<TOptionButton>(
                form.Handle(), firstId + static_cast<int>(i), options[i],
                form.DialogRect(left + 8, top + 12 + 13 * static_cast<int>(i), 88, 10), form.Font()));
        Choose(firstId);
    }

    // The upper end is exclusive: four options from id 200 own 200 to 203.
    bool Owns(int id) const { return id >= firstId_ && id < firstId_ + static_cast<int>(buttons_.size()); }
    void Choose(int id)
    {
        // Each button is set, not just the chosen one, so the earlier choice is cleared in the
        // same pass. Callers test Owns first, since a foreign id would leave no button checked.
        for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetChecked(firstId_ + static_cast<int>(i) == id);
    }
    // The index of the chosen option.
    size_t Chosen() const
    {
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i]->Checked()) return i;
        // With nothing checked the first option counts as chosen, which is "No change" in the
        // columns of this code.
        return 0;
    }

private:
    int firstId_;
    TGroupBox group_;
    std::vector<std::unique_ptr<TOptionButton>> buttons_;
};

// The OK and Cancel buttons of a dialog, side by side ending at `right`.
struct TOkCancel {
    // With `right` at 212, OK spans 106 to 156 and Cancel 162 to 212, which leaves a gap of 6
    // units.
    TOkCancel(TDialogForm& form, int right, int top)
        : Ok(form.Handle(), IDOK, "OK", form.DialogRect(right - 106, top, 50, 14), form.Font(), true),
          Cancel(form.Handle(), IDCANCEL, "Cancel", form.DialogRect(right - 50, top, 50, 14), form.Font())
    {
        form.SetDefaultButton(IDOK);
    }
    TButton Ok;
    TButton Cancel;
};

// The small caption bar of a tool window, the window's other styles kept.
void MakeToolWindow(HWND window)
{
    // The present styles are read and passed back because ApplyWindowStyles takes both whole; only
    // the tool window bit is added.
    ApplyWindowStyles(window, static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_STYLE)),
                      static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_EXSTYLE)) | WS_EX_TOOLWINDOW);
}

// Ends the modal loop for OK and Cancel; true when the command was one of them.
bool EndsModal(TDialogForm& form, int id)
{
    if (id != IDOK && id != IDCANCEL) return false;
    form.SetModalResult(id);
    return true;
}

// Two option columns, one per direction, whose chosen indexes are turned directly into alignment
// rules. Nothing is applied here: the caller reads the pair after OK.
class TfrmAlign final : public TDialogForm {
public:
    TfrmAlign(TApplication& application, HWND owner)
        : TDialogForm(application, {kAlignFormClass, kAlignFormCaption, owner}),
          horizontal_(*this, AlignFormIds::optHorizontalFirst, "Horizontal",
                      {"No change", "Left sides", "Centers", "Right sides", "Space equally", "Center in window"}, 6, 4),
          vertical_(*this, AlignFormIds::optVerticalFirst, "Vertical",
                    {"No change", "Tops", "Centers", "Bottoms", "Space equally", "Center in window"}, 112, 4),
          buttons_(*this, 212, 104)
    {
        SetClientSize(DialogX(218), DialogY(124));
        TranslateForm(*this);
    }

    std::pair<TAlignRule, TAlignRule> Chosen() const
    {
        // The index is cast to the rule, so the captions in the constructor must stay in the order
        // of the TAlignRule values. Moving a caption alone would silently apply another rule.
        return {static_cast<TAlignRule>(horizontal_.Chosen()), static_cast<TAlignRule>(vertical_.Chosen())};
    }

protected:
    void OnCommand(int id, int code) override
    {
        // OK and Cancel are dealt with first; of the rest only clicks count, and each column takes
        // only the ids it owns.
        if (EndsModal(*this, id) || code != BN_CLICKED) return;
        for (TOptionColumn* column : {&horizontal_, &vertical_})
            if (column->Owns(id)) column->Choose(id);
    }

private:
    TOptionColumn horizontal_;
    TOptionColumn vertical_;
    TOkCancel buttons_;
};

// Unlike the align dialog, this one can refuse OK: the typed sizes are checked while it is still
// open, and the checked result is kept in Answer for ShowSizeDialog.
class TfrmSize final : public TDialogForm {
public:
    TfrmSize(TApplication& application, HWND owner)
        : TDialogForm(application, {kSizeFormClass, kSizeFormCaption, owner}),
          width_(*this, SizeFormIds::optWidthFirst, "Width", {"No change", "Shrink to smallest", "Grow to largest", "Width:"}, 6, 4),
          height_(*this, SizeFormIds::optHeightFirst, "Height", {"No change", "Shrink to smallest", "Grow to largest", "Height:"}, 112, 4),
          txtWidth_(Handle(), SizeFormIds::txtWidth, DialogRect(54, 50, 40, 12), Font()),
          txtHeight_(Handle(), SizeFormIds::txtHeight, DialogRect(160, 50, 40, 12), Font()),
          buttons_(*this, 212, 78)
    {
        SetClientSize(DialogX(218), DialogY(98));
        // Both columns start at "No change", so this disables both pixel boxes before the dialog
        // is first shown.
        FollowChoices();
        TranslateForm(*this);
    }

    // The changes, or a message and none when a chosen pixel box holds no size.
    std::optional<std::pair<TSizeChange, TSizeChange>> Chosen()
    {
        // Width is checked first and a failure returns at once, so the user gets one message at a
        // time, with the focus in the box it speaks of.
        const auto width = Change(width_, txtWidth_, "Width");
        if (!width) return std::nullopt;
        const auto height = Change(height_, txtHeight_, "Height");
        if (!height) return std::nullopt;
        return std::pair{*width, *height};
    }

    // Set on every OK, and holding a value only when both dimensions passed; the dialog closes
    // with IDOK in that case alone.
    std::optional<std::pair<TSizeChange, TSizeChange>> Answer;

protected:
    void OnCommand(int id, int code) override
    {
        // OK has to be caught before EndsModal, which would close the dialog without looking at
        // the pixel boxes.
        if (id == IDOK) {
            Answer = Chosen();
            if (Answer) SetModalResult(IDOK);
            return;
        }
        if (EndsModal(*this, id) || code != BN_CLICKED) return;
        for (TOptionColumn* column : {&width_, &height_})
            if (column->Owns(id)) column->Choose(id);
        FollowChoices();
    }

private:
    // A pixel box is for typing only while its dimension's "Exactly" option is chosen.
    void FollowChoices()
    {
        // The option's index is compared with the rule's value, so the captions must follow the
        // order of TSizeRule, with the typed size at the index of Exactly.
        const auto exactly = static_cast<size_t>(TSizeRule::Exactly);
        ::EnableWindow(txtWidth_.Handle(), width_.Chosen() == exactly);
        ::EnableWindow(txtHeight_.Handle(), height_.Chosen() == exactly);
    }

    std::optional<TSizeChange> Change(const TOptionColumn& column, const TEdit& box, const char* what)
    {
        TSizeChange change{static_cast<TSizeRule>(column.Chosen()), 0};
        // The other rules leave before the box is read, so leftover text in a disabled box cannot
        // hold up OK.
        if (change.Rule != TSizeRule::Exactly) return change;
        const std::string text = box.Text();
        int32_t pixels = -1;
        // from_chars skips no blanks and takes no plus sign, so " 12" and "+12" fail. "12px"
        // parses as 12 but stops before the end of the text, "-5" parses and is refused as
        // negative, "40000" is above the limit, and a number too big for 32 bits comes back as an
        // error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pixels);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || pixels < 0 ||
            pixels > kMaxTypedPixels) {
            ShowMessageDialog(Application(),
                              Tr(what) + " " + Tr("must be a whole number of pixels from 0 to") + " " +
                                  std::to_string(kMaxTypedPixels) + ".",
                              TMessageKind::Information, TMessageButtons::Ok, Handle());
            ::SetFocus(box.Handle());
            return std::nullopt;
        }
        change.Pixels = pixels;
        return change;
    }

    TOptionColumn width_;
    TOptionColumn height_;
    TEdit txtWidth_;
    TEdit txtHeight_;
    TOkCancel buttons_;
};

// Shows the controls in tab order and moves the selected one up or down. It changes the list it
// was given at every click, which is why ShowTabOrderDialog hands it a copy.
class TfrmTabOrder final : public TDialogForm {
public:
    TfrmTabOrder(TApplication& application, HWND owner, TTabOrderList& list)
        : TDialogForm(application, {kTabOrderFormClass, kTabOrderFormCaption, owner}),
          list_(list),
          lblControls_(Handle(), -1, "Controls listed in tab order:", DialogRect(6, 4, 150, 9), Font()),
          lstControls_(Handle(), TabOrderFormIds::lstControls, DialogRect(6, 16, 150, 100), false),
          btnUp_(Handle(), TabOrderFormIds::btnUp, "&Up", DialogRect(162, 16, 50, 14), Font()),
          btnDown_(Handle(), TabOrderFormIds::btnDown, "&Down", DialogRect(162, 34, 50, 14), Font()),
          buttons_(*this, 212, 122)
    {
        ::SendMessageA(lstControls_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        lstControls_.SetVisible(true);
        lstControls_.SetItems(list_.Texts());
        lstControls_.SetItemIndex(0);
        SetClientSize(DialogX(218), DialogY(142));
        TranslateForm(*this);
    }

protected:
    void OnCommand(int id, int code) override
    {
        // This goes before the selection test, so that OK and Cancel work even when no item is
        // selected.
        if (EndsModal(*this, id)) return;
        const int index = lstControls_.ItemIndex();
        // The list box sends its own notifications here too; the code test leaves those out.
        if (index < 0 || code != BN_CLICKED) return;
        const auto at = static_cast<size_t>(index);
        // MoveUp and MoveDown return the index to select afterwards, and Show passes it on to the
        // list box.
        if (id == TabOrderFormIds::btnUp) Show(list_.MoveUp(at));
        if (id == TabOrderFormIds::btnDown) Show(list_.MoveDown(at));
    }

private:
    void Show(size_t selected)
    {
        // The whole list is filled again and the selection then set, so that repeated clicks keep
        // moving the same control.
        lstControls_.SetItems(list_.Texts());
        lstControls_.SetItemIndex(static_cast<int>(selected));
    }

    TTabOrderList& list_;
    TLabel lblControls_;
    TListBox lstControls_;
    TButton btnUp_;
    TButton btnDown_;
    TOkCancel buttons_;
};

// The palette's buttons: caption, and the rules it applies.
struct TPaletteAction {
    const char* Caption;
    TAlignRule Horizontal;
    TAlignRule Vertical;
};
// The position in this table decides both a button's id and its place: the first five entries form
// the upper row and act horizontally, the other five form the lower row and act vertically. Each
// entry leaves the other direction at None.
constexpr std::array<TPaletteAction, 10> kPaletteActions = {{
    {"Left", TAlignRule::Start, TAlignRule::None},
    {"Centers H", TAlignRule::Centres, TAlignRule::None},
    {"Right", TAlignRule::End, TAlignRule::None},
    {"Space H", TAlignRule::SpaceEqually, TAlignRule::None},
    {"Center H", TAlignRule::CentreInWindow, TAlignRule::None},
    {"Top", TAlignRule::None, TAlignRule::Start},
    {"Centers V", TAlignRule::None, TAlignRule::Centres},
    {"Bottom", TAlignRule::None, TAlignRule::End},
    {"Space V", TAlignRule::None, TAlignRule::SpaceEqually},
    {"Center V", TAlignRule::None, TAlignRule::CentreInWindow},
}};
// Entry 7, "Bottom", lands in column 7 % 5 = 2 and row 7 / 5 = 1, so at 82, 18 in dialog units.
constexpr int kPaletteColumns = 5;

} // namespace

std::optional<std::pair<TAlignRule, TAlignRule>> ShowAlignDialog(TApplication& application, HWND owner)
{
    TfrmAlign form(application, owner);
    if (ShowPlacedModal(form, owner, owner) != IDOK) return std::nullopt;
    // OK with both columns at "No change" returns a pair of None rules, which is not the same as
    // the empty result of a cancelled dialog.
    return form.Chosen();
}

std::optional<std::pair<TSizeChange, TSizeChange>> ShowSizeDialog(TApplication& application, HWND owner)
{
    TfrmSize form(application, owner);
    if (ShowPlacedModal(form, owner, owner) != IDOK) return std::nullopt;
    // The form sets IDOK only after Answer was filled, so a value is present here.
    return form.Answer;
}

bool ShowTabOrderDialog(TApplication& application, HWND owner, TTabOrderList& list)
{
    // The dialog edits this copy. The caller's list is written only after OK, so Cancel drops
    // every move made.
    TTabOrderList edited = list;
    TfrmTabOrder form(application, owner, edited);
    if (ShowPlacedModal(form, owner, owner) != IDOK) return false;
    list = edited;
    return true;
}

// The palette: a tool window of small buttons, each applying its rules; its close box hides it.
class TAlignmentPalette::TPaletteForm final : public TDialogForm {
public:
    TPaletteForm(TApplication& application, HWND owner, std::function<void(TAlignRule, TAlignRule)> apply)
        : TDialogForm(application, {kAlignPaletteClass, kAlignPaletteCaption, owner}), apply_(std::move(apply))
    {
        MakeToolWindow(Handle());
        for (size_t i = 0; i < kPaletteActions.size(); ++i) {
            const int column = static_cast<int>(i) % kPaletteColumns;
            const int row = static_cast<int>(i) / kPaletteColumns;
            buttons_.push_back(std::make_unique<TButton>(Handle(), AlignPaletteIds::btnFirst + static_cast<int>(i),
                                                         kPaletteActions[i].Caption,
                                                         DialogRect(2 + 40 * column, 2 + 16 * row, 38, 14), Font()));
        }
        // The factor 2 is the number of rows that ten actions fill at five columns, giving 202 by
        // 36 units. An eleventh action would open a third row and need a larger factor.
        SetClientSize(DialogX(2 + 40 * kPaletteColumns), DialogY(4 + 16 * 2));
        TranslateForm(*this);
    }

protected:
    void OnCommand(int id, int code) override
    {
        // The id is turned back into a table index, and the range test keeps any other command
        // from reading outside the table.
        const int index = id - AlignPaletteIds::btnFirst;
        if (code != BN_CLICKED || index < 0 || index >= static_cast<int>(kPaletteActions.size())) return;
        // The callback may be empty, in which case a click does nothing. The palette stays open
        // after a click, as no modal result is set.
        if (apply_) apply_(kPaletteActions[index].Horizontal, kPaletteActions[index].Vertical);
    }

private:
    std::function<void(TAlignRule, TAlignRule)> apply_;
    std::vector<std::unique_ptr<TButton>> buttons_;
};

TAlignmentPalette::TAlignmentPalette(TApplication& application, HWND owner,
                                     std::function<void(TAlignRule horizontal, TAlignRule vertical)> apply)
    : form_(std::make_unique<TPaletteForm>(application, owner, std::move(apply)))
{
}

// Defaulted here and not in the class, because the unique_ptr needs the complete TPaletteForm to
// delete it.
TAlignmentPalette::~TAlignmentPalette() = default;

void TAlignmentPalette::Show()
{
    // Show alone may leave a palette that is already visible behind other windows; the call after
    // it brings the palette to the top and keeps its place and size.
    form_->Show();
    ::SetWindowPos(form_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool TAlignmentPalette::Visible() const { return form_->Visible(); }
HWND TAlignmentPalette::Handle() const { return form_->Handle(); }
