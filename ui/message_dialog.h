// The program's own modal message dialog: kinds with their icons and captions, any row of buttons, extra check boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "ui/form.h"
#include "ui/handles.h"

class TApplication;

enum class TMessageKind { Warning, Error, Information, Confirmation, Custom };

// The dialog paints its text; a hidden static control of this id holds it too, so that tools outside
// the program (the test kit, accessibility readers) can read it with WM_GETTEXT.
inline constexpr int kMessageDialogTextId = 0xFFFF;
// The window class of every message dialog.
inline constexpr char kMessageDialogClass[] = "KolvexMessageDialog";
// The button sets the interpreter uses.
enum class TMessageButtons { OkAbort, Ok, AbortIgnore, YesNo };

// "Warning", "Error", "Information", "Confirm"; the application title for a custom dialog.
std::string MessageDialogCaption(const TApplication& application, TMessageKind kind);

// Shows `text` in a modal dialog owned by `owner` (null: the application window) and returns the
// modal result: IDOK, IDABORT, IDIGNORE, IDYES or IDNO for the buttons, IDCANCEL when it was closed.
// The application's dialog observer is told of the dialog once it is visible and may answer it.
int ShowMessageDialog(TApplication& application, const std::string& text, TMessageKind kind,
                      TMessageButtons buttons, HWND owner = nullptr);

// One button of the row: its caption ("&" marks the access key) and the modal result it ends the
// dialog with; a button of result mrNone (Help) ends nothing.
struct TMessageDialogButton {
    std::string Caption;
    int ModalResult = mrNone;
};

struct TMessageDialogParams {
    std::string Text;
    TMessageKind Kind = TMessageKind::Custom;
    std::vector<TMessageDialogButton> Buttons;  // left to right
    HWND Owner = nullptr;                       // null: the application window
};

// The buttons of one of the interpreter's sets, as ShowMessageDialog shows them.
std::vector<TMessageDialogButton> MessageDialogButtons(TMessageButtons set);

// The dialog laid out for its text and buttons, hidden until ShowModal. Enter presses the default
// button (at first OK, else Yes, else none); Escape gives Cancel, else No, else OK, when offered; the
// close box gives IDCANCEL. The observer is told of the caption, the text and the buttons' captions
// as shown (access-key marks removed) and may answer with one of them.
class TMessageDialog : public TForm {
public:
    struct TButtonControl {
        HWND Handle;
        int ModalResult;
    };

    TMessageDialog(TApplication& application, TMessageDialogParams params);

    const std::string& Text() const { return text_; }
    // The buttons in control order (left to right as made).
    const std::vector<TButtonControl>& Buttons() const { return buttons_; }
    // Makes `button` the default button (Enter presses it and it has the focus when shown), or not.
    void SetDefaultButton(HWND button, bool isDefault);

    // Kept for the help the dialog may offer; its Help button ends nothing.
    const std::string& HelpTopic() const { return helpTopic_; }
    void SetHelpTopic(std::string topic) { helpTopic_ = std::move(topic); }

    // The font of the text and of every control.
    HFONT Font() const;
    SIZE ClientSize() const;
    // Gives the client area this size, the dialog centred on the screen.
    void SetClientSize(int width, int height);
    // Adds a check box (unchecked) at `bounds` of the client area below the contents.
    HWND AddCheckBox(const std::string& caption, const RECT& bounds);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnModalShown() override;

private:
    void LayOut(const std::vector<TMessageDialogButton>& buttons);
    void Paint();
    void Command(int id);
    void AskObserver();
    const TButtonControl* ButtonWithResult(int result) const;

    std::string text_;
    HICON icon_;
    TFontHandle font_;
    RECT textRect_{};
    POINT iconOrigin_{};
    std::vector<TButtonControl> buttons_;
    HWND defaultButton_ = nullptr;
    int cancelResult_ = mrNone;
    int nextCheckBoxId_;
    std::string helpTopic_;
};
