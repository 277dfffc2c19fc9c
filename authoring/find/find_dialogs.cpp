// TFindDialogs: the editor's two dialogs made on first use, shown on the selection or the last search, Find Next, and the dialog keys of the modeless dialogs.
#include "authoring/find/find_dialogs.h"

#include <optional>
#include <utility>

#include "authoring/find/find_dialog_forms.h"
#include "manager/library/safe_save.h"
#include "ui/application.h"
#include "ui/script_memo.h"

struct TFindDialogs::TState {
    TState(TFindDialogsContext context, TScriptMemo& memo) : Context(std::move(context)), Memo(memo) {}

    TFindDialogsContext Context;
    TScriptMemo& Memo;
    TDiskFileSystem Files;
    TLastSearch Last;
    std::optional<TEdFindDlg> FindDialog;
    std::optional<TEdReplDlg> ReplaceDialog;
    bool ReplacingAllowed = true;
    int HookId = 0;

    TSearchDialogContext DialogContext()
    {
        return {Context.Application, Context.Owner, Memo, Context.DataFolder + "/" + kHistoryFileName, Files, Last};
    }
    TEdFindDlg& Find()
    {
        if (!FindDialog) FindDialog.emplace(DialogContext());
        return *FindDialog;
    }
    TEdReplDlg& Replace()
    {
        if (!ReplaceDialog) {
            ReplaceDialog.emplace(DialogContext());
            ReplaceDialog->AllowReplacing(ReplacingAllowed);
        }
        return *ReplaceDialog;
    }
    // The text a dialog opens on: the memo's selection, or the last search's text.
    std::string StartText() const
    {
        const std::string selected = Memo.SelectedText();
        return selected.empty() ? Last.Text : selected;
    }
    // Modeless dialogs get no dialog keys from the message loop: Tab, Enter, Escape and the access keys
    // are run here for them.
    bool RunDialogMessage(MSG& message)
    {
        return (FindDialog && FindDialog->RunDialogMessage(message)) ||
               (ReplaceDialog && ReplaceDialog->RunDialogMessage(message));
    }
};

TFindDialogs::TFindDialogs(TFindDialogsContext context, TScriptMemo& memo)
    : state_(std::make_unique<TState>(std::move(context), memo))
{
    state_->HookId = state_->Context.Application.AddMessageHook(
        [state = state_.get()](MSG& message) { return state->RunDialogMessage(message); });
}

TFindDialogs::~TFindDialogs()
{
    state_->Context.Application.RemoveMessageHook(state_->HookId);
    Release();
}

void TFindDialogs::ShowFind() { state_->Find().ShowOn(state_->StartText(), state_->Last.Options); }

void TFindDialogs::ShowReplace() { state_->Replace().ShowOn(state_->StartText(), state_->Last.Options); }

void TFindDialogs::FindNext()
{
    if (state_->FindDialog) state_->FindDialog->OKButtonClick();
}

void TFindDialogs::AllowReplacing(bool allowed)
{
    state_->ReplacingAllowed = allowed;
    if (state_->ReplaceDialog) state_->ReplaceDialog->AllowReplacing(allowed);
}

bool TFindDialogs::Searched() const { return state_->Last.Searched; }

void TFindDialogs::Reset() { state_->Last = {}; }

// A dialog still open is closed first, so that its histories are stored and the memo's selection look
// is given back.
void TFindDialogs::Release()
{
    TState& s = *state_;
    if (s.FindDialog && s.FindDialog->Visible()) s.FindDialog->Close();
    if (s.ReplaceDialog && s.ReplaceDialog->Visible()) s.ReplaceDialog->Close();
    s.FindDialog.reset();
    s.ReplaceDialog.reset();
}

HWND TFindDialogs::FindHandle() const { return state_->FindDialog ? state_->FindDialog->Handle() : nullptr; }

HWND TFindDialogs::ReplaceHandle() const { return state_->ReplaceDialog ? state_->ReplaceDialog->Handle() : nullptr; }
