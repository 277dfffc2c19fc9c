// TfrmInput: the input box of Input>: a prompt, an edit (masked on request), the browse button beside it, OK and Cancel, and a time-out.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "interpreter/message_windows.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/timer.h"

class TApplication;

// The ids of the box's controls (OK is IDOK, Cancel IDCANCEL).
inline constexpr int kInputPromptId = 101;
inline constexpr int kInputEditId = 102;
inline constexpr int kInputBrowseId = 103;

class TfrmInput : public TForm {
public:
    // A hidden box owned by `owner`, laid out for the call's prompt, default, mask and browse button,
    // its timer running when the call has a time-out.
    TfrmInput(TApplication& application, HWND owner, const TInputBoxCall& call);
    ~TfrmInput() override;

    // Shows the box centred on the screen and runs messages until it closes: the edit's text when
    // closed with OK, nothing otherwise.
    std::optional<std::string> ShowInput();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnModalShown() override;

private:
    void CreateControls(const TInputBoxCall& call);
    int PromptHeight(const std::string& prompt) const;
    void Browse();
    void AskObserver();
    std::string EditText() const;

    TFontHandle font_;
    TInputBrowse browse_;
    HWND prompt_ = nullptr;
    HWND edit_ = nullptr;
    TTimer Timer1;
};
