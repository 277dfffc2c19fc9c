// TToolBar: a flat row of tool buttons laid out by its form, each running an action or a handler, with tooltips, captions below or beside the pictures or none, and a chevron menu for the buttons that do not fit; buttons bound to an action follow its state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/actions.h"

// Every member has a default, so that a button can name only what it sets ({.ActionId = run, ...}).
struct TToolButton {
    std::string Caption{};            // empty: the action's caption, without its "&" marks
    std::string Hint{};               // the tooltip; empty: the action's hint, else the caption
    int ImageIndex = -1;              // in the tool bar's image list; -1: the action's picture, if any
    int ActionId = -1;                // the action the button runs and follows; -1 for none
    std::function<void()> OnClick{};  // run by a button bound to no action
    bool Separator = false;
};

class TToolBar {
public:
    static constexpr WORD kFirstCommandId = 0x2000;

    // Creates the tool bar as a child of `parent` (which places it: see SetBounds) with the pictures of
    // `images` (not owned; null for none). The buttons are addressed by their index in `buttons`; the
    // command id of the WM_COMMAND a button sends to `parent` is `firstCommandId` plus its index.
    // Captions start shown, below the pictures. Throws std::system_error when the system refuses.
    TToolBar(HWND parent, TActionList& actions, std::vector<TToolButton> buttons, HIMAGELIST images,
             WORD firstCommandId = kFirstCommandId);
    TToolBar(const TToolBar&) = delete;
    TToolBar& operator=(const TToolBar&) = delete;

    HWND Handle() const { return handle_; }
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    WORD CommandId(int index) const { return static_cast<WORD>(firstCommandId_ + index); }

    void SetImages(HIMAGELIST images);
    // Shows another picture of the list on the button at `index`.
    void SetButtonImage(int index, int imageIndex);
    // Shown: each button's caption with its picture; hidden: pictures only (the hints stay as tooltips).
    void SetShowCaptions(bool show);
    bool ShowCaptions() const { return showCaptions_; }
    // Captions beside the pictures, each button as wide as its own; otherwise below, all buttons alike.
    void SetTextBesideImage(bool beside);
    bool TextBesideImage() const { return textBeside_; }

    // The height the buttons need, for the form's layout.
    int Height() const;
    // Places the tool bar in its parent at the height it needs. With the chevron on, the buttons that
    // do not fit the width are hidden and the chevron at the right end offers them in a menu.
    void SetBounds(int left, int top, int width);
    // Turns the chevron on: a tool bar narrower than its buttons keeps every button within reach.
    void UseChevron();
    // The command id of the chevron's button (past every button's).
    WORD ChevronCommandId() const { return CommandId(ButtonCount()); }
    void SetVisible(bool visible);
    // Whether the tool bar is shown, its parent being hidden or not.
    bool Visible() const;

    // Runs the button of the command id: its action (when enabled) or its OnClick. Returns false for an
    // id that is not one of this tool bar's.
    bool HandleCommand(WORD commandId);

private:
    void AddButtons();
    void ShowHints();
    void ApplyLayout();
    void Follow(int actionId);
    void FitButtons(int width);
    int RightEdge(WORD commandId) const;
    void ShowChevronMenu();
    std::string CaptionOf(const TToolButton& button) const;
    std::string HintOf(const TToolButton& button) const;
    int ImageOf(const TToolButton& button) const;
    BYTE StateOf(const TToolButton& button) const;
    BYTE StyleOf(const TToolButton& button) const;

    TActionList& actions_;
    std::vector<TToolButton> buttons_;
    WORD firstCommandId_;
    HWND handle_ = nullptr;  // a child of the parent window, destroyed with it
    bool showCaptions_ = true;
    bool textBeside_ = false;
    bool chevron_ = false;
    std::vector<int> overflow_;  // the buttons hidden for want of room, in their order
    TActionSubscription subscription_;
};
