// The controls of a script dialog: one adapter per kind from the interface's members to the window layer's label, button, edit, memo, check box, list box, combo box, radio group, image, progress bar, tab book and tab page.
#include "desktop/script_dialog_controls_win32.h"

#include <string_view>
#include <utility>

#include "desktop/component_names.h"
#include "desktop/script_dialog_win32.h"
#include "ui/bitmap_button.h"
#include "ui/check_button.h"
#include "ui/combo_box.h"
#include "ui/fit_label.h"
#include "ui/image.h"
#include "ui/line_edit.h"
#include "ui/list_box.h"
#include "ui/memo.h"
#include "ui/picture_files.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "ui/tab_book.h"

namespace {

// Adapts the members a script calls on a dialog control to the window layer's own control types.
// MakeDialogControl picks the adapter for a kind, and the adapter builds its window straight away
// and hands it out through Window(). Calls from the script go down into that window; what the user
// does comes back through callbacks that report to the owning dialog. The shared base keeps the
// name, tag, hint, own font and active state, and reaches the window through the virtual Window(),
// ApplyFont and ShowWindowNow. Members that mean nothing for a kind are overridden to do nothing
// or return an empty value.
RECT RectOf(const TDialogBounds& bounds) { return ControlRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height); }

// A memo's lines always break with CR LF, whatever the text used.
std::string WithCrLfBreaks(std::string_view text)
{
    // The reserved size is only a starting guess, as each lone CR or LF grows by one character:
    // "a\nb" is 3 characters in and 4 out.
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            // Skips the LF of a CR LF pair so that the pair gives one break, not two. In "a\r\nb"
            // the CR at index 1 writes the break and moves i to 2, and the loop goes on at 3 with
            // "b". An LF followed by a CR is not a pair and gives two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

// Decodes picture bytes into `target`; false, leaving an empty picture, when they are no picture.
bool LoadPicture(const std::string& bytes, bool bitmapOnly, TPictureData& target)
{
    // The target is overwritten on both paths, so callers can pass it on without looking at the
    // result: bytes that fail to decode clear the picture shown before.
    TPictureLoad load = LoadPictureBytes(bytes, bitmapOnly);
    if (!load.Error.empty()) {
        target = TPictureData{};
        return false;
    }
    target = std::move(load.Picture);
    return true;
}

// The kinds over a control of the window layer derived from TControlWindow.
template <typename Control>
class TWindowedControl : public TDialogControlBase {
public:
    // The arguments after the first id go unchanged to the window control's constructor. That is
    // why the derived constructors name the id twice: once for the base and once for the window.
    template <typename... Arguments>
    TWindowedControl(TWin32ScriptDialog& dialog, TDialogControlKind kind, int id, Arguments&&... arguments)
        : TDialogControlBase(dialog, kind, id), control_(std::forward<Arguments>(arguments)...)
    {
    }
    HWND Window() const override { return control_.Handle(); }
    std::string Text() const override { return control_.Text(); }
    void SetText(const std::string& text) override { control_.SetText(text); }
    void ApplyFont(const TControlFont& font) override { control_.SetFont(font); }

protected:
    // Callbacks set on this control capture the adapter's address, so an adapter must stay where
    // it was made; MakeDialogControl keeps each one on the heap behind a unique_ptr.
    Control control_;
};

class TLabelControl : public TWindowedControl<TFitLabel> {
public:
    TLabelControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::Label, id, parent, id, POINT{0, 0})
    {
    }
    // Scripts see no handle for a label although it has a window, so code here that needs the
    // window must use Window() instead.
    intptr_t Handle() const override { return 0; }
    void SetText(const std::string& text) override { control_.SetCaption(text); }
    // Only the left and top are used; the width and height given are dropped.
    void SetBounds(const TDialogBounds& bounds) override { control_.SetOrigin({bounds.Left, bounds.Top}); }
    void SetTransparent(bool transparent) override { control_.SetTransparent(transparent); }
    void ApplyFont(const TControlFont& font) override { control_.SetLabelFont(font); }
};

class TButtonControl : public TWindowedControl<TBitmapButton> {
public:
    TButtonControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::Button, id, parent, id, RECT{0, 0, 75, 25})
    {
        // The modal result is read at the moment of the click, so a SetModalResult made after
        // construction still counts. Clicks before activation are ignored.
        control_.OnClick = [this] {
            if (Active()) dialog_.ButtonClicked(*this, modalResult_);
        };
    }
    void SetHint(const std::string& hint) override
    {
        // Both are needed: the base keeps the text that Hint() returns, and the button gets its
        // own for display.
        TDialogControlBase::SetHint(hint);
        control_.SetHint(hint);
    }
    bool SetPicture(const std::string& bytes) override
    {
        TPictureData glyph;
        const bool loaded = LoadPicture(bytes, true, glyph);
        // Set even when loading failed, which removes any earlier glyph.
        control_.SetGlyph(std::move(glyph));
        return loaded;
    }
    void SetModalResult(int32_t result) override { modalResult_ = result; }
    void SetDefault(bool isDefault) override
    {
        control_.SetDefault(isDefault);
        // The dialog is told only when this button becomes the default; passing false changes the
        // button alone.
        if (isDefault) dialog_.MakeDefaultButton(Id());
    }
    // Keeps the browse settings in ordinary members: the edit's tag holds what AddBrowseFilter
    // returned, the edit's hint holds the initial value, and this button's tag holds the edit's
    // handle. A later SetTag or SetHint on either control therefore overwrites part of the wiring.
    void WireBrowse(ScriptDialogControl& edit, TBrowseMode mode, const std::string& filter,
                    const std::string& initial) override
    {
        edit.SetTag(dialog_.AddBrowseFilter(filter));
        edit.SetHint(initial);
        // Narrowing is harmless for a window handle, since Windows keeps only 32 significant bits
        // in one, even in 64-bit processes.
        SetTag(static_cast<int32_t>(edit.Handle()));
        MarkBrowse(mode);
    }

private:
    int32_t modalResult_ = 0;
};

class TEditControl : public TWindowedControl<TLineEdit> {
public:
    TEditControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::Edit, id, parent, id, RECT{0, 0, 121, 21})
    {
        control_.OnChange = [this] { dialog_.RecordEvent(*this); };
    }
    void SetText(const std::string& text) override { control_.SetValue(text); }
    void SetPasswordChar(char mask) override { control_.SetPasswordChar(mask); }
    void SetBrowsedText(const std::string& text) override
    {
        control_.SetValue(text);
        // Recorded explicitly, so that a path picked by browsing reaches the script as an event,
        // just as typing does; SetText makes no such call.
        dialog_.RecordEvent(*this);
    }
    void SetBounds(const TDialogBounds& bounds) override
    {
        // An edit's line carries no height: it keeps the height of one line of its font.
        TDialogBounds fitted = bounds;
        // A height of zero or less becomes 21, the height the edit was made with, while a height
        // of 30 stays 30.
        if (fitted.Height <= 0) fitted.Height = 21;
        TDialogControlBase::SetBounds(fitted);
    }
};

class TMemoControl : public TWindowedControl<TMemo> {
public:
    TMemoControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::Memo, id, parent, id, RECT{0, 0, 185, 89})
    {
        control_.OnChange = [this] { dialog_.RecordEvent(*this); };
    }
    // Normalised first because a Win32 multi-line edit breaks lines at CR LF; a lone LF from a
    // script would not start a new line.
    void SetText(const std::string& text) override { control_.SetLines(WithCrLfBreaks(text)); }
};

class TCheckBoxControl : public TWindowedControl<TCheckButton> {
public:
    TCheckBoxControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::CheckBox, id, parent, id, RECT{0, 0, 97, 17})
    {
        control_.OnClick = [this] { dialog_.RecordEvent(*this); };
    }
    bool Checked() const override { return control_.Checked(); }
    void SetChecked(bool checked) override { control_.SetChecked(checked); }
    void SetBounds(const TDialogBounds& bounds) override
    {
        TDialogBounds fitted = bounds;
        // A missing height falls back to the 17 pixels the check box was made with.
        if (fitted.Height <= 0) fitted.Height = 17;
        TDialogControlBase::SetBounds(fitted);
    }
};

// A list box is made again when its selection mode changes: the window's style fixes it.
class TListBoxControl : public TDialogControlBase {
public:
    // The parent is kept because Make needs it again whenever the list is rebuilt.
    TListBoxControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TDialogControlBase(dialog, TDialogControlKind::ListBox, id), parent_(parent)
    {
        Make(false, RECT{0, 0, 121, 97});
    }
    HWND Window() const override { return list_->Handle(); }
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    void ApplyFont(const TControlFont& font) override { list_->SetFont(font); }
    std::vector<std::string> Items() const override { return list_->Items(); }
    void SetItems(const std::vector<std::string>& items) override { list_->SetItems(items); }
    int32_t ItemIndex() const override { return list_->ItemIndex(); }
    void SetItemIndex(int32_t index) override { list_->SetItemIndex(index); }
    bool MultiSelect() const override { return list_->MultiSelect(); }
    // Replaces the window, so a handle taken from Handle() or Window() earlier no longer names
    // this list; read it again after a change of mode.
    void SetMultiSelect(bool multiSelect) override
    {
        // Setting the mode it already has must not rebuild the list, which would drop a multiple
        // selection and change the handle.
        if (multiSelect == list_->MultiSelect()) return;
        // Everything to be carried over is copied out before the reset destroys the window. Of the
        // selection only the item index is kept, so a list with three rows selected does not get
        // all three back.
        const std::vector<std::string> items = list_->Items();
        const int index = list_->ItemIndex();
        const bool visible = list_->Visible();
        const RECT bounds = list_->Bounds();
        const std::optional<TControlFont> font = list_->Look().FontChoice();
        const int width = list_->ScrollWidth();
        // Destroyed before Make runs, so that two windows with the same id never sit on the parent
        // together. Assigning the new list directly would create it while the old one still
        // existed.
        list_.reset();
        Make(multiSelect, bounds);
        // A list that was never given a font has none to restore and keeps the new window's
        // default.
        if (font) list_->SetFont(*font);
        list_->SetItems(items);
        // Must follow SetItems, because the index refers to a row that has to exist.
        list_->SetItemIndex(index);
        list_->SetScrollWidth(width);
        list_->SetVisible(visible);
    }
    std::vector<std::string> SelectedItems() const override { return list_->SelectedItems(); }
    // Measures the items and font as they are now. Neither SetItems nor ApplyFont repeats it, so
    // it has to be called again after either changes.
    void FitScrollWidth() override { list_->SetScrollWidth(MaxTextWidth(list_->Items(), list_->Look().Font())); }

private:
    void Make(bool multiSelect, const RECT& bounds)
    {
        list_ = std::make_unique<TListBox>(parent_, Id(), bounds, multiSelect);
        // The handler belongs to the TListBox object, so it has to be set on each newly made one
        // or clicks would stop being recorded after a change of mode.
        list_->OnClick = [this] { dialog_.RecordEvent(*this); };
    }

    HWND parent_;
    std::unique_ptr<TListBox> list_;
};

class TComboBoxControl : public TWindowedControl<TComboBox> {
public:
    TComboBoxControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::ComboBox, id, parent, id, RECT{0, 0, 145, 21})
    {
        control_.OnChange = [this] { dialog_.RecordEvent(*this); };
    }
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    // Goes round the base's MoveWindow because the window height of a Win32 combo box takes in its
    // drop-down list, not just the box that is always visible.
    void SetBounds(const TDialogBounds& bounds) override { control_.SetBoxBounds(RectOf(bounds)); }
    std::vector<std::string> Items() const override { return control_.Items(); }
    void SetItems(const std::vector<std::string>& items) override { control_.SetItems(items); }
    int32_t ItemIndex() const override { return control_.ItemIndex(); }
    void SetItemIndex(int32_t index) override { control_.SetItemIndex(index); }
    bool DroppedDown() const override { return control_.DroppedDown(); }
};

class TRadioGroupControl : public TWindowedControl<TRadioGroup> {
public:
    TRadioGroupControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::RadioGroup, id, parent, id, RECT{0, 0, 185, 105})
    {
        control_.OnClick = [this] { dialog_.RecordEvent(*this); };
    }
    std::vector<std::string> Items() const override { return control_.Items(); }
    void SetItems(const std::vector<std::string>& items) override { control_.SetItems(items); }
    int32_t ItemIndex() const override { return control_.ItemIndex(); }
    void SetItemIndex(int32_t index) override { control_.SetItemIndex(index); }
};

class TImageControl : public TDialogControlBase {
public:
    TImageControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TDialogControlBase(dialog, TDialogControlKind::Image, id), image_(parent, id, RECT{0, 0, 105, 105})
    {
        // The tag is read when the click comes, so the dialog gets its latest value.
        image_.OnClick = [this] {
            if (Active()) dialog_.ControlClicked(Tag());
        };
    }
    HWND Window() const override { return image_.Handle(); }
    intptr_t Handle() const override { return 0; }
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    // The picture has no text to draw, yet the base's SetFont still stores the font, so
    // HasOwnFont() turns true here as well.
    void ApplyFont(const TControlFont&) override {}
    void SetTag(int32_t tag) override
    {
        TDialogControlBase::SetTag(tag);
        // Only a positive tag makes the image react to clicks: 5 does, while 0 and -1 turn it off
        // again.
        image_.SetClickable(tag > 0);
    }
    bool SetPicture(const std::string& bytes) override
    {
        TPictureData picture;
        const bool loaded = LoadPicture(bytes, false, picture);
        image_.SetPicture(std::move(picture));
        return loaded;
    }

private:
    TImage image_;
};

class TProgressBarControl : public TWindowedControl<TProgressBar> {
public:
    TProgressBarControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::ProgressBar, id, parent, id, RECT{0, 0, 150, 16})
    {
    }
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    int32_t Position() const override { return control_.Position(); }
    void SetPosition(int32_t position) override { control_.SetPosition(position); }
};

class TTabBookControl : public TWindowedControl<TTabBook> {
public:
    TTabBookControl(TWin32ScriptDialog& dialog, HWND parent, int id)
        : TWindowedControl(dialog, TDialogControlKind::TabBook, id, parent, id, RECT{0, 0, 289, 193})
    {
    }
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    // For a tab book the position is the index of the active page, unlike the progress bar, where
    // it is the bar's value.
    int32_t Position() const override { return control_.ActivePage(); }
    void SetPosition(int32_t index) override { control_.SetActivePage(index); }
    void FillParent() override
    {
        // The flag stays set, so each later ParentResized fits the book again. Bounds set by hand
        // afterwards last only until the next resize.
        fills_ = true;
        Fill();
    }
    void ParentResized() override { Fill(); }
    TTabBook* AsTabBook() override { return &control_; }

private:
    // Follows the form's client area when it fills the form.
    void Fill()
    {
        if (!fills_) return;
        RECT client{};
        ::GetClientRect(::GetParent(Window()), &client);
        // A client rectangle starts at 0,0, so it serves directly as the book's bounds within its
        // parent.
        control_.SetBounds(client);
    }
    bool fills_ = false;
};

class TTabPageControl : public TDialogControlBase {
public:
    // The page is created inside the book and held here only by reference, so the book must
    // outlive this adapter. The id goes to the base alone; the page is not given it.
    TTabPageControl(TWin32ScriptDialog& dialog, TTabBook& book, int id)
        : TDialogControlBase(dialog, TDialogControlKind::TabPage, id), book_(book), page_(book.AddPage(""))
    {
    }
    HWND Window() const override { return page_.Handle(); }
    HWND ChildParent() const override { return page_.Handle(); }
    // Refuses every name, so Name() stays empty for a page.
    bool SetName(const std::string&) override { return false; }
    void SetBounds(const TDialogBounds&) override {}
    // The index is looked up on each call instead of being stored, so it stays right if the page's
    // place in the book changes.
    std::string Text() const override { return book_.PageCaption(book_.IndexOf(page_)); }
    void SetText(const std::string& text) override { book_.SetPageCaption(book_.IndexOf(page_), text); }
    void ApplyFont(const TControlFont&) override {}

protected:
    // Its book shows the active page alone.
    void ShowWindowNow() override {}

private:
    TTabBook& book_;
    TTabPage& page_;
};

} // namespace

bool TDialogControlBase::SetName(const std::string& name)
{
    // Passes this control along so that the dialog knows who is asking. A refused name leaves the
    // old one in place.
    if (!dialog_.NameFree(name, this)) return false;
    name_ = name;
    return true;
}

void TDialogControlBase::SetBounds(const TDialogBounds& bounds)
{
    ::MoveWindow(Window(), bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
}

void TDialogControlBase::Activate()
{
    // Set before the window is shown, so handlers that run during showing already find the control
    // active. The scroll bars come last, as they have to take the newly visible control into
    // account. Nothing in this class clears the flag again.
    active_ = true;
    ShowWindowNow();
    dialog_.Form().UpdateScrollBars();
}

// SW_SHOWNA shows the window without activating it, so controls appearing one after another do not
// take the activation.
void TDialogControlBase::ShowWindowNow() { ::ShowWindow(Window(), SW_SHOWNA); }

void TDialogControlBase::SetFont(const TDialogFont& font)
{
    // The first call starts from the form's font and later calls from the control's own, so a
    // style carries over: style 1 makes it bold, and a following call with style 0 changes name,
    // size and colour but leaves it bold.
    ownFont_ = ChangedFont(ownFont_ ? *ownFont_ : dialog_.FormFont(), font);
    ApplyFont(*ownFont_);
}

TControlFont ChangedFont(const TControlFont& current, const TDialogFont& change)
{
    TControlFont font = current;
    font.Name = change.Name;
    font.Size = change.Size;
    font.Colour = static_cast<COLORREF>(change.Colour);
    // All four flags are written together, so a new style replaces the old one: a bold italic font
    // given style 3 ends up underlined only, while style 0 or 5 leaves it bold italic.
    if (change.Style >= 1 && change.Style <= 4) {
        font.Bold = change.Style == 1;
        font.Italic = change.Style == 2;
        font.Underline = change.Style == 3;
        font.StrikeOut = change.Style == 4;
    }
    return font;
}

std::unique_ptr<TDialogControlBase> MakeDialogControl(TWin32ScriptDialog& dialog, TDialogControlKind kind, HWND parent,
                                                      TDialogControlBase* book, int id)
{
    switch (kind) {
    case TDialogControlKind::Label: return std::make_unique<TLabelControl>(dialog, parent, id);
    case TDialogControlKind::Button: return std::make_unique<TButtonControl>(dialog, parent, id);
    case TDialogControlKind::Edit: return std::make_unique<TEditControl>(dialog, parent, id);
    case TDialogControlKind::Memo: return std::make_unique<TMemoControl>(dialog, parent, id);
    case TDialogControlKind::CheckBox: return std::make_unique<TCheckBoxControl>(dialog, parent, id);
    case TDialogControlKind::ListBox: return std::make_unique<TListBoxControl>(dialog, parent, id);
    case TDialogControlKind::ComboBox: return std::make_unique<TComboBoxControl>(dialog, parent, id);
    case TDialogControlKind::RadioGroup: return std::make_unique<TRadioGroupControl>(dialog, parent, id);
    case TDialogControlKind::Image: return std::make_unique<TImageControl>(dialog, parent, id);
    case TDialogControlKind::ProgressBar: return std::make_unique<TProgressBarControl>(dialog, parent, id);
    case TDialogControlKind::TabBook: return std::make_unique<TTabBookControl>(dialog, parent, id);
    case TDialogControlKind::TabPage: {
        // A null book and a control of another kind both end up as null here, since only a tab
        // book control returns something from AsTabBook. The parent argument is not used for a
        // page, which lives in its book.
        TTabBook* tabBook = book ? book->AsTabBook() : nullptr;
        if (!tabBook) return nullptr;
        return std::make_unique<TTabPageControl>(dialog, *tabBook, id);
    }
    }
    // Reached only by a value outside the kinds above. With no default case in the switch,
    // compilers can warn when a new kind is added but not handled.
    return nullptr;
}
