// TfrmSnippetText: the window that shows and edits one snippet's text, captioned with its name, with "Save" and "&Cancel".
#pragma once

#include <string>

#include <windows.h>

#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/memo.h"

// Control ids of TfrmSnippetText, for the programs and tests that drive it.
namespace SnippetTextFormIds {
inline constexpr int Memo1 = 101;
inline constexpr int btnSave = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace SnippetTextFormIds

class TfrmSnippetText final : public TDialogForm {
public:
    // Hidden until Edit; `owner` is the editor window it is centred on.
    TfrmSnippetText(TApplication& application, HWND owner);
    ~TfrmSnippetText() override;

    std::string Text() const { return memo_.Text(); }
    void SetText(const std::string& text) { memo_.SetLines(text); }

    // Shown modally, captioned `name` and centred on the owner; true when "Save" ended it.
    bool Edit(const std::string& name);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id, int code) override;
    void OnModalShown() override;

private:
    void LayOut();

    HWND owner_;
    TMemo memo_;
    TButton btnSave_;
    TButton btnCancel_;
};
