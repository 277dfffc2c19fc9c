// TMessageDialog: lays out icon, text and buttons in dialog units of the message font, paints the text, keeps the default button, answers the observer.
#include "ui/message_dialog.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "ui/access_keys.h"
#include "ui/application.h"
#include "ui/dialog_units.h"
#include "ui/form.h"
#include "ui/handles.h"

namespace {

// Posted by OnModalShown to the dialog itself, and answered by AskObserver.
constexpr UINT kNotifyObserverMessage = WM_APP + 2;

// Layout in dialog units (horizontal: quarters of the average character width, vertical: eighths of its height).
constexpr int kMarginDlu = 8;
constexpr int kSpacingDlu = 10;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kButtonGapDlu = 4;
// In pixels, unlike the layout values above, so it is added without conversion.
constexpr int kIconSize = 32;

// Buttons are numbered from here in their order. The range keeps clear of IDCANCEL, which Command
// treats on its own, and meets the check boxes' ids only after 100 buttons.
constexpr int kFirstButtonId = 100;
constexpr int kFirstCheckBoxId = 200;

bool Offers(const std::vector<TMessageDialogButton>& buttons, int result)
{
    return std::any_of(buttons.begin(), buttons.end(),
                       [result](const TMessageDialogButton& b) { return b.ModalResult == result; });
}

// The first of `preferred` that a button offers, else none.
int FirstOffered(const std::vector<TMessageDialogButton>& buttons, std::initializer_list<int> preferred)
{
    // The order of preference decides, not the order of the buttons.
    for (int result : preferred)
        if (Offers(buttons, result)) return result;
    return mrNone;
}

HICON KindIcon(TMessageKind kind)
{
    LPCSTR id = nullptr;
    switch (kind) {
    case TMessageKind::Warning: id = reinterpret_cast<LPCSTR>(IDI_WARNING); break;
    case TMessageKind::Error: id = reinterpret_cast<LPCSTR>(IDI_ERROR); break;
    case TMessageKind::Information: id = reinterpret_cast<LPCSTR>(IDI_INFORMATION); break;
    case TMessageKind::Confirmation: id = reinterpret_cast<LPCSTR>(IDI_QUESTION); break;
    case TMessageKind::Custom: return nullptr;
    }
    return ::LoadIconA(nullptr, id);  // a shared system icon: never destroyed
}

// An empty handle on failure is allowed: Font then falls back to a stock font.
TFontHandle CreateMessageFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return {};
    return TFontHandle(::CreateFontIndirectA(&metrics.lfMessageFont));
}

// DrawTextA takes its length as an int, so a longer text is cut to the largest one.
int TextLength(const std::string& text) { return static_cast<int>(std::min<size_t>(text.size(), INT_MAX)); }


// Pairs BeginPaint with EndPaint on every way out. BeginPaint also marks the window as painted;
// without it Windows would keep sending WM_PAINT.
class TPaintScope {
public:
    explicit TPaintScope(HWND window) : window_(window) { dc_ = ::BeginPaint(window_, &paint_); }
    ~TPaintScope() { ::EndPaint(window_, &paint_); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// Shared by measuring and painting, so that the lines break at the same places in both.
// DT_NOPREFIX shows an "&" in the text as it is.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// A free function, because its result goes to the base class before any member of the dialog
// exists.
TFormParams DialogFormParams(const TApplication& application, TMessageKind kind, HWND owner)
{
    TFormParams params;
    params.ClassName = kMessageDialogClass;
    params.Caption = MessageDialogCaption(application, kind);
    params.BorderStyle = TBorderStyle::Dialog;
    params.Owner = owner;
    return params;
}

} // namespace

TMessageDialog::TMessageDialog(TApplication& application, TMessageDialogParams params)
    : TForm(application, DialogFormParams(application, params.Kind, params.Owner)), text_(std::move(params.Text)),
      icon_(KindIcon(params.Kind)), font_(CreateMessageFont()),
      cancelResult_(FirstOffered(params.Buttons, {mrCancel, mrNo, mrOk})), nextCheckBoxId_(kFirstCheckBoxId)
{
    // Must come first: it creates the buttons among which the default is looked up. Yes and No
    // give Yes as the default and No for Escape; OK and Abort give OK for both; Abort and Ignore
    // give neither, so there is no default button and Escape does nothing.
    LayOut(params.Buttons);
    if (const TButtonControl* button = ButtonWithResult(FirstOffered(params.Buttons, {mrOk, mrYes})))
        SetDefaultButton(button->Handle, true);
}

void TMessageDialog::SetDefaultButton(HWND button, bool isDefault)
{
    ::SendMessageA(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    // Switching a button off clears the record only if it is still the default, so a late call for
    // the old button can't erase the new one.
    if (isDefault)
        defaultButton_ = button;
    else if (defaultButton_ == button)
        defaultButton_ = nullptr;
}

HFONT TMessageDialog::Font() const
{
    return font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

SIZE TMessageDialog::ClientSize() const
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    return {client.right - client.left, client.bottom - client.top};
}

// Turns a client size into a window size with the form's current styles, then centres the window
// on the primary screen. If the frame adds 6 and 29 pixels, a client area of 300 by 120 becomes a
// window of 306 by 149, placed at (807, 465) on a 1920 by 1080 screen.
void TMessageDialog::SetClientSize(int width, int height)
{
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    // The adjusted rectangle starts at negative coordinates, so the size is the difference of its
    // edges, not its right and bottom.
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    SetBounds((::GetSystemMetrics(SM_CXSCREEN) - frameWidth) / 2, (::GetSystemMetrics(SM_CYSCREEN) - frameHeight) / 2,
              frameWidth, frameHeight);
}

HWND TMessageDialog::AddCheckBox(const std::string& caption, const RECT& bounds)
{
    // Each box takes the next id, from 200 on. Command finds no button of such an id, so a click
    // only toggles the box. The caller must make room for it; the dialog is not enlarged here.
    return CreateChildControl(Handle(), "BUTTON", caption, WS_TABSTOP | BS_AUTOCHECKBOX, bounds, nextCheckBoxId_++,
                              Font());
}

LRESULT TMessageDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_COMMAND: Command(LOWORD(wParam)); return 0;
    case DM_GETDEFID:
        // The dialog keyboard handling asks this to learn which button Enter presses; DC_HASDEFID
        // in the high word says that the low word holds an id.
        return defaultButton_ ? MAKELRESULT(::GetDlgCtrlID(defaultButton_), DC_HASDEFID) : 0;
    case kNotifyObserverMessage: AskObserver(); return 0;
    default: return TForm::HandleMessage(message, wParam, lParam);
    }
}

void TMessageDialog::OnModalShown()
{
    // Without a default button the first one takes the focus, and without buttons the focus is
    // left alone. The observer's message is posted, not sent, so it is answered from the message
    // loop after this method has returned.
    if (HWND focused = defaultButton_ ? defaultButton_ : buttons_.empty() ? nullptr : buttons_.front().Handle)
        ::SetFocus(focused);
    ::PostMessageA(Handle(), kNotifyObserverMessage, 0, 0);
}

// Measures the text first, since all else depends on it: the button row stands below the text or
// icon, and the window is sized around both.
void TMessageDialog::LayOut(const std::vector<TMessageDialogButton>& buttons)
{
    TWindowDC dc(Handle());
    // The font must be selected before the base units are taken and the text is measured, as both
    // depend on it.
    TSelectedObject selected(dc.Get(), Font());
    const SIZE base = DialogBaseUnits(dc.Get());
    // With a base of 6 by 13 pixels, a button of 50 by 14 units becomes 75 by 23 pixels: 300 / 4,
    // and 182 / 8 rounded to the nearest.
    const auto dluX = [&](int units) { return ::MulDiv(units, base.cx, 4); };
    const auto dluY = [&](int units) { return ::MulDiv(units, base.cy, 8); };

    // Half the screen's width is where lines wrap. DT_CALCRECT draws nothing; it sets the height
    // and pulls the right edge in to the text when that is narrower.
    textRect_ = {0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    ::DrawTextA(dc.Get(), text_.data(), TextLength(text_), &textRect_, kTextFormat | DT_CALCRECT);
    const int iconWidth = icon_ ? kIconSize + dluX(kSpacingDlu) : 0;
    // A text lower than the icon must not let the buttons move up into it.
    const int textHeight = std::max<int>(textRect_.bottom, icon_ ? kIconSize : 0);
    iconOrigin_ = {dluX(kMarginDlu), dluY(kMarginDlu)};
    ::OffsetRect(&textRect_, iconOrigin_.x + iconWidth, iconOrigin_.y);

    const int buttonWidth = dluX(kButtonWidthDlu);
    const int buttonHeight = dluY(kButtonHeightDlu);
    const int gap = dluX(kButtonGapDlu);
    const int count = static_cast<int>(buttons.size());
    // Two buttons of 75 pixels with a gap of 6 take 156. The maximum keeps the gaps at zero, not
    // below, when there are no buttons.
    const int rowWidth = count * buttonWidth + std::max(0, count - 1) * gap;
    // The text's right edge already includes the left margin and the icon, so only the right
    // margin is added; the row of buttons needs both.
    const int clientWidth = std::max<int>(textRect_.right + dluX(kMarginDlu), rowWidth + 2 * dluX(kMarginDlu));
    const int buttonTop = dluY(kMarginDlu) + textHeight + dluY(kSpacingDlu);
    const int clientHeight = buttonTop + buttonHeight + dluY(kMarginDlu);

    // Holds the same text under an id of its own but stays hidden; the text on the screen is drawn
    // by Paint.
    HWND textControl = CreateChildControl(Handle(), "STATIC", text_, SS_LEFT | SS_NOPREFIX, textRect_,
                                          kMessageDialogTextId, Font());
    ::ShowWindow(textControl, SW_HIDE);

    int left = (clientWidth - rowWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RECT bounds{left, buttonTop, left + buttonWidth, buttonTop + buttonHeight};
        // WS_GROUP on the first button starts a group, within which the arrow keys move the focus.
        const DWORD style = WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0);
        const int id = kFirstButtonId + static_cast<int>(i);
        HWND control = CreateChildControl(Handle(), "BUTTON", buttons[i].Caption, style, bounds, id, Font());
        buttons_.push_back({control, buttons[i].ModalResult});
        left += buttonWidth + gap;
    }
    SetClientSize(clientWidth, clientHeight);
}

void TMessageDialog::Paint()
{
    TPaintScope paint(Handle());
    if (icon_) ::DrawIconEx(paint.Get(), iconOrigin_.x, iconOrigin_.y, icon_, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    TSelectedObject selected(paint.Get(), Font());
    ::SetBkMode(paint.Get(), TRANSPARENT);
    ::SetTextColor(paint.Get(), ::GetSysColor(COLOR_BTNTEXT));
    // A copy, because DrawTextA takes a writable rectangle and textRect_ is needed again at the
    // next painting.
    RECT bounds = textRect_;
    ::DrawTextA(paint.Get(), text_.data(), TextLength(text_), &bounds, kTextFormat);
}

void TMessageDialog::Command(int id)
{
    // Escape arrives as this id, whether or not a button has it. Without a cancelling result it is
    // dropped and the dialog stays open.
    if (id == IDCANCEL) {
        if (cancelResult_ != mrNone) SetModalResult(cancelResult_);
        return;
    }
    for (const TButtonControl& button : buttons_)
        if (::GetDlgCtrlID(button.Handle) == id && button.ModalResult != mrNone) SetModalResult(button.ModalResult);
}

// Tells the observer what the dialog shows and presses the button it names. Captions are read back
// from the controls, and the answer is compared with those same strings. No answer, or one that
// fits no button, leaves the dialog to the user.
void TMessageDialog::AskObserver()
{
    TDialogNotice notice{Caption(), text_, {}};
    for (const TButtonControl& button : buttons_) notice.Buttons.push_back(ShownCaption(WindowText(button.Handle)));
    const std::optional<std::string> answer = Application().DialogShown(notice);
    if (!answer) return;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (*answer == notice.Buttons[i] && buttons_[i].ModalResult != mrNone) SetModalResult(buttons_[i].ModalResult);
}

const TMessageDialog::TButtonControl* TMessageDialog::ButtonWithResult(int result) const
{
    // FirstOffered returns mrNone for no match, so it must not find a button that happens to carry
    // that value.
    if (result == mrNone) return nullptr;
    for (const TButtonControl& button : buttons_)
        if (button.ModalResult == result) return &button;
    return nullptr;
}

std::string MessageDialogCaption(const TApplication& application, TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Warning: return "Warning";
    case TMessageKind::Error: return "Error";
    case TMessageKind::Information: return "Information";
    case TMessageKind::Confirmation: return "Confirm";
    case TMessageKind::Custom: break;
    }
    return application.Title();
}

// The order given here is the order of the buttons from left to right.
std::vector<TMessageDialogButton> MessageDialogButtons(TMessageButtons set)
{
    switch (set) {
    case TMessageButtons::OkAbort: return {{"OK", mrOk}, {"Abort", mrAbort}};
    case TMessageButtons::Ok: return {{"OK", mrOk}};
    case TMessageButtons::AbortIgnore: return {{"Abort", mrAbort}, {"Ignore", mrIgnore}};
    case TMessageButtons::YesNo: return {{"Yes", mrYes}, {"No", mrNo}};
    }
    // Reached only by a value outside the enumeration; the dialog still gets a button to close it.
    return {{"OK", mrOk}};
}

int ShowMessageDialog(TApplication& application, const std::string& text, TMessageKind kind, TMessageButtons buttons,
                      HWND owner)
{
    TMessageDialog dialog(application, {text, kind, MessageDialogButtons(buttons), owner});
    return dialog.ShowModal();
}
