// TfrmFTPStatus: the window's creation, its show on top without activation, and its text.
#include "desktop/transfer_status_form.h"

#include <utility>
#include <vector>

#include "ui/application.h"

namespace {

// Builds a small captioned tool window around one static control and drives it through a holder
// that creates the form on the first show and forwards caption and text to it. A show sets the
// caption, empties the text, raises the window topmost without activating it, then runs the
// message callback so the window can paint before the caller goes on. While there is no form, the
// holder's setters do nothing and its text reads as empty.
constexpr int kClientWidth = 287;
constexpr int kClientHeight = 17;
constexpr int kScreenLeft = 2;
constexpr int kScreenTop = 2;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

TFormParams StatusFormParams(HWND owner)
{
    TFormParams params;
    params.ClassName = "TfrmFTPStatus";
    params.Caption = "FTP Status";
    params.BorderStyle = TBorderStyle::Single;
    // The rectangle starts as the bare client area; AdjustWindowRectEx moves its left and top
    // below zero to add caption and borders, so the outer size has to be taken as differences.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    params.Left = kScreenLeft;
    params.Top = kScreenTop;
    params.Width = frame.right - frame.left;
    params.Height = frame.bottom - frame.top;
    params.Owner = owner;
    return params;
}

}  // namespace

TfrmFTPStatus::TfrmFTPStatus(TApplication& application, HWND owner)
    : TForm(application, StatusFormParams(owner))
{
    // These must be the styles the frame was computed with, or the client area would not come out
    // at 287 by 17. They are applied before the client size is read for the text control.
    ApplyWindowStyles(Handle(), kStyle, kExStyle);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the character
    // after it.
    st_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, client.right,
                            client.bottom, Handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(st_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

void TfrmFTPStatus::FormShow() { SetText(""); }

void TfrmFTPStatus::ShowOnTop()
{
    // Emptied while not yet raised, so a reused window does not come up with the last transfer's
    // text.
    FormShow();
    ShowNoActivate();
    ::SetWindowPos(Handle(), HWND_TOPMOST, kScreenLeft, kScreenTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void TfrmFTPStatus::SetText(const std::string& text) { ::SetWindowTextA(st_, text.c_str()); }

std::string TfrmFTPStatus::Text() const
{
    const int length = ::GetWindowTextLengthA(st_);
    // One byte more for the closing NUL, which GetWindowTextA counts in its size; an empty text
    // still gets a one-byte buffer.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(st_, buffer.data(), length + 1);
    return std::string(buffer.data());
}

TTransferStatus::TTransferStatus(TApplication& application, HWND owner, std::function<void()> processMessages)
    : application_(application), owner_(owner), processMessages_(std::move(processMessages))
{
}

TTransferStatus::~TTransferStatus() = default;

void TTransferStatus::Show(const std::string& caption)
{
    if (!form_) form_ = std::make_unique<TfrmFTPStatus>(application_, owner_);
    form_->SetCaption(caption);
    form_->ShowOnTop();
    if (processMessages_) processMessages_();
}

void TTransferStatus::SetCaption(const std::string& caption)
{
    if (form_) form_->SetCaption(caption);
}

void TTransferStatus::SetText(const std::string& text)
{
    if (form_) form_->SetText(text);
}

std::string TTransferStatus::Text() const { return form_ ? form_->Text() : std::string(); }
