// The controls of a script dialog: the part every kind shares (name, tag, hint, bounds, font, activation) and the maker of each kind over the window layer's controls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "interpreter/script_dialogs.h"
#include "ui/fonts.h"

class TWin32ScriptDialog;

class TDialogControlBase : public ScriptDialogControl {
public:
    TDialogControlBase(TWin32ScriptDialog& dialog, TDialogControlKind kind, int id) : dialog_(dialog), kind_(kind), id_(id) {}

    TDialogControlKind Kind() const override { return kind_; }
    std::string Name() const override { return name_; }
    bool SetName(const std::string& name) override;
    intptr_t Handle() const override { return reinterpret_cast<intptr_t>(Window()); }
    void SetBounds(const TDialogBounds& bounds) override;
    void Activate() override;
    int32_t Tag() const override { return tag_; }
    void SetTag(int32_t tag) override { tag_ = tag; }
    std::string Hint() const override { return hint_; }
    void SetHint(const std::string& hint) override { hint_ = hint; }
    void SetFont(const TDialogFont& font) override;

    // The control's own window (labels and images too, though they give no handle).
    virtual HWND Window() const = 0;
    // The window that controls placed on this one go on (tab pages); null for the others.
    virtual HWND ChildParent() const { return nullptr; }
    // Draws the control in `font` (the form's, or one of its own).
    virtual void ApplyFont(const TControlFont& font) = 0;
    // The form's client area changed size.
    virtual void ParentResized() {}
    // The tab book of a tab book control; null for the other kinds.
    virtual class TTabBook* AsTabBook() { return nullptr; }
    // A browse button's edit takes the chosen path: as the user's change.
    virtual void SetBrowsedText(const std::string& text) { SetText(text); }

    int Id() const { return id_; }
    // Activated: visible, its handlers record what the user does.
    bool Active() const { return active_; }
    // Set by SetFont: the form's font no longer reaches it.
    bool HasOwnFont() const { return ownFont_.has_value(); }
    // How its browse button browses, when it is one.
    bool BrowseWired() const { return browseWired_; }
    TBrowseMode BrowseMode() const { return browseMode_; }

protected:
    void MarkBrowse(TBrowseMode mode)
    {
        browseWired_ = true;
        browseMode_ = mode;
    }
    virtual void ShowWindowNow();

    TWin32ScriptDialog& dialog_;

private:
    TDialogControlKind kind_;
    int id_;
    std::string name_;
    int32_t tag_ = 0;
    std::string hint_;
    bool active_ = false;
    std::optional<TControlFont> ownFont_;
    bool browseWired_ = false;
    TBrowseMode browseMode_ = TBrowseMode::Open;
};

// A new hidden control of `kind` on `parent` (the form or a tab page); for a tab page, `book` is its
// tab book (null for the other kinds). Null when `kind` is a tab page without a tab book.
std::unique_ptr<TDialogControlBase> MakeDialogControl(TWin32ScriptDialog& dialog, TDialogControlKind kind, HWND parent,
                                                      TDialogControlBase* book, int id);

// The font a SetDialogObjectFont makes of `current`: the name, size and colour given, and the style
// given when it is 1 to 4 (bold, italic, underline, strike-out, each alone), else the current style.
TControlFont ChangedFont(const TControlFont& current, const TDialogFont& change);
