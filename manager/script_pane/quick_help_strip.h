// The quick help under a script memo: the strip rchQH with its help button TBXButton1, the function list lstFuncs that pops up under the caret, and the two routines that work them over a memo (UpdateQuickHelp, InsertFunction).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "ui/bitmap_button.h"
#include "ui/list_box.h"
#include "ui/rich_strip.h"

class TCommandDefinitions;
class TScriptMemo;

// The strip and its button, both children of `parent` (which hands their notifications back to them):
// the strip (Arial, button-face colour, read-only) fills the bounds but for the button at its right.
class TQuickHelpStrip {
public:
    TQuickHelpStrip(HWND parent, int stripId, int buttonId, const RECT& bounds);

    TRichStrip& Strip() { return rchQH_; }
    const TRichStrip& Strip() const { return rchQH_; }
    TBitmapButton& HelpButton() { return TBXButton1_; }

    void SetBounds(const RECT& bounds);
    void SetVisible(bool visible);
    bool Visible() const;

    std::string Text() const { return rchQH_.StripText(); }
    // The text in normal style with `boldLength` bytes from `boldStart` in bold (0: nothing bold).
    void Show(const std::string& text, size_t boldStart = 0, size_t boldLength = 0);
    void Clear() { Show({}); }
    // The topic of the strip's help button: its command word (empty: no help).
    std::string HelpTopic() const;

    // TBXButton1Click: the help button pressed.
    std::function<void()> OnHelp;
    // rchQHEnter: the strip took the focus (the owner hands it back to the memo).
    std::function<void()> OnEnter;

private:
    TRichStrip rchQH_;
    TBitmapButton TBXButton1_;
};

// The function list: a hidden list box in the info-tip colour, Arial, sorted, a sibling of the memo it
// completes for. It holds the inserting mark of InsertFunction.
class TFunctionList : public TListBox {
public:
    // `itemHeight`: 14 in the properties dialog, 15 in the editor. 185 x 97 pixels at first, hidden.
    TFunctionList(HWND parent, int id, int itemHeight);
    ~TFunctionList() override { DestroyControl(); }

    // The entries shown with their top-left at `at` (client point of the parent): item height x count
    // + 5 pixels high below six entries, else 95.
    void ShowAt(POINT at, const std::vector<std::string>& entries);
    // A function from the list is being put into the memo: the memo's notices then open no list.
    bool Inserting() const { return inserting_; }
    bool& InsertingMark() { return inserting_; }

    // A key pressed in the list (WM_KEYDOWN), and a double click (which the owner passes on as Enter).
    std::function<void(uint32_t key)> OnKey;
    std::function<void()> OnDoubleClick;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int itemHeight_;
    bool inserting_ = false;
};

// UpdateQuickHelp: the strip refreshed for memo line `line` (0-based, with the memo's caret and
// selection) after the key `key` was released (0: none); the function list hidden, and shown under the
// caret (memo left + caret x, memo top + caret y + 20) when the typed word completes to sections.
void UpdateQuickHelp(TFunctionList& list, TQuickHelpStrip& strip, int32_t line, uint32_t key, TScriptMemo& memo,
                     const TCommandDefinitions& definitions);

// InsertFunction: the list's key `key` on memo line `line`. Up on the first entry and Escape hand the
// focus back to the memo; Enter hands it back, hides the list and, with an entry chosen, puts the entry
// in place of the typed word (with ">" when the command takes parameters) as one undo step, the caret
// after it. Other keys do nothing here (the list box moves its selection itself).
void InsertFunction(TScriptMemo& memo, TFunctionList& list, int32_t line, uint32_t key,
                    const TCommandDefinitions& definitions);

// Down in the memo while the list shows: the focus to the list with its first entry selected. False
// (nothing done) while the list is hidden.
bool EnterFunctionList(TFunctionList& list);
