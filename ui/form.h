// TForm: a top-level window with a caption, a border style, an icon, show and hide, and a modal loop with a modal result.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "ui/handles.h"
#include "ui/modal_result.h"
#include "ui/window.h"

class TApplication;

enum class TBorderStyle { None, Single, Sizeable, Dialog };

struct TFormParams {
    std::string ClassName;
    std::string Caption;
    TBorderStyle BorderStyle = TBorderStyle::Sizeable;
    int Left = CW_USEDEFAULT;
    int Top = CW_USEDEFAULT;
    int Width = 400;
    int Height = 300;
    HWND Owner = nullptr;  // null: the application window
};

class TForm : public TWindow {
public:
    TForm(TApplication& application, const TFormParams& params);

    TApplication& Application() const { return application_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    void Show();
    // Shows the form without making it the active window.
    void ShowNoActivate();
    void Hide();
    bool Visible() const;
    void SetBounds(int left, int top, int width, int height);

    // The form's icon (the form owns it); null for none.
    HICON Icon() const { return icon_.Get(); }
    void SetIcon(TIconHandle icon);

    // Shows the form, disables the thread's other windows and runs messages until a modal result is set.
    int ShowModal();
    bool IsModal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // Ends the modal loop with `result` (ignored while the form is not modal).
    void SetModalResult(int result);

    // As the close box: a modal form ends with IDCANCEL, another form is hidden.
    void Close();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Called when the form is about to close.
    virtual void OnClose() {}
    // Called once the modal form is visible, before its loop runs.
    virtual void OnModalShown() {}

private:
    TApplication& application_;
    std::string caption_;
    TIconHandle icon_;
    int modalResult_ = mrNone;
    bool modal_ = false;
};

// Gives a window other styles after its creation and lets its frame follow.
void ApplyWindowStyles(HWND window, DWORD style, DWORD exStyle);
// Sizes a window so that its client area is `width` by `height` for the styles it has now.
void SetClientAreaSize(HWND window, int width, int height);

// The thread's visible, enabled top-level windows other than the modal form, disabled for one scope
// (a modal loop's), and enabled again at its end when they still exist.
class TDisabledTaskWindows {
public:
    explicit TDisabledTaskWindows(HWND modal);
    ~TDisabledTaskWindows();
    TDisabledTaskWindows(const TDisabledTaskWindows&) = delete;
    TDisabledTaskWindows& operator=(const TDisabledTaskWindows&) = delete;

private:
    static BOOL CALLBACK DisableOne(HWND window, LPARAM self);

    HWND modal_;
    std::vector<HWND> disabled_;
};

// Registers a form in the application's modal list for one scope. The form is only compared at the
// scope's end, never used, so it may be gone by then.
class TModalScope {
public:
    TModalScope(TApplication& application, TForm& form);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    TApplication& application_;
    TForm& form_;
};
