// TfrmInput: the tool window and its layout, the browse dialogs, the closing timer, and the modal showing.
#include "desktop/input_form.h"

#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/folder_dialog.h"
#include "ui/fonts.h"
#include "ui/window.h"

namespace {

// Posted to itself once shown: the application's dialog observer is told.
constexpr UINT kNotifyObserverMessage = WM_USER + 3;

constexpr int kClientWidth = 322;
// Only the height the window is created with: CreateControls sets the final one once the prompt
// has been measured.
constexpr int kClientHeight = 85;
constexpr int kMargin = 8;
constexpr int kPromptWidth = 281;
constexpr int kEditHeight = 21;
constexpr int kBrowseWidth = 25;
constexpr int kBrowseHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
constexpr const char* kFileFilter = "All Files|*.*";
constexpr const char* kFolderTitle = "Browse for Folder";

SIZE OuterSize(int clientWidth, int clientHeight)
{
    // AdjustWindowRectEx grows this client rectangle outwards, so left and top turn negative; the
    // outer size is therefore the difference of the edges, not right and bottom alone.
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

TFormParams InputFormParams(HWND owner)
{
    TFormParams params;
    params.ClassName = "TfrmInput";
    params.BorderStyle = TBorderStyle::Dialog;
    const SIZE size = OuterSize(kClientWidth, kClientHeight);
    params.Width = size.cx;
    params.Height = size.cy;
    params.Owner = owner;
    return params;
}

RECT At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

} // namespace

TfrmInput::TfrmInput(TApplication& application, HWND owner, const TInputBoxCall& call)
    : TForm(application, InputFormParams(owner)), font_(CreateMessageFont()), browse_(call.Browse)
{
    // OuterSize computed the frame for exactly these two style values, so the window must carry
    // the same pair for its sizes to fit.
    ApplyWindowStyles(Handle(), kStyle, kExStyle);
    Timer1.SetEnabled(false);
    CreateControls(call);
    // A time-out of zero or less leaves the timer off and the box waits for the user. The time
    // counts from construction, not from ShowInput.
    if (call.TimeoutMs > 0) {
        Timer1.OnTimer = [this] {
            // Switched off before the close, so the timer fires once for a box.
            Timer1.SetEnabled(false);
            Close();
        };
        Timer1.SetInterval(call.TimeoutMs);
        Timer1.SetEnabled(true);
    }
}

// The controls go before the font they use.
TfrmInput::~TfrmInput() { DestroyOwnWindow(); }

void TfrmInput::CreateControls(const TInputBoxCall& call)
{
    // The stock font stands in when no message font could be made. PromptHeight makes the same
    // choice; if the two differed, the prompt would be measured in another font than it is drawn
    // in.
    HFONT font = font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int promptTop = kMargin;
    // Everything below hangs on this height. A prompt 13 pixels high puts the edit at 8 + 13 + 5 =
    // 26 and the buttons at 26 + 21 + 11 = 58.
    const int promptHeight = PromptHeight(call.Prompt);
    prompt_ = CreateChildControl(Handle(), "STATIC", call.Prompt, SS_LEFT | SS_NOPREFIX,
                                 At(kMargin, promptTop, kPromptWidth, promptHeight), kInputPromptId, font);
    const int editTop = promptTop + promptHeight + 5;
    const DWORD mask = call.Password ? ES_PASSWORD : 0;
    edit_ = CreateChildControl(Handle(), "EDIT", call.Default, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | mask,
                               At(kMargin, editTop, kPromptWidth, kEditHeight), kInputEditId, font);
    // ES_PASSWORD alone leaves the mask character to the control's own default; this fixes it as
    // an asterisk.
    if (call.Password) ::SendMessageA(edit_, EM_SETPASSWORDCHAR, '*', 0);
    HWND browse = CreateChildControl(Handle(), "BUTTON", "...", WS_TABSTOP | BS_PUSHBUTTON,
                                     At(kMargin + kPromptWidth + 4, editTop, kBrowseWidth, kBrowseHeight),
                                     kInputBrowseId, font);
    // The button is created in either case and only hidden, so the edit keeps its width and the
    // layout does not change.
    if (call.Browse == TInputBrowse::Hidden) ::ShowWindow(browse, SW_HIDE);
    const int buttonTop = editTop + kEditHeight + 11;
    // OK and Cancel stand 4 pixels either side of the middle: with 322 / 2 = 161, OK covers 82 to
    // 157 and Cancel starts at 165.
    CreateChildControl(Handle(), "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
                             At(kClientWidth / 2 - kButtonWidth - 4, buttonTop, kButtonWidth, kButtonHeight), IDOK, font);
    CreateChildControl(Handle(), "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON,
                       At(kClientWidth / 2 + 4, buttonTop, kButtonWidth, kButtonHeight), IDCANCEL, font);
    // The width stays as created. SetWindowPos takes the height of the whole window while
    // buttonTop counts within the client area, so the added 31 also has to cover the caption and
    // frame.
    const SIZE outer = OuterSize(kClientWidth, kClientHeight);
    ::SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, buttonTop + kButtonHeight + 31,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The prompt wraps at word ends within its width and is as high as its lines.
int TfrmInput::PromptHeight(const std::string& prompt) const
{
    TWindowDC dc(Handle());
    // A fresh device context holds the system font, so the prompt's font has to be selected before
    // measuring.
    TSelectedObject selected(dc.Get(), font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    RECT bounds{0, 0, kPromptWidth, 0};
    // An empty prompt is measured as one blank, so that it still takes the height of a line.
    // DT_CALCRECT draws nothing and only extends the bottom of the rectangle.
    const std::string measured = prompt.empty() ? std::string(" ") : prompt;
    ::DrawTextA(dc.Get(), measured.c_str(), static_cast<int>(measured.size()), &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return bounds.bottom - bounds.top;
}

std::optional<std::string> TfrmInput::ShowInput()
{
    SetCaption(Application().Title() + " Input");
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    // The size is read back from the window because its height depends on the prompt. The screen
    // metrics are those of the primary monitor.
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    ::SetWindowPos(Handle(), HWND_TOP, ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                   ::GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    const int result = ShowModal();
    // A box the user closed in time still has its timer running; without this it could fire later
    // and close the form again.
    Timer1.SetEnabled(false);
    // Nothing and an empty string differ: OK on an empty edit returns an empty string, while any
    // other way of closing returns no value.
    if (result != mrOk) return std::nullopt;
    return EditText();
}

std::string TfrmInput::EditText() const { return WindowText(edit_); }

// The default text is selected whole, so typing replaces it. The observer is asked through a
// posted message, so its answer comes when messages are next handled and not inside this call.
void TfrmInput::OnModalShown()
{
    ::SetFocus(edit_);
    ::SendMessageA(edit_, EM_SETSEL, 0, -1);
    ::PostMessageA(Handle(), kNotifyObserverMessage, 0, 0);
}

LRESULT TfrmInput::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // IsDialogMessage asks for the default button this way when Enter is pressed; without the
    // answer Enter would not be tied to OK.
    case DM_GETDEFID: return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: SetModalResult(mrOk); break;
        case IDCANCEL: SetModalResult(mrCancel); break;
        case kInputBrowseId:
            if (HIWORD(wParam) == BN_CLICKED) Browse();
            break;
        default: break;
        }
        return 0;
    case kNotifyObserverMessage: AskObserver(); return 0;
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

void TfrmInput::Browse()
{
    if (browse_ == TInputBrowse::Folder) {
        // A cancelled dialog gives no folder, and the edit then keeps its text.
        if (const std::optional<std::string> folder = BrowseForFolder(Handle(), kFolderTitle))
            ::SetWindowTextA(edit_, folder->c_str());
        return;
    }
    // The script's current folder stays as it was.
    std::string file;
    if (ShowFileDialog(Handle(), {}, kFileFilter, false, true, false, false, file)) ::SetWindowTextA(edit_, file.c_str());
}

// The test kit answers the box through the observer, as it answers the program's boxes.
void TfrmInput::AskObserver()
{
    // The box may have been closed between the posting of the message and its arrival; there is
    // then nothing to answer.
    if (!IsModal()) return;
    // No answer, or one that is neither button's text, leaves the box open for the user.
    const std::optional<std::string> answer =
        Application().DialogShown({Caption(), WindowText(prompt_), {"OK", "Cancel"}});
    if (answer == "OK") SetModalResult(mrOk);
    if (answer == "Cancel") SetModalResult(mrCancel);
}
