// TEdFindDlg and TEdReplDlg: the modeless Find and Find and Replace dialogs over the editor's script memo, their controls, searches, replacements and histories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "authoring/find/edit_history.h"
#include "authoring/find/text_search.h"
#include "manager/dialogs/dialog_buttons.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/edit_combo_box.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/message_dialog.h"

class TScriptMemo;

// The last search of either dialog: what the editor's Find Next repeats and the dialogs open on.
struct TLastSearch {
    std::string Text;
    uint16_t Options = 0;
    bool Searched = false;
};

struct TSearchDialogContext {
    TApplication& Application;
    // The editor window: owner of the dialog; its boxes are centred on it.
    HWND Editor = nullptr;
    TScriptMemo& Memo;
    std::string HistoryPath;
    TSaveFileSystem& Files;
    TLastSearch& Last;
};

// What both dialogs share: the find text with its history, the options and the direction, Cancel, the
// memo's selection shown while open, and the histories stored on close.
class TEdSearchDlg : public TDialogForm {
public:
    ~TEdSearchDlg() override;

    // Shows the dialog modeless on `startText` and the option word.
    void ShowOn(const std::string& startText, uint16_t options);
    // OK and Replace All of the Replace dialog enabled or not (not while the memo is the debugger's).
    void AllowReplacing(bool allowed);
    // Runs a message of the dialog or its controls as a dialog box does (Tab, Enter, Escape, access
    // keys); true when it did.
    bool RunDialogMessage(MSG& message);

    uint16_t ControlsToFlags() const;
    void FlagsToControls(uint16_t options);

protected:
    TEdSearchDlg(TSearchDialogContext context, const char* className, const char* caption, bool replacing);

    void OnClose() override;
    void OnCommand(int id, int code) override;
    virtual void OKButtonClick() = 0;
    virtual void ReplaceAllButtonClick() {}

    std::string FindText() const { return FindHistoryBox_.Text(); }
    std::string ReplaceText() const { return ReplHistoryBox_ ? ReplHistoryBox_->Text() : std::string(); }
    bool PromptOnReplace() const;
    void SetPromptEnabled(bool enabled);
    // The texts put at the top of their lists when new, and remembered as the last search.
    void RememberSearch(uint16_t options);

    int Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons);
    void SayNotFound(const std::string& findText);
    void SayError(const std::string& error);
    std::string ReplaceQuestion() const;

    TScriptMemo& Memo() { return context_.Memo; }

private:
    void LayOut(bool replacing);
    void CentreOnScreen();
    void ChooseDirection(int id);
    void StoreHistories();

    TSearchDialogContext context_;
    TEdPersistent history_;
    // The memo's own choice, given back on close.
    bool memoShowedSelection_ = true;

    TLabel FindLabel_;
    TEditComboBox FindHistoryBox_;
    std::optional<TLabel> ReplLabel_;
    std::optional<TEditComboBox> ReplHistoryBox_;
    TGroupBox OptionsGroup_;
    TCheckBox UseCaseBox_;
    TCheckBox WholeWordBox_;
    TCheckBox RegExBox_;
    std::optional<TCheckBox> PromptOnReplBox_;
    TGroupBox DirectionGroup_;
    TOptionButton FwdDirection_;
    TOptionButton BackDirection_;
    TButton OKButton_;
    std::optional<TButton> ReplaceAllButton_;
    TButton CancelButton_;
};

class TEdFindDlg final : public TEdSearchDlg {
public:
    TEdFindDlg(TSearchDialogContext context);

    // Finds the next occurrence of `findText` in the memo as the option word says and selects it; says
    // when there is none.
    void FindNext(const std::string& findText, uint16_t options);
    // The dialog's search as its Find Next button runs it (the editor's Find Next runs it too).
    void OKButtonClick() override;
};

class TEdReplDlg final : public TEdSearchDlg {
public:
    TEdReplDlg(TSearchDialogContext context);

protected:
    void OKButtonClick() override;
    void ReplaceAllButtonClick() override;

private:
    void ReplaceAllWithPrompt(TTextSearch& search, const std::string& replacement);
    void ReplaceAllAtOnce(TTextSearch& search, const std::string& replacement);
};
