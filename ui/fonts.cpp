// Fonts of the program's windows: the non-client metrics' fonts, variants through the font's LOGFONT, the conversions between points and pixels.
#include "ui/fonts.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Builds LOGFONT descriptions and GDI fonts from the system's non-client metrics, from an existing
// font, or from a face with a size in points. The metrics feed the message and caption
// descriptions, and the message one also supplies the default control font. Sizes pass between
// points and pixel heights through the screen's vertical resolution, read anew at each call.
// Created fonts come back in a TFontHandle, so the caller must keep that handle for as long as a
// window or device context uses the font.
constexpr int kPointsPerInch = 72;

std::optional<NONCLIENTMETRICSA> NonClientMetrics()
{
    NONCLIENTMETRICSA metrics{};
    // The system checks this size before it fills the structure, so it has to be set first.
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return std::nullopt;
    return metrics;
}

} // namespace

std::optional<LOGFONTA> SystemMessageLogFont()
{
    const std::optional<NONCLIENTMETRICSA> metrics = NonClientMetrics();
    if (!metrics) return std::nullopt;
    return metrics->lfMessageFont;
}

std::optional<LOGFONTA> SystemCaptionLogFont()
{
    const std::optional<NONCLIENTMETRICSA> metrics = NonClientMetrics();
    if (!metrics) return std::nullopt;
    return metrics->lfCaptionFont;
}

TFontHandle CreateMessageFont()
{
    const std::optional<LOGFONTA> font = SystemMessageLogFont();
    if (!font) return {};
    return TFontHandle(::CreateFontIndirectA(&*font));
}

TFontHandle CreateFontVariant(HFONT base, const TFontVariant& variant)
{
    LOGFONTA font{};
    // A null base stands for the stock GUI font. Only its description is copied, so the base font
    // itself stays as it is.
    if (!::GetObjectA(base ? base : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) return {};
    // Scaling keeps the sign, and with it the meaning of the height: -12 at 150 percent becomes
    // -18.
    font.lfHeight = ::MulDiv(font.lfHeight, variant.HeightPercent, 100);
    // Zero lets the font mapper pick the width that suits the new height; the old width would
    // stretch or squeeze the characters.
    font.lfWidth = 0;
    // The flags only add styles: a base that is already bold stays bold when Bold is false.
    if (variant.Bold) font.lfWeight = FW_BOLD;
    if (variant.Italic) font.lfItalic = TRUE;
    if (variant.Underline) font.lfUnderline = TRUE;
    if (variant.CharSet >= 0) font.lfCharSet = static_cast<BYTE>(variant.CharSet);
    return TFontHandle(::CreateFontIndirectA(&font));
}

int ScreenPixelsPerInch()
{
    const TWindowDC screen;
    const int pixels = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return pixels > 0 ? pixels : 96;
}

// 8 points at 96 pixels per inch is 10.67, rounded to 11 and returned as -11; PointsForFontHeight
// turns that into 8.25 and so back into 8.
int FontHeightForPoints(int points, int pixelsPerInch) { return -::MulDiv(points, pixelsPerInch, kPointsPerInch); }

int PointsForFontHeight(int height, int pixelsPerInch)
{
    return ::MulDiv(std::abs(height), kPointsPerInch, pixelsPerInch);
}

TControlFont DefaultControlFont()
{
    TControlFont font;
    font.Name = "MS Sans Serif";
    const std::optional<LOGFONTA> message = SystemMessageLogFont();
    if (!message) return font;
    font.Name = message->lfFaceName;
    font.Size = PointsForFontHeight(message->lfHeight, ScreenPixelsPerInch());
    // A height of 0 in the metrics gives 0 points, which is replaced here.
    if (font.Size <= 0) font.Size = 8;
    return font;
}

LOGFONTA ControlLogFont(const TControlFont& font)
{
    LOGFONTA log{};
    log.lfHeight = FontHeightForPoints(font.Size, ScreenPixelsPerInch());
    log.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    log.lfItalic = font.Italic ? TRUE : FALSE;
    log.lfUnderline = font.Underline ? TRUE : FALSE;
    log.lfStrikeOut = font.StrikeOut ? TRUE : FALSE;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = DEFAULT_QUALITY;
    // At most 31 characters are copied into the zeroed structure, so a longer name is cut but
    // still ends in a null.
    font.Name.copy(log.lfFaceName, sizeof(log.lfFaceName) - 1);
    return log;
}

TFontHandle CreateControlFont(const TControlFont& font)
{
    const LOGFONTA log = ControlLogFont(font);
    return TFontHandle(::CreateFontIndirectA(&log));
}

int MaxTextWidth(const std::vector<std::string>& texts, HFONT font)
{
    if (texts.empty()) return 0;
    const TWindowDC screen;
    // Declared after the device context, so the previous font is selected back before the context
    // is released.
    const TSelectedObject selected(screen.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    for (const std::string& text : texts) {
        SIZE size{};
        if (::GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size))
            widest = std::max(widest, static_cast<int>(size.cx));
    }
    return widest + 2;
}
