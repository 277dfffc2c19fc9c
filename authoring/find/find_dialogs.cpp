// TFindDialogs: the editor's Find and Find and Replace dialogs over its script memo.
#include "authoring/find/find_dialogs.h"

#include "ui/script_memo.h"

struct TFindDialogs::TState {
    TFindDialogsContext Context;
    TScriptMemo& Memo;
    bool Searched = false;
};

TFindDialogs::TFindDialogs(TFindDialogsContext context, TScriptMemo& memo)
    : state_(std::make_unique<TState>(TState{std::move(context), memo})) {}

TFindDialogs::~TFindDialogs() = default;

void TFindDialogs::ShowFind() {}
void TFindDialogs::ShowReplace() {}
void TFindDialogs::FindNext() {}
bool TFindDialogs::Searched() const { return state_->Searched; }
void TFindDialogs::Reset() { state_->Searched = false; }
void TFindDialogs::Release() {}
HWND TFindDialogs::FindHandle() const { return nullptr; }
HWND TFindDialogs::ReplaceHandle() const { return nullptr; }
