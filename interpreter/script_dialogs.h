// The run's script dialogs as the interpreter sees them: the dialogs and controls a host builds, the factory that makes them, and the run's dialog list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TRunContext;

// The control kinds of a dialog block.
enum class TDialogControlKind : uint8_t {
    Label,
    Button,
    Edit,
    Memo,
    CheckBox,
    ListBox,
    ComboBox,
    RadioGroup,
    Image,
    ProgressBar,
    TabBook,
    TabPage,
};

struct TDialogBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// What a browse button asks for.
enum class TBrowseMode : uint8_t { Open, Save, Folder };

// A font of SetDialogObjectFont. Style: 1 bold, 2 italic, 3 underline, 4 strike-out, each alone; any
// other number keeps the control's style. Colour: red + green * 256 + blue * 65536.
struct TDialogFont {
    std::string Name;
    int32_t Size = 0;
    int32_t Style = 0;
    int32_t Colour = 0;
};

// One entry of a MainMenu line: its caption and the number a click makes the dialog's action text.
struct TDialogMenuItem {
    std::string Caption;
    int32_t Tag = 0;
};

// One control of a dialog, owned by its dialog. The members that a kind does not have do nothing
// and read as empty (0, false, no items).
class ScriptDialogControl {
public:
    virtual ~ScriptDialogControl() = default;

    virtual TDialogControlKind Kind() const = 0;
    // The component name; empty until named (tab pages are never named).
    virtual std::string Name() const = 0;
    // False, leaving the control unnamed, when `name` is no valid component name (a letter or "_",
    // then letters, digits and "_") or another component of the dialog has it in any letter case.
    virtual bool SetName(const std::string& name) = 0;
    // The control's window; 0 for labels and images, which get no handle variable.
    virtual intptr_t Handle() const = 0;

    virtual void SetBounds(const TDialogBounds& bounds) = 0;
    // Labels: left and top, the size following the caption.
    virtual void SetOrigin(int32_t left, int32_t top) { SetBounds({left, top, 0, 0}); }
    // Makes the control visible and hooks it to the dialog's handlers (clicks and changes). A control
    // whose line failed is never activated: it stays hidden and records nothing.
    virtual void Activate() = 0;

    // The caption (label, button, check box, radio group, tab page) or the text (edit; memo: its lines
    // joined by CR LF).
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

    virtual int32_t Tag() const = 0;
    virtual void SetTag(int32_t tag) = 0;
    virtual std::string Hint() const = 0;
    // Buttons show a non-empty hint as their tooltip.
    virtual void SetHint(const std::string& hint) = 0;

    // List box, combo box and radio group: the items and the selected index (-1 for none). An index
    // past the last item selects nothing in a list or combo box and the last item in a radio group.
    virtual std::vector<std::string> Items() const { return {}; }
    virtual void SetItems(const std::vector<std::string>&) {}
    virtual int32_t ItemIndex() const { return -1; }
    virtual void SetItemIndex(int32_t) {}
    // List box: multi-select, the selected items in list order, and the horizontal scroll width set to
    // the widest item in the list's font (MaxTextWidth).
    virtual bool MultiSelect() const { return false; }
    virtual void SetMultiSelect(bool) {}
    virtual std::vector<std::string> SelectedItems() const { return {}; }
    virtual void FitScrollWidth() {}
    // Combo box: whether its list is dropped down.
    virtual bool DroppedDown() const { return false; }
    // Check box.
    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    // Edit: every character shown as `mask` ('\0': shown as typed).
    virtual void SetPasswordChar(char) {}
    // Label.
    virtual void SetTransparent(bool) {}
    // Progress bar: the position (range 0 to 100); tab book: the active page's index.
    virtual int32_t Position() const { return 0; }
    virtual void SetPosition(int32_t) {}
    // Tab book: fills the form (a block's client "1").
    virtual void FillParent() {}
    // Image (any picture format) and button glyph (bitmaps only): the picture file's bytes. False,
    // leaving the picture empty, when the data cannot be decoded.
    virtual bool SetPicture(const std::string&) { return false; }
    // Button: the result its click gives a modal showing, and whether Enter presses it.
    virtual void SetModalResult(int32_t) {}
    virtual void SetDefault(bool) {}
    // Button: wires it to browse for the text of `edit`. The filter joins the program's browse filters
    // and its index goes to the edit's tag; `initial` ("folder,file") goes to the edit's hint; the
    // button's tag becomes the edit's window handle.
    virtual void WireBrowse(ScriptDialogControl&, TBrowseMode, const std::string& /*filter*/,
                            const std::string& /*initial*/)
    {
    }
    virtual void SetFont(const TDialogFont&) {}
};

// One dialog of a run: a form owned by the interpreter host form, hidden until shown. Its component
// name is the dialog's name. Freed with the run.
class ScriptDialog {
public:
    virtual ~ScriptDialog() = default;

    virtual std::string Name() const = 0;
    virtual intptr_t Handle() const = 0;

    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The form's outer bounds.
    virtual TDialogBounds Bounds() const = 0;
    virtual void SetBounds(const TDialogBounds& bounds) = 0;
    // Min 0, Max 0, Close 0 (the system menu and close box go) and Resize 0 (a fixed single border).
    virtual void RemoveMinimizeButton() = 0;
    virtual void RemoveMaximizeButton() = 0;
    virtual void RemoveSystemMenu() = 0;
    virtual void SetFixedBorder() = 0;
    virtual void SetFont(const std::string& name, int32_t size) = 0;
    // A MainMenu line: a top-level menu of the dialog's menu bar (made at the first call and named after
    // the dialog with "MainMenu" appended); a click of an item makes its tag the action text.
    virtual void AddMenu(const std::string& caption, const std::vector<TDialogMenuItem>& items) = 0;

    // A new hidden control owned by the dialog, on `parent` (a tab page; for a page, its tab book) or,
    // when null, on the form.
    virtual ScriptDialogControl& AddControl(TDialogControlKind kind, ScriptDialogControl* parent) = 0;
    // Every control in component order (the order of creation), tab pages included.
    virtual std::vector<ScriptDialogControl*> Controls() const = 0;

    virtual bool Visible() const = 0;
    // Shows the dialog and returns at once.
    virtual void ShowModeless() = 0;
    // Shows the dialog and runs messages until it closes: a button with a result other than 0 closes
    // it with that result, the close box with 2. A stop of the run closes it too.
    virtual int32_t ShowModal() = 0;
    // Closes the dialog (hides a modeless one).
    virtual void Close() = 0;

    // The action text (the form's hint): the run's macro name after building, "0" after a modeless
    // showing or a reset, the tag of the last button, menu item or clickable image clicked.
    std::string ActionText;
    // The show mode (the form's tag): -1 after a modeless showing, 0 after a modal one.
    int32_t ShowMode = 0;
};

// What a host with a desktop hands out for script dialogs.
class ScriptDialogFactory {
public:
    // A new hidden dialog of `ctx`'s run named `name`; null when the name is no valid component name
    // or names a component of the host form or a dialog that exists. Its handlers record control events
    // in the run's DialogEvents.
    virtual std::unique_ptr<ScriptDialog> CreateScriptDialog(TRunContext& ctx, const std::string& name) = 0;
    virtual int32_t ScreenWidth() = 0;
    virtual int32_t ScreenHeight() = 0;
    // Show's step before the display: the host form at the top of the window order, unmoved, made the
    // foreground window and brought to the front.
    virtual void BringHostFormToFront() = 0;
    // Brings `window` back to the front (ForceForeground).
    virtual void ForceForeground(intptr_t window) = 0;

protected:
    ~ScriptDialogFactory() = default;
};

// The dialogs of one run.
struct TRunDialogs {
    // In the order they were built.
    std::vector<std::unique_ptr<ScriptDialog>> Dialogs;
    // Per dialog, the caption as the script wrote it, saved at its last Show.
    std::vector<std::string> Captions;
};
