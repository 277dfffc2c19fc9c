// TfrmMessage: creation of the tool window and its controls, show and resize layout, the OK button, the deactivation that puts it on top, and its release after a close.
#include "desktop/message_form.h"

#include <utility>

#include "interpreter/translation.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/window.h"

namespace {

// Posted to itself when the application has lost the activation: become topmost.
constexpr UINT kStayOnTopMessage = WM_USER + 1;
// Posted to itself after a close outside a modal loop: the owner frees the window.
constexpr UINT kReleaseMessage = WM_USER + 2;
// Posted to itself once shown modally: the application's dialog observer is told.
constexpr UINT kNotifyObserverMessage = WM_USER + 3;

constexpr int kClientWidth = 265;
constexpr int kClientHeight = 168;
constexpr int kMemoLeft = 8;
constexpr int kMemoTop = 33;
constexpr int kMemoWidthMargin = 24;   // form width minus memo width
constexpr int kMemoHeightMargin = 97;  // form height minus memo height
constexpr int kButtonBottomGap = 58;   // from the button's top to the form's bottom edge
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;

TFormParams MessageFormParams(HWND owner)
{
    TFormParams params;
    params.ClassName = "TfrmMessage";
    params.BorderStyle = TBorderStyle::Sizeable;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    params.Width = frame.right - frame.left;
    params.Height = frame.bottom - frame.top;
    params.Owner = owner;
    return params;
}

// An edit control breaks lines only at CR LF.
std::string WithCrLfLineEnds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        result += c;
    }
    return result;
}

void MoveControl(HWND control, int left, int top, int width, int height)
{
    ::SetWindowPos(control, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TfrmMessage::TfrmMessage(TApplication& application, HWND owner, std::function<void(TfrmMessage&)> release)
    : TForm(application, MessageFormParams(owner)), release_(std::move(release)), font_(CreateMessageFont())
{
    ApplyWindowStyles(Handle(), kStyle, kExStyle);
    SetCaption(application.Title() + " " + Tr("Message"));
    HFONT font = font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    dateLine_ = CreateChildControl(Handle(), "STATIC", "", SS_LEFT | SS_NOPREFIX, {11, 8, 11 + 240, 8 + 17},
                                   kMessageDateLineId, font);
    // A read-only edit paints in the button face colour.
    memo_ = CreateChildControl(Handle(), "EDIT", "",
                               WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                               {kMemoLeft, kMemoTop, kMemoLeft + 249, kMemoTop + 89}, kMessageTextId, font);
    button_ = CreateChildControl(Handle(), "BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
                                 {95, 129, 95 + kButtonWidth, 129 + kButtonHeight}, IDOK, font);
    TranslateForm(*this);
    // Enter and Escape reach the window also while it is shown without a modal loop.
    keyboardHook_ = application.AddMessageHook([this](MSG& message) { return KeyboardMessage(message); });
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    rememberedLeft_ = bounds.left;
    rememberedTop_ = bounds.top;
}

// The controls go before the font they use.
TfrmMessage::~TfrmMessage()
{
    Application().RemoveMessageHook(keyboardHook_);
    DestroyOwnWindow();
}

void TfrmMessage::Place(const TWindowPlace& place)
{
    ::SetWindowPos(Handle(), nullptr, place.Left, place.Top, place.Width, place.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    rememberedLeft_ = place.Left;
    rememberedTop_ = place.Top;
}

TWindowPlace TfrmMessage::Bounds() const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void TfrmMessage::RememberPosition()
{
    const TWindowPlace bounds = Bounds();
    rememberedLeft_ = bounds.Left;
    rememberedTop_ = bounds.Top;
}

void TfrmMessage::SetDateLine(const std::string& text) { ::SetWindowTextA(dateLine_, text.c_str()); }

void TfrmMessage::SetText(const std::string& text) { ::SetWindowTextA(memo_, WithCrLfLineEnds(text).c_str()); }

std::string TfrmMessage::Text() const { return WindowText(memo_); }

void TfrmMessage::ShowMessage()
{
    if (!Visible()) FormShow();
    Show();
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int TfrmMessage::ShowMessageModal()
{
    FormShow();
    return ShowModal();
}

void TfrmMessage::FormShow()
{
    ::SetWindowPos(Handle(), nullptr, rememberedLeft_, rememberedTop_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutControls(true);
    shown_ = true;
}

// On show the button sits below the memo; on a resize it keeps its distance from the bottom edge.
void TfrmMessage::LayOutControls(bool onShow)
{
    const TWindowPlace form = Bounds();
    const int memoHeight = form.Height - kMemoHeightMargin;
    MoveControl(memo_, kMemoLeft, kMemoTop, form.Width - kMemoWidthMargin, memoHeight);
    const int buttonTop = onShow ? kMemoTop + memoHeight + 7 : form.Height - kButtonBottomGap;
    MoveControl(button_, form.Width / 2 - kButtonWidth / 2 - 6, buttonTop, kButtonWidth, kButtonHeight);
}

bool TfrmMessage::KeyboardMessage(MSG& message)
{
    if (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd)) return false;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP && message.message != WM_CHAR) return false;
    return ::IsDialogMessageA(Handle(), &message) != FALSE;
}

LRESULT TfrmMessage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case DM_GETDEFID: return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        // The OK button is also the cancel button: Escape closes with OK as well.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) OkClicked();
        return 0;
    case WM_SIZE:
        if (shown_) LayOutControls(false);
        return 0;
    case WM_ACTIVATEAPP:
        if (!wParam && shown_ && stayOnTop_) ::PostMessageA(Handle(), kStayOnTopMessage, 0, 0);
        return 0;
    case kStayOnTopMessage:
        if (shown_ && stayOnTop_)
            ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        return 0;
    case kNotifyObserverMessage: AskObserver(); return 0;
    case kReleaseMessage:
        // The owner frees the window here: nothing of it may be touched after this call.
        if (release_) release_(*this);
        return 0;
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

void TfrmMessage::OkClicked()
{
    if (!IsModal()) {
        Close();
        return;
    }
    Closing();
    SetModalResult(mrOk);
}

void TfrmMessage::OnClose()
{
    Closing();
    if (IsModal()) return;
    released_ = true;
    ::PostMessageA(Handle(), kReleaseMessage, 0, 0);
}

void TfrmMessage::Closing() { shown_ = false; }

void TfrmMessage::OnModalShown()
{
    ::SetFocus(button_);
    ::PostMessageA(Handle(), kNotifyObserverMessage, 0, 0);
}

// The test kit answers modal windows through the observer, as it answers the program's boxes.
void TfrmMessage::AskObserver()
{
    if (!IsModal()) return;
    const std::optional<std::string> answer = Application().DialogShown({Caption(), Text(), {"OK"}});
    if (answer == "OK") OkClicked();
}
