// TMessageDialog: lays out icon, text and buttons in dialog units of the message font, paints the text, answers the observer.
#include "ui/message_dialog.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/handles.h"

namespace {

constexpr UINT kNotifyObserverMessage = WM_APP + 2;

// Layout in dialog units (horizontal: quarters of the average character width, vertical: eighths of its height).
constexpr int kMarginDlu = 8;
constexpr int kSpacingDlu = 10;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kButtonGapDlu = 4;
constexpr int kIconSize = 32;

struct TButtonSpec {
    const char* Caption;
    int Result;
};

std::vector<TButtonSpec> ButtonsOf(TMessageButtons set)
{
    switch (set) {
    case TMessageButtons::OkAbort: return {{"OK", IDOK}, {"Abort", IDABORT}};
    case TMessageButtons::Ok: return {{"OK", IDOK}};
    case TMessageButtons::AbortIgnore: return {{"Abort", IDABORT}, {"Ignore", IDIGNORE}};
    case TMessageButtons::YesNo: return {{"Yes", IDYES}, {"No", IDNO}};
    }
    return {{"OK", IDOK}};
}

bool Offers(const std::vector<TButtonSpec>& buttons, int result)
{
    return std::any_of(buttons.begin(), buttons.end(), [result](const TButtonSpec& b) { return b.Result == result; });
}

// Enter presses OK, else Yes; Escape presses No, else OK; a set with neither has no such key.
int DefaultResult(const std::vector<TButtonSpec>& buttons)
{
    if (Offers(buttons, IDOK)) return IDOK;
    return Offers(buttons, IDYES) ? IDYES : mrNone;
}

int CancelResult(const std::vector<TButtonSpec>& buttons)
{
    if (Offers(buttons, IDNO)) return IDNO;
    return Offers(buttons, IDOK) ? IDOK : mrNone;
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

TFontHandle CreateMessageFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return {};
    return TFontHandle(::CreateFontIndirectA(&metrics.lfMessageFont));
}

int TextLength(const std::string& text) { return static_cast<int>(std::min<size_t>(text.size(), INT_MAX)); }

// Pixels per dialog unit of the font: average character width and the character height.
SIZE DialogBaseUnits(HDC dc)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    return {std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}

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

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

class TMessageDialog : public TForm {
public:
    TMessageDialog(TApplication& application, const std::string& text, TMessageKind kind, TMessageButtons buttons,
                   HWND owner)
        : TForm(application, FormParams(application, kind, owner)), text_(text), icon_(KindIcon(kind)),
          buttons_(ButtonsOf(buttons)), font_(CreateMessageFont())
    {
        LayOut();
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: Paint(); return 0;
        case WM_COMMAND: Command(LOWORD(wParam)); return 0;
        case DM_GETDEFID: {
            const int result = DefaultResult(buttons_);
            return result ? MAKELRESULT(result, DC_HASDEFID) : 0;
        }
        case kNotifyObserverMessage: AskObserver(); return 0;
        default: return TForm::HandleMessage(message, wParam, lParam);
        }
    }

    void OnModalShown() override
    {
        const int focused = DefaultResult(buttons_) ? DefaultResult(buttons_) : buttons_.front().Result;
        ::SetFocus(::GetDlgItem(Handle(), focused));
        ::PostMessageA(Handle(), kNotifyObserverMessage, 0, 0);
    }

private:
    static TFormParams FormParams(const TApplication& application, TMessageKind kind, HWND owner)
    {
        TFormParams params;
        params.ClassName = "KolvexMessageDialog";
        params.Caption = MessageDialogCaption(application, kind);
        params.BorderStyle = TBorderStyle::Dialog;
        params.Owner = owner;
        return params;
    }

    HFONT Font() const { return font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

    void LayOut()
    {
        TWindowDC dc(Handle());
        TSelectedObject selected(dc.Get(), Font());
        const SIZE base = DialogBaseUnits(dc.Get());
        const auto dluX = [&](int units) { return ::MulDiv(units, base.cx, 4); };
        const auto dluY = [&](int units) { return ::MulDiv(units, base.cy, 8); };

        textRect_ = {0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2, 0};
        ::DrawTextA(dc.Get(), text_.data(), TextLength(text_), &textRect_, kTextFormat | DT_CALCRECT);
        const int iconWidth = icon_ ? kIconSize + dluX(kSpacingDlu) : 0;
        const int textHeight = std::max<int>(textRect_.bottom, icon_ ? kIconSize : 0);
        iconOrigin_ = {dluX(kMarginDlu), dluY(kMarginDlu)};
        ::OffsetRect(&textRect_, iconOrigin_.x + iconWidth, iconOrigin_.y);

        const int buttonWidth = dluX(kButtonWidthDlu);
        const int buttonHeight = dluY(kButtonHeightDlu);
        const int gap = dluX(kButtonGapDlu);
        const int count = static_cast<int>(buttons_.size());
        const int rowWidth = count * buttonWidth + (count - 1) * gap;
        const int clientWidth = std::max<int>(textRect_.right + dluX(kMarginDlu), rowWidth + 2 * dluX(kMarginDlu));
        const int buttonTop = dluY(kMarginDlu) + textHeight + dluY(kSpacingDlu);
        const int clientHeight = buttonTop + buttonHeight + dluY(kMarginDlu);

        int left = (clientWidth - rowWidth) / 2;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const RECT bounds{left, buttonTop, left + buttonWidth, buttonTop + buttonHeight};
            DWORD style = WS_TABSTOP | (buttons_[i].Result == DefaultResult(buttons_) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            if (i == 0) style |= WS_GROUP;
            CreateChildControl(Handle(), "BUTTON", buttons_[i].Caption, style, bounds, buttons_[i].Result, Font());
            left += buttonWidth + gap;
        }
        PlaceCentred(clientWidth, clientHeight);
    }

    void PlaceCentred(int clientWidth, int clientHeight)
    {
        RECT frame{0, 0, clientWidth, clientHeight};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetBounds((::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                  height);
    }

    void Paint()
    {
        TPaintScope paint(Handle());
        if (icon_)
            ::DrawIconEx(paint.Get(), iconOrigin_.x, iconOrigin_.y, icon_, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        TSelectedObject selected(paint.Get(), Font());
        ::SetBkMode(paint.Get(), TRANSPARENT);
        ::SetTextColor(paint.Get(), ::GetSysColor(COLOR_BTNTEXT));
        RECT bounds = textRect_;
        ::DrawTextA(paint.Get(), text_.data(), TextLength(text_), &bounds, kTextFormat);
    }

    void Command(int id)
    {
        if (id == IDCANCEL) id = CancelResult(buttons_);
        if (id != mrNone && Offers(buttons_, id)) SetModalResult(id);
    }

    void AskObserver()
    {
        TDialogNotice notice{Caption(), text_, {}};
        for (const TButtonSpec& button : buttons_) notice.Buttons.emplace_back(button.Caption);
        const std::optional<std::string> answer = Application().DialogShown(notice);
        if (!answer) return;
        for (const TButtonSpec& button : buttons_)
            if (*answer == button.Caption) SetModalResult(button.Result);
    }

    std::string text_;
    HICON icon_;
    std::vector<TButtonSpec> buttons_;
    TFontHandle font_;
    RECT textRect_{};
    POINT iconOrigin_{};
};

} // namespace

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

int ShowMessageDialog(TApplication& application, const std::string& text, TMessageKind kind, TMessageButtons buttons,
                      HWND owner)
{
    TMessageDialog dialog(application, text, kind, buttons, owner);
    return dialog.ShowModal();
}
