// TFitLabel: a "STATIC" child control sized by DrawText's measure of its caption, and its colour answer.
#include "ui/fit_label.h"

#include "ui/window.h"

namespace {

constexpr int kEndMargin = 2;

} // namespace

TFitLabel::TFitLabel(HWND parent, int id, POINT origin)
    : TControlWindow(parent, "STATIC", SS_LEFT, 0, ControlRect(origin.x, origin.y, 0, 0), id)
{
}

void TFitLabel::SetCaption(const std::string& caption)
{
    RepaintParentBehind();
    SetText(caption);
    FitToCaption();
}

void TFitLabel::SetOrigin(POINT origin)
{
    RepaintParentBehind();
    ::SetWindowPos(Handle(), nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFitLabel::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    RepaintParentBehind();
}

void TFitLabel::SetLabelFont(const TControlFont& font)
{
    SetFont(font);
    FitToCaption();
}

void TFitLabel::FitToCaption()
{
    const std::string caption = Text();
    const TWindowDC dc(Handle());
    HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    const TSelectedObject selected(dc.Get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    RECT measured{0, 0, 0, 0};
    // An empty caption still takes one line's height.
    const std::string measuredText = caption.empty() ? " " : caption;
    ::DrawTextA(dc.Get(), measuredText.c_str(), static_cast<int>(measuredText.size()), &measured, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
    // The static control's own drawing takes a pixel or two more than the measure at the text's end.
    ::SetWindowPos(Handle(), nullptr, 0, 0, caption.empty() ? 0 : measured.right + kEndMargin, measured.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TFitLabel::RepaintParentBehind()
{
    HWND parent = ::GetParent(Handle());
    if (!parent) return;
    RECT bounds = Bounds();
    ::InvalidateRect(parent, &bounds, TRUE);
}

bool TFitLabel::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORSTATIC) {
        // The parents of labels clip their children and paint the face colour, so nothing of theirs
        // shows through an unpainted label: a transparent one is filled with that face and draws its
        // text without a background of its own.
        const auto dc = reinterpret_cast<HDC>(wParam);
        result = Look().ColourAnswer(dc, false);
        if (transparent_) ::SetBkMode(dc, TRANSPARENT);
        return true;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
