// TFindDialogs: the editor window's Find and Find and Replace dialogs, made on first use and kept until the editor releases them, searching its script memo, with their histories in the data folder.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

// The option word of a search (SearchOptions).
#include "authoring/find/text_search.h"

class TApplication;
class TScriptMemo;

inline constexpr char kFindDialogClass[] = "TEdFindDlg";
inline constexpr char kReplaceDialogClass[] = "TEdReplDlg";
inline constexpr char kHistoryFileName[] = "EdData.dat";

struct TFindDialogsContext {
    TApplication& Application;
    // The data folder; the history file is <folder>/EdData.dat.
    std::string DataFolder;
    // The editor window: owner of both dialogs and of their boxes.
    HWND Owner = nullptr;
};

class TFindDialogs {
public:
    // `memo` is the editor's memo; it outlives the dialogs.
    TFindDialogs(TFindDialogsContext context, TScriptMemo& memo);
    ~TFindDialogs();
    TFindDialogs(const TFindDialogs&) = delete;
    TFindDialogs& operator=(const TFindDialogs&) = delete;

    // The editor's Find and Replace: the dialog (made on first use) shown modeless on the memo's
    // selected text, or on the last search text and options when nothing is selected.
    void ShowFind();
    void ShowReplace();
    // Find Next: the Find dialog's search as its Find Next button runs it; nothing before the dialog
    // was first shown.
    void FindNext();
    // Replacing allowed or not (the Replace dialog's OK and Replace All), now and in a dialog made later.
    void AllowReplacing(bool allowed);
    // A search was run since the last reset (the editor enables Find Next).
    bool Searched() const;
    // The last search text and options forgotten (the editor's show does this).
    void Reset();
    // Both dialogs released (the editor's close); the next Show makes them again.
    void Release();

    // The dialogs' windows, null while not made.
    HWND FindHandle() const;
    HWND ReplaceHandle() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
